; CMDLINE board definitions: an MC6850 ACIA for the console, 8K of RAM
; from $0000, the ROM from $C000 to the vectors at the top.
;
; Assemble with /DHALFDUP for a half-duplex terminal, which shows its own
; keys: the line editor then does not echo them a second time.

	if	HALFDUP
ECHO	=	0
	else
ECHO	=	1	; full duplex: the line editor echoes every key
	endc

; The ACIA sits at port 1 of the I/O bus.
ACIACS	=	$8004	; control (write) and status (read) register
ACIADA	=	ACIACS+1	; transmit and receive data register

; Status register bits
RDRF	=	%00000001	; receive data register full
TDRE	=	%00000010	; transmit data register empty

; Control register values
ACRST	=	%00000011	; master reset
ACMODE	=	%00010101	; clock / 16, 8 data bits, no parity, 1 stop bit

; Memory map
RAMTOP	=	$1FFF	; last byte of RAM; the stack grows down from here
ROMBASE	=	$C000	; the program
TEXTS	=	$C600	; messages, the command table and the ROM map
VECTORS	=	$FFF8	; IRQ, SWI, NMI and RESET vectors

; ASCII control codes
NUL	=	0
BEL	=	7	; bell: the buffer is full
BS	=	8	; backspace: rub out the last character
LF	=	$0A
CR	=	0DH
RECALL	=	'R'-'@'	; ctrl-R: bring back the previous line
CAN	=	'X'-'@'	; ctrl-X: cancel the line
SP	=	' '
DEL	=	$7F	; rub out, as backspace
