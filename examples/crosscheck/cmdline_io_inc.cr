; CMDLINE console routines for the MC6850 ACIA.
;
; These routines came over from a 6502 project and keep its short
; mnemonics (LDA, STA, CPA, PHA, ...); the assembler reads them as LDAA,
; STAA, CMPA, PSHA and so on. None of them changes B or X unless it says
; so.

; ACINIT: reset the ACIA and set its data format. Changes A.
ACINIT	=	*
	ldaa	#ACRST
	staa	ACIACS
	ldaa	#ACMODE
	staa	ACIACS
	rts
;	endp

; INCH: wait for a key; A := its code without the parity bit.
INCH	=	*
INCH_WAIT	ldaa	ACIACS
	anda	#RDRF
	beq	INCH_WAIT
	ldaa	ACIADA
	anda	#$7F
	rts
;	endp

; OUTCH: send the character in A.
OUTCH	=	*
	pshb
OUTCH_WAIT	ldab	ACIACS
	bitb	#TDRE
	beq	OUTCH_WAIT
	staa	ACIADA
	pulb
	rts
;	endp

; OUTSP: send a space. CRLF: start a new line. Both keep A.
OUTSP	psha
	ldaa	#SP
	bsr	OUTCH
	pula
	rts

CRLF	psha
	ldaa	#CR
	bsr	OUTCH
	ldaa	#LF
	bsr	OUTCH
	pula
	rts

; PUTS: send the text at X up to its zero byte; X is left past the zero.
PUTS	=	*
PUTS_NEXT	ldaa	0,X
	inx
	tsta
	beq	PUTS_DONE
	bsr	OUTCH
	bra	PUTS_NEXT
PUTS_DONE	rts
;	endp

; OUTHEX: send A as two hex digits; A is kept.
OUTHEX	=	*
	psha
	lsra		; the high digit first
	lsra
	lsra
	lsra
	bsr	OUTHEX_DIGIT
	pula
	psha
	bsr	OUTHEX_DIGIT
	pula
	rts
OUTHEX_DIGIT	anda	#$0F
	oraa	#'0'	; 0..9 become '0'..'9'
	cmpa	#'9'
	bls	OUTHEX_SEND
	adda	#'A'-'9'-1	; 10..15 become 'A'..'F'
OUTHEX_SEND	bra	OUTCH
;	endp

; OUTHX4: send X as four hex digits. Changes A.
OUTHX4	stx	HEXTMP
	ldaa	HEXTMP
	bsr	OUTHEX
	ldaa	HEXTMP+1
	bra	OUTHEX

; BACKSP: rub out the character left of the cursor (back, blank, back).
; Changes A.
BACKSP	ldaa	#BS
	bsr	OUTCH
	ldaa	#SP
	bsr	OUTCH
	ldaa	#BS
	bra	OUTCH
