* HEXMON - a small serial monitor for the MC6800.
*
* Commands, one letter each, echoed as typed:
*   D aaaa    dump 64 bytes from address aaaa in hex and ASCII
*   M aaaa    show the byte at aaaa; type two hex digits to change it,
*             the space bar to step on, return to stop
*   G aaaa    jump to the program at aaaa
* Any other key prints a question mark.

	INCLUDE	hexmon.inc

CR	EQU	13
LF	EQU	10
SPACE	EQU	' '
BYTES	EQU	16		; bytes per dump line
LINES	=	4		; lines per dump

* Page-zero variables; only addresses are laid out, no code is written.
	SECTION	$0080
ADDR	DS	2		; current address
COUNT	DS	1		; byte counter
LNCNT	DS	1		; line counter
TEMP	DS	2
BUFFER	DS	BYTES		; the bytes of one dump line
	ENDS

	ORG	ROM

* Power-on reset: stack, ACIA, banner, then the command loop.
RESET	LDS	#RAMTOP
	LDAA	#MRESET
	STAA	ACIA
	LDAA	#MODE
	STAA	ACIA
	LDX	#BANNER
	JSR	PUTS

COMMAND	PROC
	LDX	#PROMPT
	JSR	PUTS
	JSR	GETCH
	CMPA	#'a'		; fold small letters to capitals
	BCS	UPPER
	SUBA	#'a'-'A'
UPPER	LDX	#TABLE
NEXT	TST	0,X		; end of the command table?
	BEQ	UNKNOWN
	CMPA	0,X
	BEQ	FOUND
	INX
	INX
	INX
	BRA	NEXT
FOUND	LDX	1,X		; the command's routine
	JSR	0,X
	BRA	COMMAND
UNKNOWN	LDAA	#'?'
	JSR	PUTCH
	BRA	COMMAND
	ENDP

* The command table: the letter and the routine's address.
TABLE	DB	'D'
	DW	DUMP
	DB	'M'
	DW	MODIFY
	DB	'G'
	DW	GO
	DB	0

* D aaaa: LINES lines of BYTES bytes, hex then ASCII.
DUMP	PROC
	JSR	GETADDR
	BCS	DONE
	LDAA	#LINES
	STAA	LNCNT
LINE	JSR	CRLF
	LDX	#ADDR
	JSR	OUT4HS		; the address
	LDX	ADDR
	LDAB	#BYTES
	STAB	COUNT
HEX	LDAA	0,X
	JSR	OUT2HS
	INX
	DEC	COUNT
	BNE	HEX
	LDX	ADDR		; the same bytes as characters
	LDAB	#BYTES
	STAB	COUNT
CHAR	LDAA	0,X
	CMPA	#SPACE
	BCS	DOT
	CMPA	#$7E
	BLS	SHOW
DOT	LDAA	#'.'
SHOW	JSR	PUTCH
	INX
	DEC	COUNT
	BNE	CHAR
	STX	ADDR
	DEC	LNCNT
	BNE	LINE
DONE	RTS
	ENDP

* M aaaa: show and change bytes one at a time.
MODIFY	PROC
	JSR	GETADDR
	BCS	DONE
NEXT	JSR	CRLF
	LDX	#ADDR
	JSR	OUT4HS
	LDX	ADDR
	LDAA	0,X
	JSR	OUT2HS
	JSR	GETCH
	CMPA	#CR
	BEQ	DONE
	CMPA	#SPACE
	BEQ	STEP
	JSR	HEXDIG		; the first digit of a new value
	BCS	DONE
	ASLA
	ASLA
	ASLA
	ASLA
	STAA	TEMP
	JSR	GETCH
	JSR	HEXDIG
	BCS	DONE
	ORAA	TEMP
	LDX	ADDR
	STAA	0,X
STEP	LDX	ADDR
	INX
	STX	ADDR
	BRA	NEXT
DONE	RTS
	ENDP

* G aaaa: run the program at aaaa.
GO	JSR	GETADDR
	BCS	GOBACK
	LDX	ADDR
	JMP	0,X
GOBACK	RTS

* Reads four hex digits into ADDR; carry set on a bad digit.
GETADDR	PROC
	JSR	GETBYTE
	BCS	DONE
	STAA	ADDR
	JSR	GETBYTE
	BCS	DONE
	STAA	ADDR+1
DONE	RTS
	ENDP

* Reads two hex digits into A; carry set on a bad digit.
GETBYTE	PROC
	JSR	GETCH
	JSR	HEXDIG
	BCS	DONE
	ASLA
	ASLA
	ASLA
	ASLA
	STAA	TEMP+1
	JSR	GETCH
	JSR	HEXDIG
	BCS	DONE
	ORAA	TEMP+1
	CLC
DONE	RTS
	ENDP

* The value of the hex digit in A; carry set when it is none.
HEXDIG	PROC
	SUBA	#'0'
	BCS	BAD
	CMPA	#9
	BLS	GOOD
	CMPA	#'a'-'0'	; small letters count as capitals
	BCS	CAPITAL
	SUBA	#'a'-'A'
CAPITAL	SUBA	#'A'-'0'-10
	CMPA	#10
	BCS	BAD
	CMPA	#15
	BHI	BAD
GOOD	CLC
	RTS
BAD	SEC
	RTS
	ENDP

* Prints the word at 0,X in hex, then a space.
OUT4HS	LDAA	0,X
	JSR	OUT2H
	LDAA	1,X
* Prints A in hex, then a space.
OUT2HS	JSR	OUT2H
	LDAA	#SPACE
	BRA	PUTCH
* Prints A as two hex digits.
OUT2H	PSHA
	LSRA
	LSRA
	LSRA
	LSRA
	BSR	OUTDIG
	PULA
OUTDIG	ANDA	#$0F
	ADDA	#'0'
	CMPA	#'9'
	BLS	PUTCH
	ADDA	#'A'-'9'-1
* Writes A to the ACIA.
PUTCH	PSHB
WAITTX	LDAB	ACIA
	BITB	#TDRE
	BEQ	WAITTX
	STAA	ACIADA
	PULB
	RTS

* Reads a character from the ACIA into A and echoes it.
GETCH	LDAA	ACIA
	BITA	#RDRF
	BEQ	GETCH
	LDAA	ACIADA
	ANDA	#$7F		; no parity
	BRA	PUTCH

* Prints the text at X, up to a zero byte.
PUTS	LDAA	0,X
	BEQ	PUTSEND
	BSR	PUTCH
	INX
	BRA	PUTS
PUTSEND	RTS

CRLF	LDX	#NEWLINE
	BRA	PUTS

BANNER	DB	CR,LF,'HEXMON 1.0',0
PROMPT	DB	CR,LF,'* ',0
NEWLINE	DB	CR,LF,0

* With this byte all bytes of the code file, vectors included, add up to zero.
	CHECKSUM
	ERROR	*>$FFF8		; the code must end below the vectors

* Interrupt vectors: only reset is used.
	ORG	$FFF8
	DW	RESET,RESET,RESET,RESET
	END
