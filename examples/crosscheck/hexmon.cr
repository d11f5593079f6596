; HEXMON in crasm's language, for the cross-check (see README.md).
	cpu	6800
	output	scode
	include	defs.cr	; SWTPC = 0 or 1
; HEXMON - a small serial monitor for the MC6800.
;
; Commands, one letter each, echoed as typed:
;   D aaaa    dump 64 bytes from address aaaa in hex and ASCII
;   M aaaa    show the byte at aaaa; type two hex digits to change it,
;             the space bar to step on, return to stop
;   G aaaa    jump to the program at aaaa
; Any other key prints a question mark.

	include hexmon_inc.cr

CR	=	13
LF	=	10
SPACE	=	' '
BYTES	=	16	; bytes per dump line
LINES	=	4	; lines per dump

; Page-zero variables; only addresses are laid out, no code is written.
	* = $0080
	dummy
ADDR	ds	2	; current address
COUNT	ds	1	; byte counter
LNCNT	ds	1	; line counter
TEMP	ds	2
BUFFER	ds	BYTES	; the bytes of one dump line
	code

	* = ROM

; Power-on reset: stack, ACIA, banner, then the command loop.
RESET	lds	#RAMTOP
	ldaa	#MRESET
	staa	ACIA
	ldaa	#MODE
	staa	ACIA
	ldx	#BANNER
	jsr	PUTS

COMMAND	=	*
	ldx	#PROMPT
	jsr	PUTS
	jsr	GETCH
	cmpa	#'a'	; fold small letters to capitals
	bcs	COMMAND_UPPER
	suba	#'a'-'A'
COMMAND_UPPER	ldx	#TABLE
COMMAND_NEXT	tst	0,X	; end of the command table?
	beq	COMMAND_UNKNOWN
	cmpa	0,X
	beq	COMMAND_FOUND
	inx
	inx
	inx
	bra	COMMAND_NEXT
COMMAND_FOUND	ldx	1,X	; the command's routine
	jsr	0,X
	bra	COMMAND
COMMAND_UNKNOWN	ldaa	#'?'
	jsr	PUTCH
	bra	COMMAND
;	endp

; The command table: the letter and the routine's address.
TABLE	db	'D'
	dw	DUMP
	db	'M'
	dw	MODIFY
	db	'G'
	dw	GO
	db	0

; D aaaa: LINES lines of BYTES bytes, hex then ASCII.
DUMP	=	*
	jsr	GETADDR
	bcs	DUMP_DONE
	ldaa	#LINES
	staa	LNCNT
DUMP_LINE	jsr	CRLF
	ldx	#ADDR
	jsr	OUT4HS	; the address
	ldx	ADDR
	ldab	#BYTES
	stab	COUNT
DUMP_HEX	ldaa	0,X
	jsr	OUT2HS
	inx
	dec	COUNT
	bne	DUMP_HEX
	ldx	ADDR	; the same bytes as characters
	ldab	#BYTES
	stab	COUNT
DUMP_CHAR	ldaa	0,X
	cmpa	#SPACE
	bcs	DUMP_DOT
	cmpa	#$7E
	bls	DUMP_SHOW
DUMP_DOT	ldaa	#'.'
DUMP_SHOW	jsr	PUTCH
	inx
	dec	COUNT
	bne	DUMP_CHAR
	stx	ADDR
	dec	LNCNT
	bne	DUMP_LINE
DUMP_DONE	rts
;	endp

; M aaaa: show and change bytes one at a time.
MODIFY	=	*
	jsr	GETADDR
	bcs	MODIFY_DONE
