; monitor.asm (TASM) respelt for GNU as (m68hc11-as -m68hc11): the expected
; bytes. Every TASM rule is resolved here by hand: page-zero operands are
; written direct (*), every other memory operand is extended (GNU as's plain
; form), TASM's left-to-right expressions are worked out, .word items under
; the default .lsfirst are two .byte's, low byte first. A section named
; .a_HHHH starts at $HHHH (build_expected.sh); .b_ sections hold no bytes.

; board.inc
ACIA_CTL  = 0x8000
ACIA_DAT  = 0x8001
TDRE      = 0x02
RDRF      = 0x01
ACIA_RST  = 3               ; @3
ACIA_MODE = 0x15            ; 25o
RAMVARS   = 0x40
STACK     = 0x7eff          ; $7F00-1
ROM       = 0xf000
VECTORS   = 0xfff8
LINELEN   = 32
CR        = 13
LF        = 10
VERSION   = 2

; .org RAMVARS, .block: labels only
	.section .b_0040,"aw",@nobits
ptr:	.skip 2
count:	.skip 1
hexval:	.skip 2
sum:	.skip 1
linebuf: .skip LINELEN

	.section .a_f000,"ax"
rf000:
reset:	lds	#STACK
	ldaa	#ACIA_RST
	staa	ACIA_CTL
	ldaa	#ACIA_MODE
	staa	ACIA_CTL
	ldx	#banner
	jsr	puts
prompt:	jsr	crlf
	ldaa	#0x3e		; '>'
	jsr	putc
	jsr	getc
	cmpa	#0x61		; FOLD is defined: 'a'
	blo	m_look0
	suba	#0x20		; 'a'-'A'
m_look0: ldx	#cmdtab
m_look:	tst	0,x
	beq	m_bad
	cmpa	0,x
	beq	m_found
	inx
	inx
	inx
	bra	m_look
m_found: ldx	1,x
	jmp	0,x
m_bad:	ldaa	#0x3f		; '?'
	jsr	putc
	bra	prompt

dump:	jsr	gethex
	ldx	*hexval
	stx	*ptr
	ldaa	#16
	staa	*count
	jsr	crlf
	ldaa	*ptr
	jsr	puthex
	ldaa	*ptr+1
	jsr	puthex
d_next:	ldaa	#0x20		; ' '
	jsr	putc
	ldx	*ptr
	ldaa	0,x
	jsr	puthex
	ldx	*ptr
	inx
	stx	*ptr
	dec	count		; extended: 7A 00 42
	bne	d_next
	jmp	prompt

go:	jsr	gethex
	ldx	*hexval
	jsr	0,x
	jmp	prompt

; VERSION >= 2: assembled
csum:	jsr	gethex
	ldx	*hexval
	clra
	clrb
c_add:	adda	0,x
	inx
	decb
	bne	c_add
	staa	*sum
	jsr	crlf
	ldaa	*sum
	jsr	puthex
	jmp	prompt

gethex:	clr	hexval		; extended
	clr	hexval+1
g_digit: jsr	getc
	cmpa	#0x30		; '0'
	blo	g_done
	cmpa	#0x39		; '9'
	bls	g_num
	anda	#0xdf		; ~$20&$FF
	cmpa	#0x41		; 'A'
	blo	g_done
	cmpa	#0x46		; 'F'
	bhi	g_done
	suba	#7
g_num:	suba	#0x30
	ldab	#4
g_shift: lsl	hexval+1	; extended
	rol	hexval
	decb
	bne	g_shift
	oraa	*hexval+1
	staa	*hexval+1
	bra	g_digit
g_done:	rts

puthex:	psha
	lsra
	lsra
	lsra
	lsra
	bsr	p_nib
	pula
	anda	#0x0f
p_nib:	adda	#0x30
	cmpa	#0x39
	bls	p_out
	adda	#7		; 'A'-'9'-1
p_out:	jmp	putc

putc:	pshb
i_wait:	ldab	ACIA_CTL
	bitb	#TDRE
	beq	i_wait
	staa	ACIA_DAT
	pulb
	rts

getc:	ldaa	ACIA_CTL
	bita	#RDRF
	beq	getc
	ldaa	ACIA_DAT
	anda	#0x7f
	bsr	putc		; ECHO is defined
	rts

puts:	ldaa	0,x
	beq	i_end
	bsr	putc
	inx
	bra	puts
i_end:	rts

crlf:	ldaa	#CR
	bsr	putc
	ldaa	#LF
	bra	putc

nmi:
irq:	rti
swihdl:	ldx	#q_msg
	jsr	puts
	lds	#STACK
	jmp	prompt
q_msg:	.byte	0x0d, 0x0a	; "\r\n*SWI*"
	.ascii	"*SWI*"
	.byte	0

; QUIET is not defined
banner:	.byte	0x0d, 0x0a	; "\r\nMC6800 monitor V"
	.ascii	"MC6800 monitor V"
	.byte	0x30+VERSION, 0

; .msfirst: .word high byte first, as GNU as writes it
cmdtab:	.byte	0x44		; 'D'
	.word	dump
	.byte	0x47		; 'G'
	.word	go
	.byte	0x43		; 'C'
	.word	csum
	.byte	0
; .lsfirst again
LEN = progend - rf000		; progend-ROM
info:	.byte	ROM & 0xff, ROM >> 8
	.byte	LEN & 0xff, LEN >> 8
	.byte	VERSION & 0xff, VERSION >> 8
; .chk info: the low byte of the sum of the six bytes above
	.byte	((ROM & 0xff) + (ROM >> 8) + (LEN & 0xff) + (LEN >> 8) + VERSION) & 0xff
progend:

	.section .a_fff8,"a"
	.word	irq, swihdl, nmi, reset

	.global	_start
_start = reset
