; HEXMON hardware: the MC6850 ACIA and the memory map.
;
; Assemble with /DSWTPC for the SWTPC 6800 (ACIA on port 1 at $8004),
; without it for a single-board system with the ACIA at $F000.

	if	SWTPC
ACIA	=	$8004	; control/status register
	else
ACIA	=	$F000
	endc
ACIADA	=	ACIA+1	; data register

; Status register bits
RDRF	=	%00000001	; receive data register full
TDRE	=	%00000010	; transmit data register empty

; Control register values
MRESET	=	%00000011	; master reset
MODE	=	%00010101	; divide by 16, 8 data bits, 1 stop bit

RAMTOP	=	$7FFF	; the stack grows down from here
ROM	=	$E000	; the monitor's ROM
