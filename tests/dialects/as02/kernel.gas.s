; kernel.asm (as02) respelt for GNU as (m68hc11-as -m68hc11): the expected
; bytes. as02's rules resolved by hand: macros expanded, page-zero operands
; written direct (*) even where kernel.asm refers to them before they are
; defined, other memory operands extended, each jmp/jsr/bra/bsr written in
; the form as02's optimisation gives it, the code, data and bss segments laid
; out at their own origins. A section named .a_HHHH starts at $HHHH
; (build_expected.sh); .b_ sections hold no bytes.

; hw.inc
acia_c  = 0x8000
acia_d  = 0x8001
pia_a   = 0x8004
pia_ca  = 0x8005
pia_b   = 0x8006
pia_cb  = 0x8007
rdrf    = 0x01
tdre    = 0x02
acia_rs = 3
acia_rx = 0x95
bufsize = 32            ; 16#20
bufmask = 31
ramtop  = 0x7fff

linelen = 24
scratch = 0xf0
iscr    = 0xf2

; bss: labels only; the second bss block goes on from the first
	.section .b_0040,"aw",@nobits
head:	.skip	1
tail:	.skip	1
rxbuf:	.skip	bufsize
ticks:	.skip	2
lptr:	.skip	2
last:	.skip	2
lcount:	.skip	1
line:	.skip	linelen

	.section .a_e000,"ax"
reset:	lds	#ramtop
	ldaa	#acia_rs
	staa	acia_c
	ldaa	#acia_rx
	staa	acia_c
	clr	pia_cb
	ldaa	#0xff
	staa	pia_b
	ldaa	#4
	staa	pia_cb
	clr	pia_b
	clr	head		; CLR: extended
	clr	tail
	ldx	#0
	stx	*ticks
	jsr	selftest	; bsr selftest: out of range
	cli
	ldx	#hello		; print hello
	bsr	puts		; jsr puts
	bra	loop		; jmp loop: in range

getc:	ldaa	*tail
	cmpa	*head
	beq	getc
	adda	#rxbuf
	staa	*scratch+1
	clr	scratch
	ldx	*scratch
	ldaa	0,x
	ldab	*tail
	incb
	andb	#bufmask
	stab	*tail
	rts

putc:	pshb
pc1:	ldab	acia_c
	bitb	#tdre
	beq	pc1
	staa	acia_d
	pulb
	rts

puts:	ldaa	0,x
	beq	ps1
	bsr	putc		; jsr putc
	inx
	bra	puts
ps1:	rts

loop:	ldx	#prompt		; print prompt
	bsr	puts		; jsr puts
	bsr	getline		; jsr getline
	ldaa	*lcount
	staa	pia_b
	ldaa	pia_b		; led $80
	oraa	#0x80
	staa	pia_b
				; led: nothing
	ldx	*lptr		; movw lptr,last
	stx	*last
	ldx	#line		; print line
	bsr	puts		; jsr puts
	bra	loop

getline: clr	lcount
	ldx	#line
	stx	*lptr
gl1:	bsr	getc		; jsr getc
	cmpa	#13
	beq	gl2
	ldx	*lptr
	staa	0,x
	inx
	stx	*lptr
	inc	lcount
	bsr	putc		; jsr putc
	ldab	*lcount
	cmpb	#linelen-1
	bhs	gl2
	bra	gl1		; jmp gl1
gl2:	ldx	*lptr
	clr	0,x
	rts

irq:	ldaa	acia_c
	bita	#rdrf
	beq	irq1
	ldaa	*head
	adda	#rxbuf
	staa	*iscr+1
	clr	iscr
	ldx	*iscr
	ldab	acia_d
	stab	0,x
	inca
	suba	#rxbuf
	anda	#bufmask
	staa	*head
irq1:	ldx	*ticks
	inx
	stx	*ticks
nmi:	rti

patch:	.fill	160, 1, 0	; ds 160 in code: zeros

selftest: ldaa	#1
st1:	staa	pia_b
	ldab	#200		; delay 200
wt1:	decb
	bne	wt1
	asla
	bne	st1
	ldab	#255		; delay
wt2:	decb
	bne	wt2
	clr	pia_b
	rts

swihdl:	ldx	#swimsg
	jsr	puts		; bsr puts: out of range
	lds	#ramtop
	jmp	loop		; bra loop: out of range

	.section .a_f000,"a"
hello:	.byte	0x0d, 0x0a
	.ascii	"as02 kernel"
	.byte	0x0d, 0x0a, 0
prompt:	.ascii	"> "
	.byte	0
swimsg:	.byte	0x07		; \a
	.ascii	"SWI"
	.byte	0x0d, 0x0a, 0

	.section .a_fff8,"a"
	.word	irq, swihdl, nmi, reset

	.global	_start
_start = reset
