; display.asm (as02) respelt for GNU as (m68hc11-as -m68hc11): the expected
; bytes. as02's rules resolved by hand: C-like precedence worked out (each
; value below says how), macros expanded, page-zero operands written direct
; (*) even where display.asm refers to them before they are defined, other
; memory operands extended, near jsr written as bsr, words high byte first,
; the segments laid out at their own origins. A section named .a_HHHH starts
; at $HHHH (build_expected.sh); .b_ sections hold no bytes.

piada   = 0x8004
piacra  = 0x8005
piadb   = 0x8006
piacrb  = 0x8007
digits  = 4
sa      = 0x01
sb      = 0x02
sc      = 0x04
sd      = 0x08
se      = 0x10
sf      = 0x20
sg      = 0x40
allseg  = 0x7f
strobe0 = 8             ; 1<<(4-1)

	.section .b_0080,"aw",@nobits
disp:	.skip	digits
cur:	.skip	1
value:	.skip	2
slot:	.skip	2
fptr:	.skip	2
idx:	.skip	2

	.section .a_c000,"ax"
rc000:
init:	clr	piacra
	clr	piacrb
	ldaa	#0xff
	staa	piada
	staa	piadb
	ldaa	#0x04
	staa	piacra
	ldaa	#0x05
	staa	piacrb
	clr	cur		; CLR: extended
	ldx	#0
	stx	*value
	bsr	show		; jsr show
	rts

show:	ldx	#disp
	ldaa	*value
	bsr	hexpair		; jsr hexpair
	ldaa	*value+1
hexpair: psha
	lsra
	lsra
	lsra
	lsra
	bsr	digit
	pula
	anda	#0x0f
digit:	stx	*slot
	adda	#FT & 0xff
	staa	*fptr+1
	ldaa	#FT >> 8
	adca	#0
	staa	*fptr
	ldx	*fptr
	ldaa	0,x
	ldx	*slot
	staa	0,x
	inx
	rts

refresh: ldaa	piadb
	clr	piada
	ldab	*cur
	incb
	andb	#digits-1
	stab	*cur
	addb	#disp
	stab	*idx+1
	clr	idx
	ldx	*idx
	ldaa	0,x
	psha
	ldab	*cur
	ldaa	#strobe0
	tstb
	beq	rf2
rf1:	lsra
	decb
	bne	rf1
rf2:	staa	piadb
	pula
	staa	piada
	rti

fonttab:
	.byte	0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07	; 0-7
	.byte	0x7f, 0x6f, 0x77, 0x7c, 0x39, 0x5e, 0x79, 0x71	; 8-f
				; nfont is 16: no padding
	.byte	0x11		; 3>(2+1) is false
	.byte	0x22		; 6-(2*3) is 0
	.byte	0x33		; ((base==16) && (digits>=4)) || (base==8)
	.byte	0x44		; !(digits-4)
FT = fonttab - rc000 + 0xc000

	.section .a_d000,"a"
rd000:
prec:	.byte	14		; 2+(3*4)
	.byte	20
	.byte	18		; 20-(4/2)
	.byte	32		; 1<<(4+1)
	.byte	0xf3		; $ff^($0f&$3c)
	.byte	3		; 3|(4&1)
	.byte	2
	.byte	5		; (100/10)/2
	.byte	5		; (10-2)-3
	.byte	6		; (-2)*(-3)
	.byte	0xf0
	.byte	0xff
	.byte	strobe0, allseg, 9	; (4*2)+1
nums:	.byte	0xff, 0x0f, 0x05, 0x05, 0x1f, 0xff, 0x08, 0x63, 99
	.word	0x1234, 0xabcd
	.word	fonttab, prec
here:	.word	here		; dw *
	.word	here + 4	; dw $+2, at here+2
	.word	here
	.byte	0, 0, 0		; ds 3
	.ascii	"7seg"
	.byte	0

	.global	_start
_start = init
