* CMDLINE - a line editor and command interpreter for the MC6800.
*
* A line is typed on the console and edited with backspace or rub out;
* ctrl-X cancels it, ctrl-R brings back the previous one, return ends it.
* Its first word names the command: HELP, PEEK aaaa [nn], POKE aaaa bb ...,
* FILL aaaa nnnn bb or MAP (the regions of the ROM). Numbers
* are hexadecimal; commands may be typed in small letters.

	INCLUDE	cmdline.inc

LINMAX	EQU	64		; characters in one line, without the return
VERSION	=	$12		; version 1.2, shown in the banner
HISTORY	=	1		; 1: keep the previous line for ctrl-R
PEEKDEF	=	16		; bytes shown by PEEK without a count
ENTRY	EQU	6		; bytes per command: four letters, the routine

* Page-zero variables.
	SECTION	$0000
LINBUF	DS	LINMAX+1	; the line being typed, ended by a zero
LINLEN	DS	1		; characters in LINBUF
	IF	HISTORY
OLDBUF	DS	LINMAX+1	; the previous line, for ctrl-R
	ENDIF
LINPTR	DS	2		; where the scanner stands in LINBUF
NUMVAL	DS	2		; the last number read by GETHEX
ADDR	DS	2		; address argument
COUNT	DS	2		; count argument
HEXTMP	DS	2		; scratch for OUTHX4
ENTPTR	DS	2		; the ROM map entry being shown
	ENDS

	IF	HISTORY
	ERROR	OLDBUF-LINBUF>255 ; GETLINE reaches OLDBUF by an index offset
	ENDIF

	ORG	ROMBASE

* Power-on reset: stack, ACIA, an empty history, the banner.
RESET	LDS	#RAMTOP
	JSR	ACINIT
	CLR	LINLEN
	IF	HISTORY
	CLR	OLDBUF
	ENDIF
	LDX	#BANNER
	JSR	PUTS

* The command loop: prompt, read a line, look up its first word, run it.
* A command returns with the carry set when its arguments were bad.
MAIN	PROC
LOOP	LDX	#PROMPT
	JSR	PUTS
	JSR	GETLINE
	JSR	CRLF
	LDX	#LINBUF
	STX	LINPTR
	JSR	SKIPSP
	TSTA
	BEQ	LOOP		; an empty line
	JSR	GETWORD
	JSR	FINDCMD
	BCS	UNKNOWN
	LDX	4,X		; the command's routine
	JSR	0,X
	BCC	LOOP
	LDX	#ARGMSG
	BRA	COMPLN
UNKNOWN	LDX	#WHAT
COMPLN	JSR	PUTS
	BRA	LOOP
	ENDP

* GETLINE: read a line into LINBUF, ended by a zero, its length in LINLEN.
* Keys are echoed on a full-duplex line; a full buffer rings the bell.
GETLINE	PROC
	CLRB			; B counts the characters
	LDX	#LINBUF		; X is where the next one goes
KEY	JSR	INCH
	CPA	#CR
	BEQ	DONE
	CPA	#BS
	BEQ	RUBOUT
	CPA	#DEL
	BEQ	RUBOUT
	CPA	#CAN
	BEQ	CANCEL
	IF	HISTORY
	CPA	#RECALL
	BEQ	AGAIN
	ENDIF
	CPA	#SP
	BCS	KEY		; other control codes are ignored
	CPB	#LINMAX
	BCC	FULL
	STA	0,X
	INX
	INCB
	IFDEF	ECHO
	JSR	OUTCH
	ENDIF
	BRA	KEY
FULL	LDA	#BEL
	JSR	OUTCH
	BRA	KEY
RUBOUT	BSR	RUB1
	BRA	KEY
CANCEL	TSTB			; rub out the whole line
	BEQ	KEY
	BSR	RUB1
	BRA	CANCEL
	IF	HISTORY
* ctrl-R at the start of a line types the previous line again.
AGAIN	TSTB
	BNE	KEY
	LDX	#OLDBUF
	JSR	PUTS
	LDX	#LINBUF
COPY	LDA	OLDBUF-LINBUF,X
	BEQ	KEY		; X and B now stand at its end
	STA	0,X
	INX
	INCB
	BRA	COPY
	ENDIF
DONE	CLR	0,X		; end the line
	STB	LINLEN
	IF	HISTORY
	BEQ	OUT		; an empty line keeps the old one
	LDX	#LINBUF
SAVE	LDA	0,X		; copy it, zero included, for ctrl-R
	STA	OLDBUF-LINBUF,X
	INX
	TSTA
	BNE	SAVE
	ENDIF
