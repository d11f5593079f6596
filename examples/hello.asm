* A small MC6800 program: writes a greeting through an ACIA.
	INCLUDE	acia.inc

	ORG	$0100
START	LDX	#GREETING
NEXT	LDAA	0,X		; next character
	BEQ	DONE
WAIT	LDAB	ACIACS		; wait until the transmitter is empty
	BITB	#TDRE
	BEQ	WAIT
	STAA	ACIADA
	INX
	BRA	NEXT
DONE	SWI

GREETING DB	'Hello, world!',13,10,0
	END
