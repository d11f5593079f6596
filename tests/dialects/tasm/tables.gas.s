; tables.asm (TASM) respelt for GNU as (m68hc11-as -m68hc11): the expected
; bytes. TASM's rules resolved by hand: expressions worked left to right
; (each value below says how), page-zero operands written direct (*), other
; memory operands extended, .word under .lsfirst as two .byte's (low first),
; .text escapes as bytes, .chk sums written out. A section named .a_HHHH
; starts at $HHHH (build_expected.sh); the .org $+8, .block 4 and $=$2400
; gaps start new sections, and the .check section (not loaded) makes the
; assembly fail if the hand-computed start of a section is wrong.

COLS      = 40
ROWS      = 12
SCREEN    = 0x0100
PAGE0     = 0x20
LASTROW   = 0x01b8        ; ROWS-1*COLS = (12-1)*40
SCRSIZE   = 0x01e0        ; 480
ENDSCR    = 0x02e0        ; $0100+480
MASK      = 0x8f          ; ($F0>>4)|$80
HALF      = 21            ; (40/2)+1
C_CTL     = 1
C_SP      = 2
C_PUN     = 4
C_DIG     = 8
C_UPP     = 16
C_LOW     = 32
C_HEX     = 64
M_OK      = 0
M_ERR     = 1
M_FULL    = 2
NMSGS     = 3

	.section .a_2000,"ax"
r2000:
classify: clrb
	tsta
	bmi	l_out
	ldx	#ctype
	stx	*PAGE0
	adda	*PAGE0+1
	staa	*PAGE0+1
	bcc	l_nc
	inc	PAGE0		; extended: 7C 00 20
l_nc:	ldx	*PAGE0
	ldab	0,x
l_out:	rts

ishex:	bsr	classify
	clc
	bitb	#C_HEX
	beq	l_no
	sec
l_no:	rts

message: cmpa	#NMSGS
	bhs	m_bad
	ldx	#msgtab
m_skip:	tsta
	beq	m_got
	inx
	inx
	deca
	bra	m_skip
m_got:	ldx	0,x
	rts
m_bad:	ldx	#msg_err
	rts

misc:	ldaa	*0xff		; $00FF: direct
	ldaa	0x0100
	ldab	*PAGE0
	jmp	x_tail
x_tail:	tst	0x0012
	lsl	0x0012
	lsla
	lslb
	lsr	PAGE0		; the rest have no direct form: extended
	neg	PAGE0
	ror	PAGE0+1
	com	PAGE0
	asr	PAGE0
	bhs	x_tail
	blo	x_tail
	ldx	#LASTROW
	cpx	#ENDSCR
	ldaa	#MASK
	ldab	#HALF
	ldaa	#NMSGS
	staa	0x0127		; SCREEN+COLS-1
	ldaa	#9		; 1+2*3 = (1+2)*3
	stab	80,x		; COLS*2
	ldaa	#M_FULL
	staa	*PAGE0
x_self:	bra	x_self		; bra $
x_star:	bra	x_star		; bra *
	jmp	0x0012
e2000:

; .org $+8
	.section .a_2081,"a"
r2081:
ctype:	.fill	32, 1, C_CTL
	.byte	C_SP
	.fill	15, 1, C_PUN
	.fill	10, 1, C_DIG|C_HEX
	.fill	7, 1, C_PUN
	.fill	6, 1, C_UPP|C_HEX
	.fill	20, 1, C_UPP
	.fill	6, 1, C_PUN
	.fill	6, 1, C_LOW|C_HEX	; FULLTAB is defined
	.fill	20, 1, C_LOW
	.fill	4, 1, C_PUN
	.byte	C_CTL
; .chk ctype
	.byte	(32*C_CTL + C_SP + 15*C_PUN + 10*(C_DIG|C_HEX) + 7*C_PUN + 6*(C_UPP|C_HEX) + 20*C_UPP + 6*C_PUN + 6*(C_LOW|C_HEX) + 20*C_LOW + 4*C_PUN + C_CTL) & 0xff

msg_ok:	.ascii	"Ready"
	.byte	0x0d, 0x0a, 0
msg_err: .ascii	"Bad key: type "
	.byte	0x22, 0x59, 0x22, 0x09	; \"Y\"\t
	.ascii	"or "
	.byte	0x22, 0x4e, 0x22, 0x0d, 0x0a, 0	; \"N\"\r\n
msg_full: .ascii "Log C:"
	.byte	0x5c		; \\
	.ascii	"TERM.LOG full"
	.byte	0x0a, 0
; .msfirst
msgtab:	.word	msg_ok, msg_err, msg_full
; .lsfirst
CT = ctype - r2081 + 0x2081
header:	.byte	0x34, 0x12, 0xe0, 0x01
	.byte	CT & 0xff, CT >> 8, NMSGS, 0
	.ascii	"TERM"
	.byte	0
; .chk header
	.byte	(0x34 + 0x12 + 0xe0 + 0x01 + (CT & 0xff) + (CT >> 8) + NMSGS + 0x54 + 0x45 + 0x52 + 0x4d) & 0xff
	.byte	0xff, 0xff, 0xff	; .fill 3
	.byte	0, 0		; .fill 2,0
gap:
e2081:

; gap .block 4
	.section .a_2158,"a"
after:	.byte	0xee
numbers: .byte	0x7f, 0x7f, 0xa5, 0x0f, 0x0f, 0x05, 0x05, 0x63, 99
	.byte	0x34, 0x12, 0x34, 0x12
exprs:	.byte	9		; (1+2)*3
	.byte	7
	.byte	7
	.byte	8		; (20-4)/2
	.byte	2		; 100 mod 7
	.byte	17		; (1<<4)+1
	.byte	0x30		; ($FF^$0F)&$3C
	.byte	1		; (3|4)&1
	.byte	2		; (3>2)+1, true is 1
	.byte	3		; (5==2)+3
	.byte	5
	.byte	0, 1, 0, 1, 0
	.byte	45
	.byte	0xff, 0xff
	.byte	1, 0xe0, 11	; 440/40

; $=$2400
	.section .a_2400,"a"
here:	.byte	0x00, 0x24	; .dw $
	.byte	0x04, 0x24	; .dw *+2 at $2402
	.byte	0x08, 0x24	; .word here+8
	.byte	NMSGS		; NMSGS > 2 and FULLTAB

	.section .check,""
	.byte	1 / ((e2000 - r2000) == 0x2081 - 8 - 0x2000)
	.byte	1 / ((e2081 - r2081) == 0x2158 - 4 - 0x2081)

	.global	_start
_start = classify