OUT	RTS
* RUB1: take back the last character, if there is one.
RUB1	TSTB
	BEQ	NONE
	DEX
	DECB
	IFDEF	ECHO
	JMP	BACKSP
	ELSE
	LDA	#SP		; the terminal has already stepped back
	JSR	OUTCH
	LDA	#BS
	JMP	OUTCH
	ENDIF
NONE	RTS
	ENDP

* SKIPSP: move LINPTR over blanks. Returns X = LINPTR, A = the character.
SKIPSP	PROC
	LDX	LINPTR
NEXT	LDAA	0,X
	CMPA	#SP
	BNE	DONE
	INX
	BRA	NEXT
DONE	STX	LINPTR
	RTS
	ENDP

* GETHEX: read a hexadecimal number at LINPTR into NUMVAL. Carry set
* when there is no digit; LINPTR then stands on the offending character.
GETHEX	PROC
	BSR	SKIPSP
	CLR	NUMVAL
	CLR	NUMVAL+1
	BSR	HEXDIG
	BCS	DONE
DIGIT	LDAB	#4		; NUMVAL := NUMVAL * 16 + A
SHIFT	ASL	NUMVAL+1
	ROL	NUMVAL
	DECB
	BNE	SHIFT
	ORA	NUMVAL+1
	STA	NUMVAL+1
	INX
	LDAA	0,X
	BSR	HEXDIG
	BCC	DIGIT
	STX	LINPTR
	CLC
DONE	RTS
	ENDP

* HEXDIG: the value of the hex digit in A; carry set when it is none.
HEXDIG	PROC
	BSR	UPCASE
	SUBA	#'0'
	BCS	BAD
	CMPA	#9
	BLS	GOOD
	SUBA	#'A'-'0'-10
	CMPA	#10
	BCS	BAD
	CMPA	#$F
	BHI	BAD
GOOD	CLC
	RTS
BAD	SEC
	RTS
	ENDP

* UPCASE: fold a small letter in A to a capital.
UPCASE	CMPA	#'a'
	BCS	UPDONE
	CMPA	#'z'
	BHI	UPDONE
	SUBA	#'a'-'A'
UPDONE	RTS

* GETWORD: copy the word at LINPTR, in capitals, into WORD: four letters
* at most, filled up with blanks. LINPTR is left after the word.
GETWORD	PROC
	LDX	#WORD
	LDAA	#SP
	STAA	0,X
	STAA	1,X
	STAA	2,X
	STAA	3,X
	STX	WRDPTR
	BSR	SKIPSP
	LDAB	#4		; room left in WORD
NEXT	LDX	LINPTR
	LDAA	0,X
	BSR	UPCASE
	CMPA	#'A'
	BCS	DONE
	CMPA	#'Z'
	BHI	DONE
	INX
	STX	LINPTR
	TSTB
	BEQ	NEXT		; past four letters: skip the rest
	DECB
	LDX	WRDPTR
	STAA	0,X
	INX
	STX	WRDPTR
	BRA	NEXT
DONE	RTS
	ENDP

* FINDCMD: look WORD up in the command table. Carry clear and X at the
* entry when found, carry set when not.
FINDCMD	PROC
	LDX	#CMDTAB
	LDAB	#NCMDS
NEXT	LDAA	WORD
	CMPA	0,X
	BNE	SKIP
	LDAA	WORD+1
	CMPA	1,X
	BNE	SKIP
	LDAA	WORD+2
	CMPA	2,X
	BNE	SKIP
	LDAA	WORD+3
	CMPA	3,X
	BEQ	FOUND
SKIP	INX
	INX
	INX
	INX
	INX
	INX
	DECB
	BNE	NEXT
	SEC
	RTS
FOUND	CLC
	RTS
	ENDP

* The commands. Each returns with the carry set for a bad argument.
CHELP	LDX	#HELPTX
	JSR	PUTS
	CLC
	RTS
CPEEK	PROC
COLS	==	8		; bytes per line
	JSR	GETHEX
	BCS	DONE
	LDX	NUMVAL
	STX	ADDR
	LDAA	#PEEKDEF
	STAA	COUNT+1
	JSR	GETHEX
	BCS	LINE		; no count given
	LDAA	NUMVAL+1
	STAA	COUNT+1
	BEQ	EMPTY
LINE	LDX	ADDR
	JSR	OUTHX4
	LDAB	#COLS
