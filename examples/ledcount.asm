* LEDCOUNT - counts on eight LEDs and reports each count on a terminal.
*
* An MC6821 PIA drives the LEDs from port B; an MC6850 ACIA talks to the
* terminal. Each count is shown on the LEDs and printed in hexadecimal,
* then the program waits about a quarter of a second (1 MHz clock).
*
* Macros do the repetitive work: setting up a PIA port, printing a string,
* a delay loop (with a label of its own in each expansion, LOOP\@), and
* REPT unrolls the shifts that bring a high nibble down and fills the
* unused interrupt vectors.

PIA	EQU	$8004		; port B data/direction, then its control register
ACIA	EQU	$8008		; control/status, then data
TDRE	EQU	%00000010	; transmit data register empty
COUNT	EQU	$0080		; the count, in page zero

* PORT base,direction: a PIA port's direction register, then data access.
PORT	MACRO
	CLR	\1+1		; control: select the direction register
	LDAA	#\2
	STAA	\1		; direction bits (1 = output)
	LDAA	#%00000100	; control: select the data register
	STAA	\1+1
	ENDM

* PUTS text: prints a string that ends in a zero byte.
PUTS	MACRO
	LDX	#\1
	JSR	OUTSTR
	ENDM

* DELAY count: waits count times 256 inner loops (about 1 ms each, 1 MHz).
DELAY	MACRO
	LDAB	#\1
LOOP\@	CLRA
INNER\@	DECA
	BNE	INNER\@
	DECB
	BNE	LOOP\@
	ENDM

	ORG	$E000
RESET	LDS	#$00FF
	PORT	PIA,$FF		; all eight lines of port B drive LEDs
	LDAA	#%00000011	; ACIA master reset
	STAA	ACIA
	LDAA	#%00010101	; divide by 16, 8 bits, 1 stop bit
	STAA	ACIA
	PUTS	BANNER
	CLR	COUNT
NEXT	LDAA	COUNT
	STAA	PIA		; the LEDs
	BSR	OUTHEX		; and the terminal
	PUTS	CRLF
	DELAY	250
	INC	COUNT
	BRA	NEXT

* OUTHEX: prints A as two hexadecimal digits.
OUTHEX	PSHA
	REPT	4
	LSRA			; the high nibble first
	ENDR
	BSR	OUTNIB
	PULA
OUTNIB	ANDA	#$0F
	ADDA	#'0'
	CMPA	#'9'
	BLS	OUTCH
	ADDA	#'A'-'9'-1
* OUTCH: sends A when the ACIA can take it.
OUTCH	PSHB
WAIT	LDAB	ACIA
	BITB	#TDRE
	BEQ	WAIT
	STAA	ACIA+1
	PULB
	RTS

* OUTSTR: sends the string at X up to its zero byte.
OUTSTR	LDAA	0,X
	BEQ	DONE
	BSR	OUTCH
	INX
	BRA	OUTSTR
DONE	RTS

UNUSED	RTI			; interrupts nobody asked for

BANNER	DB	'LEDCOUNT READY',13,10,0
CRLF	DB	13,10,0

	ORG	$FFF8
	REPT	3		; IRQ, SWI and NMI
	DW	UNUSED
	ENDR
	DW	RESET
