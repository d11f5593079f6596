; CMDLINE in crasm's language, for the cross-check (see README.md).
	cpu	6800
	output	scode
	include	defs.cr	; HALFDUP = 0 or 1
; CMDLINE - a line editor and command interpreter for the MC6800.
;
; A line is typed on the console and edited with backspace or rub out;
; ctrl-X cancels it, ctrl-R brings back the previous one, return ends it.
; Its first word names the command: HELP, PEEK aaaa [nn], POKE aaaa bb ...,
; FILL aaaa nnnn bb or MAP (the regions of the ROM). Numbers
; are hexadecimal; commands may be typed in small letters.

	include cmdline_inc.cr

LINMAX	=	64	; characters in one line, without the return
VERSION	=	$12	; version 1.2, shown in the banner
HISTORY	=	1	; 1: keep the previous line for ctrl-R
PEEKDEF	=	16	; bytes shown by PEEK without a count
ENTRY	=	6	; bytes per command: four letters, the routine

; Page-zero variables.
	* = $0000
	dummy
LINBUF	ds	LINMAX+1	; the line being typed, ended by a zero
LINLEN	ds	1	; characters in LINBUF
	if	HISTORY
OLDBUF	ds	LINMAX+1	; the previous line, for ctrl-R
	endc
LINPTR	ds	2	; where the scanner stands in LINBUF
NUMVAL	ds	2	; the last number read by GETHEX
ADDR	ds	2	; address argument
COUNT	ds	2	; count argument
HEXTMP	ds	2	; scratch for OUTHX4
ENTPTR	ds	2	; the ROM map entry being shown
	code

	if	HISTORY
;	ERROR	OLDBUF-LINBUF>255	; GETLINE reaches OLDBUF by an index offset
	endc

	* = ROMBASE

; Power-on reset: stack, ACIA, an empty history, the banner.
RESET	lds	#RAMTOP
	jsr	ACINIT
	clr	LINLEN
	if	HISTORY
	clr	OLDBUF
	endc
	ldx	#BANNER
	jsr	PUTS

; The command loop: prompt, read a line, look up its first word, run it.
; A command returns with the carry set when its arguments were bad.
MAIN	=	*
MAIN_LOOP	ldx	#PROMPT
	jsr	PUTS
	jsr	GETLINE
	jsr	CRLF
	ldx	#LINBUF
	stx	LINPTR
	jsr	SKIPSP
	tsta
	beq	MAIN_LOOP	; an empty line
	jsr	GETWORD
	jsr	FINDCMD
	bcs	MAIN_UNKNOWN
	ldx	4,X	; the command's routine
	jsr	0,X
	bcc	MAIN_LOOP
	ldx	#ARGMSG
	bra	MAIN_COMPLN
MAIN_UNKNOWN	ldx	#WHAT
MAIN_COMPLN	jsr	PUTS
	bra	MAIN_LOOP
;	endp

; GETLINE: read a line into LINBUF, ended by a zero, its length in LINLEN.
; Keys are echoed on a full-duplex line; a full buffer rings the bell.
GETLINE	=	*
	clrb		; B counts the characters
	ldx	#LINBUF	; X is where the next one goes
GETLINE_KEY	jsr	INCH
	cmpa	#CR
	beq	GETLINE_DONE
	cmpa	#BS
	beq	GETLINE_RUBOUT
	cmpa	#DEL
	beq	GETLINE_RUBOUT
	cmpa	#CAN
	beq	GETLINE_CANCEL
	if	HISTORY
	cmpa	#RECALL
	beq	GETLINE_AGAIN
	endc
	cmpa	#SP
	bcs	GETLINE_KEY	; other control codes are ignored
	cmpb	#LINMAX
	bcc	GETLINE_FULL
	staa	0,X
	inx
	incb
	if	ECHO
	jsr	OUTCH
	endc
	bra	GETLINE_KEY
GETLINE_FULL	ldaa	#BEL
	jsr	OUTCH
	bra	GETLINE_KEY
GETLINE_RUBOUT	bsr	GETLINE_RUB1
	bra	GETLINE_KEY
GETLINE_CANCEL	tstb		; rub out the whole line
	beq	GETLINE_KEY
	bsr	GETLINE_RUB1
	bra	GETLINE_CANCEL
	if	HISTORY
; ctrl-R at the start of a line types the previous line again.
GETLINE_AGAIN	tstb
	bne	GETLINE_KEY
	ldx	#OLDBUF
	jsr	PUTS
	ldx	#LINBUF
GETLINE_COPY	ldaa	OLDBUF-LINBUF,X
	beq	GETLINE_KEY	; X and B now stand at its end
	staa	0,X
	inx
	incb
	bra	GETLINE_COPY
	endc
GETLINE_DONE	clr	0,X	; end the line
	stab	LINLEN
	if	HISTORY
	beq	GETLINE_OUT	; an empty line keeps the old one
	ldx	#LINBUF
GETLINE_SAVE	ldaa	0,X	; copy it, zero included, for ctrl-R
	staa	OLDBUF-LINBUF,X
	inx
	tsta
	bne	GETLINE_SAVE
	endc