BYTE	JSR	OUTSP
	LDX	ADDR
	LDAA	X
	JSR	OUTHEX
	INX
	STX	ADDR
	DEC	COUNT+1
	BEQ	LAST
	DECB
	BNE	BYTE
	JSR	CRLF
	BRA	LINE
LAST	JSR	CRLF
EMPTY	CLC
DONE	RTS
	ENDP

CPOKE	PROC
	JSR	GETHEX
	BCS	DONE
	LDX	NUMVAL
	STX	ADDR
NEXT	JSR	GETHEX
	BCS	STOP
	LDAA	NUMVAL+1
	LDX	ADDR
	STAA	0,X
	CMPA	0,X		; read it back: RAM?
	BNE	NORAM
	INX
	STX	ADDR
	BRA	NEXT
NORAM	LDX	#ROMMSG
	JSR	PUTS
STOP	CLC
DONE	RTS
	ENDP

CFILL	PROC
	JSR	GETHEX
	BCS	DONE
	LDX	NUMVAL
	STX	ADDR
	JSR	GETHEX
	BCS	DONE
	LDX	NUMVAL
	STX	COUNT
	JSR	GETHEX
	BCS	DONE
	LDX	COUNT
	BEQ	DONE		; nothing to fill; the carry is clear
	LDAA	NUMVAL+1
	LDX	ADDR
LOOP	STAA	0,X
	INX
	LDB	COUNT+1		; COUNT := COUNT - 1
	SUBB	#1
	STB	COUNT+1
	LDB	COUNT
	SBCB	#0
	STB	COUNT
	ORB	COUNT+1
	BNE	LOOP
DONE	RTS
	ENDP

CMAP	PROC
	LDX	#ROMMAP
NEXT	STX	ENTPTR
	LDX	0,X		; the start; zero ends the map
	BEQ	DONE
	JSR	OUTHX4
	LDAA	#'-'
	JSR	OUTCH
	LDX	ENTPTR
	LDX	2,X		; the last byte
	JSR	OUTHX4
	JSR	CRLF
	LDX	ENTPTR
	INX
	INX
	INX
	INX
	BRA	NEXT
DONE	CLC
	RTS
	ENDP

IGNORE	RTI		; unused interrupts return at once

	INCLUDE	cmdline_io.inc

PATCH	DS	16,$FF		; room for patches, left erased
CODEND	EQU	*
	ERROR	*>TEXTS		; the code must end below the texts

	ORG	TEXTS
BANNER	DB	CR,LF,'CMDLINE ',VERSION/16+'0','.',VERSION\16+'0'
	DB	' - type HELP',CR,LF,NUL
PROMPT	DB	'> ',0
WHAT	DB	'What?',CR,LF,0
ARGMSG	DB	'Can''t use that',CR,LF,0
ROMMSG	DB	'Not RAM',BEL,CR,LF,0
HELPTX	DB	'Commands, numbers in hex:',CR,LF
	DB	'-'[25],CR,LF
	DB	'HELP  PEEK aaaa [nn]  POKE aaaa bb ...  MAP',CR,LF
	DB	'FILL aaaa nnnn bb',CR,LF
	DB	'Keys: BS or DEL rub out, ^X cancels'
	IF	HISTORY
	DB	', ^R recalls'
	ELSE
	DB	', there''s no recall'
	ENDIF
	DB	CR,LF,'Line length:',CR,LF
	DB	'....+....|'[LINMAX/10],'....',CR,LF,0

* The command table: the name, blank filled to four letters, and the
* routine. NCMDS counts the entries.
NCMDS	EQU	(CMDEND-CMDTAB)/ENTRY
CMDTAB	DB	'HELP'
	DW	CHELP
	DB	'PEEK'
	DW	CPEEK
	DB	'POKE'
	DW	CPOKE
	DB	'FILL'
	DW	CFILL
	DB	'MAP '
	DW	CMAP
CMDEND

* The ROM map: first and last address of each region, ended by a zero.
ROMMAP	DW	ROMBASE,CODEND-1,TEXTS,TXTEND-1
	DW	VECTORS,$FFFF
	DW	0

* With this byte all bytes of the code file add up to zero.
	CHECKSUM
TXTEND	EQU	*
	ERROR	TXTEND>=VECTORS

* Interrupt vectors: IRQ, SWI, NMI, RESET.
	ORG	VECTORS
	DW	IGNORE,IGNORE,IGNORE,RESET

* Scanner variables, laid out last: the code above reaches them with the
* long address form, as their addresses were not known there yet.
	SECTION	$00C0
WORD	DS	4		; the command word, blank filled
WRDPTR	DS	2		; where GETWORD stores the next letter
	ENDS
	END