MODIFY_NEXT	jsr	CRLF
	ldx	#ADDR
	jsr	OUT4HS
	ldx	ADDR
	ldaa	0,X
	jsr	OUT2HS
	jsr	GETCH
	cmpa	#CR
	beq	MODIFY_DONE
	cmpa	#SPACE
	beq	MODIFY_STEP
	jsr	HEXDIG	; the first digit of a new value
	bcs	MODIFY_DONE
	asla
	asla
	asla
	asla
	staa	TEMP
	jsr	GETCH
	jsr	HEXDIG
	bcs	MODIFY_DONE
	oraa	TEMP
	ldx	ADDR
	staa	0,X
MODIFY_STEP	ldx	ADDR
	inx
	stx	ADDR
	bra	MODIFY_NEXT
MODIFY_DONE	rts
;	endp

; G aaaa: run the program at aaaa.
GO	jsr	GETADDR
	bcs	GOBACK
	ldx	ADDR
	jmp	0,X
GOBACK	rts

; Reads four hex digits into ADDR; carry set on a bad digit.
GETADDR	=	*
	jsr	GETBYTE
	bcs	GETADDR_DONE
	staa	ADDR
	jsr	GETBYTE
	bcs	GETADDR_DONE
	staa	ADDR+1
GETADDR_DONE	rts
;	endp

; Reads two hex digits into A; carry set on a bad digit.
GETBYTE	=	*
	jsr	GETCH
	jsr	HEXDIG
	bcs	GETBYTE_DONE
	asla
	asla
	asla
	asla
	staa	TEMP+1
	jsr	GETCH
	jsr	HEXDIG
	bcs	GETBYTE_DONE
	oraa	TEMP+1
	clc
GETBYTE_DONE	rts
;	endp

; The value of the hex digit in A; carry set when it is none.
HEXDIG	=	*
	suba	#'0'
	bcs	HEXDIG_BAD
	cmpa	#9
	bls	HEXDIG_GOOD
	cmpa	#'a'-'0'	; small letters count as capitals
	bcs	HEXDIG_CAPITAL
	suba	#'a'-'A'
HEXDIG_CAPITAL	suba	#'A'-'0'-10
	cmpa	#10
	bcs	HEXDIG_BAD
	cmpa	#15
	bhi	HEXDIG_BAD
HEXDIG_GOOD	clc
	rts
HEXDIG_BAD	sec
	rts
;	endp

; Prints the word at 0,X in hex, then a space.
OUT4HS	ldaa	0,X
	jsr	OUT2H
	ldaa	1,X
; Prints A in hex, then a space.
OUT2HS	jsr	OUT2H
	ldaa	#SPACE
	bra	PUTCH
; Prints A as two hex digits.
OUT2H	psha
	lsra
	lsra
	lsra
	lsra
	bsr	OUTDIG
	pula
OUTDIG	anda	#$0F
	adda	#'0'
	cmpa	#'9'
	bls	PUTCH
	adda	#'A'-'9'-1
; Writes A to the ACIA.
PUTCH	pshb
WAITTX	ldab	ACIA
	bitb	#TDRE
	beq	WAITTX
	staa	ACIADA
	pulb
	rts

; Reads a character from the ACIA into A and echoes it.
GETCH	ldaa	ACIA
	bita	#RDRF
	beq	GETCH
	ldaa	ACIADA
	anda	#$7F	; no parity
	bra	PUTCH

; Prints the text at X, up to a zero byte.
PUTS	ldaa	0,X
	beq	PUTSEND
	bsr	PUTCH
	inx
	bra	PUTS
PUTSEND	rts

CRLF	ldx	#NEWLINE
	bra	PUTS

BANNER	db	CR
	db	LF
	asc	"HEXMON 1.0"
	db	0
PROMPT	db	CR
	db	LF
	asc	"* "
	db	0
NEWLINE	db	CR
	db	LF
	db	0

; With this byte all bytes of the code file, vectors included, add up to zero.
CKSUM	db	0
;	ERROR	*>$FFF8	; the code must end below the vectors

; Interrupt vectors: only reset is used.
	* = $FFF8
	dw	RESET,RESET,RESET,RESET
;	END