GETLINE_OUT	rts
; RUB1: take back the last character, if there is one.
GETLINE_RUB1	tstb
	beq	GETLINE_NONE
	dex
	decb
	if	ECHO
	jmp	BACKSP
	else
	ldaa	#SP	; the terminal has already stepped back
	jsr	OUTCH
	ldaa	#BS
	jmp	OUTCH
	endc
GETLINE_NONE	rts
;	endp

; SKIPSP: move LINPTR over blanks. Returns X = LINPTR, A = the character.
SKIPSP	=	*
	ldx	LINPTR
SKIPSP_NEXT	ldaa	0,X
	cmpa	#SP
	bne	SKIPSP_DONE
	inx
	bra	SKIPSP_NEXT
SKIPSP_DONE	stx	LINPTR
	rts
;	endp

; GETHEX: read a hexadecimal number at LINPTR into NUMVAL. Carry set
; when there is no digit; LINPTR then stands on the offending character.
GETHEX	=	*
	bsr	SKIPSP
	clr	NUMVAL
	clr	NUMVAL+1
	bsr	HEXDIG
	bcs	GETHEX_DONE
GETHEX_DIGIT	ldab	#4	; NUMVAL := NUMVAL * 16 + A
GETHEX_SHIFT	asl	NUMVAL+1
	rol	NUMVAL
	decb
	bne	GETHEX_SHIFT
	oraa	NUMVAL+1
	staa	NUMVAL+1
	inx
	ldaa	0,X
	bsr	HEXDIG
	bcc	GETHEX_DIGIT
	stx	LINPTR
	clc
GETHEX_DONE	rts
;	endp

; HEXDIG: the value of the hex digit in A; carry set when it is none.
HEXDIG	=	*
	bsr	UPCASE
	suba	#'0'
	bcs	HEXDIG_BAD
	cmpa	#9
	bls	HEXDIG_GOOD
	suba	#'A'-'0'-10
	cmpa	#10
	bcs	HEXDIG_BAD
	cmpa	#$F
	bhi	HEXDIG_BAD
HEXDIG_GOOD	clc
	rts
HEXDIG_BAD	sec
	rts
;	endp

; UPCASE: fold a small letter in A to a capital.
UPCASE	cmpa	#'a'
	bcs	UPDONE
	cmpa	#'z'
	bhi	UPDONE
	suba	#'a'-'A'
UPDONE	rts

; GETWORD: copy the word at LINPTR, in capitals, into WORD: four letters
; at most, filled up with blanks. LINPTR is left after the word.
GETWORD	=	*
	ldx	#WORD
	ldaa	#SP
	staa	0,X
	staa	1,X
	staa	2,X
	staa	3,X
	stx	WRDPTR
	bsr	SKIPSP
	ldab	#4	; room left in WORD
GETWORD_NEXT	ldx	LINPTR
	ldaa	0,X
	bsr	UPCASE
	cmpa	#'A'
	bcs	GETWORD_DONE
	cmpa	#'Z'
	bhi	GETWORD_DONE
	inx
	stx	LINPTR
	tstb
	beq	GETWORD_NEXT	; past four letters: skip the rest
	decb
	ldx	WRDPTR
	staa	0,X
	inx
	stx	WRDPTR
	bra	GETWORD_NEXT
GETWORD_DONE	rts
;	endp

; FINDCMD: look WORD up in the command table. Carry clear and X at the
; entry when found, carry set when not.
FINDCMD	=	*
	ldx	#CMDTAB
	ldab	#NCMDS
FINDCMD_NEXT	ldaa	WORD
	cmpa	0,X
	bne	FINDCMD_SKIP
	ldaa	WORD+1
	cmpa	1,X
	bne	FINDCMD_SKIP
	ldaa	WORD+2
	cmpa	2,X
	bne	FINDCMD_SKIP
	ldaa	WORD+3
	cmpa	3,X
	beq	FINDCMD_FOUND
FINDCMD_SKIP	inx
	inx
	inx
	inx
	inx
	inx
	decb
	bne	FINDCMD_NEXT
	sec
	rts
FINDCMD_FOUND	clc
	rts
;	endp

; The commands. Each returns with the carry set for a bad argument.
CHELP	ldx	#HELPTX
	jsr	PUTS
	clc
	rts
CPEEK	=	*
CPEEK_COLS	=	8	; bytes per line
	jsr	GETHEX
	bcs	CPEEK_DONE
	ldx	NUMVAL
	stx	ADDR
	ldaa	#PEEKDEF
	staa	COUNT+1
	jsr	GETHEX
	bcs	CPEEK_LINE	; no count given
	ldaa	NUMVAL+1
	staa	COUNT+1
	beq	CPEEK_EMPTY
CPEEK_LINE	ldx	ADDR
	jsr	OUTHX4
	ldab	#CPEEK_COLS
CPEEK_BYTE	jsr	OUTSP
	ldx	ADDR
	ldaa	0,X
	jsr	OUTHEX
	inx
	stx	ADDR
	dec	COUNT+1
	beq	CPEEK_LAST
	decb
	bne	CPEEK_BYTE
	jsr	CRLF
	bra	CPEEK_LINE
CPEEK_LAST	jsr	CRLF
CPEEK_EMPTY	clc
CPEEK_DONE	rts
;	endp

CPOKE	=	*
	jsr	GETHEX
	bcs	CPOKE_DONE
	ldx	NUMVAL
	stx	ADDR
CPOKE_NEXT	jsr	GETHEX
	bcs	CPOKE_STOP
	ldaa	NUMVAL+1
	ldx	ADDR
	staa	0,X
	cmpa	0,X	; read it back: RAM?
	bne	CPOKE_NORAM
	inx
	stx	ADDR
	bra	CPOKE_NEXT
CPOKE_NORAM	ldx	#ROMMSG
	jsr	PUTS
CPOKE_STOP	clc
CPOKE_DONE	rts
;	endp

CFILL	=	*
	jsr	GETHEX
	bcs	CFILL_DONE
	ldx	NUMVAL
	stx	ADDR
	jsr	GETHEX
	bcs	CFILL_DONE
	ldx	NUMVAL
	stx	COUNT
	jsr	GETHEX
	bcs	CFILL_DONE
	ldx	COUNT
	beq	CFILL_DONE	; nothing to fill; the carry is clear
	ldaa	NUMVAL+1
	ldx	ADDR
CFILL_LOOP	staa	0,X
	inx
	ldab	COUNT+1	; COUNT := COUNT - 1
	subb	#1
	stab	COUNT+1
	ldab	COUNT
	sbcb	#0
	stab	COUNT
	orab	COUNT+1
	bne	CFILL_LOOP
CFILL_DONE	rts
;	endp

CMAP	=	*
	ldx	#ROMMAP
CMAP_NEXT	stx	ENTPTR
	ldx	0,X	; the start; zero ends the map
	beq	CMAP_DONE
	jsr	OUTHX4
	ldaa	#'-'
	jsr	OUTCH
	ldx	ENTPTR
	ldx	2,X	; the last byte
	jsr	OUTHX4
	jsr	CRLF
	ldx	ENTPTR
	inx
	inx
	inx
	inx
	bra	CMAP_NEXT
CMAP_DONE	clc
	rts
;	endp

IGNORE	rti		; unused interrupts return at once

	include cmdline_io_inc.cr

PATCH	ds	16,$FF	; room for patches, left erased
CODEND	=	*
;	ERROR	*>TEXTS	; the code must end below the texts

	* = TEXTS
BANNER	db	CR
	db	LF
	asc	"CMDLINE "
	db	VERSION/16+'0'
	db	'.'
	db	VERSION-VERSION/16*16+'0'
	asc	" - type HELP"
	db	CR
	db	LF
	db	NUL
PROMPT	asc	"> "
	db	0
WHAT	asc	"What?"
	db	CR
	db	LF
	db	0
ARGMSG	asc	"Can't use that"
	db	CR
	db	LF
	db	0
ROMMSG	asc	"Not RAM"
	db	BEL
	db	CR
	db	LF
	db	0
HELPTX	asc	"Commands, numbers in hex:"
	db	CR
	db	LF
	ds	25,'-'
	db	CR
	db	LF
	asc	"HELP  PEEK aaaa [nn]  POKE aaaa bb ...  MAP"
	db	CR
	db	LF
	asc	"FILL aaaa nnnn bb"
	db	CR
	db	LF
	asc	"Keys: BS or DEL rub out, ^X cancels"
	if	HISTORY
	asc	", ^R recalls"
	else
	asc	", there's no recall"
	endc
	db	CR
	db	LF
	asc	"Line length:"
	db	CR
	db	LF
	asc	"....+....|....+....|....+....|....+....|....+....|....+....|"
	asc	"...."
	db	CR
	db	LF
	db	0

; The command table: the name, blank filled to four letters, and the
; routine. NCMDS counts the entries.
; NCMDS is set after CMDEND: crasm's second pass needs it known there
CMDTAB	asc	"HELP"
	dw	CHELP
	asc	"PEEK"
	dw	CPEEK
	asc	"POKE"
	dw	CPOKE
	asc	"FILL"
	dw	CFILL
	asc	"MAP "
	dw	CMAP
CMDEND	=	*
NCMDS	=	(CMDEND-CMDTAB)/ENTRY

; The ROM map: first and last address of each region, ended by a zero.
ROMMAP	dw	ROMBASE,CODEND-1,TEXTS,TXTEND-1
	dw	VECTORS,$FFFF
	dw	0

; With this byte all bytes of the code file add up to zero.
CKSUM	db	0
TXTEND	=	*
;	ERROR	TXTEND>=VECTORS

; Interrupt vectors: IRQ, SWI, NMI, RESET.
	* = VECTORS
	dw	IGNORE,IGNORE,IGNORE,RESET

; Scanner variables, laid out last: the code above reaches them with the
; long address form, as their addresses were not known there yet.
	* = $00C0
	dummy
WORD	ds	4	; the command word, blank filled
WRDPTR	ds	2	; where GETWORD stores the next letter
	code
;	END	
