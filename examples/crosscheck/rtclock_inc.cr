; RTCLOCK hardware: two MC6821 PIAs and the memory map.
;
; PIA 1 drives the display: port A the segments (PA0-PA6 = a-g), port B
; the digit drivers (PB0-PB5, digit 0 at the left). Its CA1 input gets
; the mains frequency, squared up, and interrupts on every rising edge.
; PIA 2 reads the four keys on PA0-PA3; CA1 goes high while any key is
; down. PB0 of PIA 2 drives the alarm buzzer.
;
; Assemble with /DHZ60 for 60 Hz mains; without it the clock counts 50.

	if	HZ60
TICKHZ	=	60	; mains ticks per second
	else
TICKHZ	=	50
	endc

PIA1	=	$8010	; display PIA
PIA1DA	=	PIA1	; port A data (segments)
PIA1CA	=	PIA1+1	; port A control
PIA1DB	=	PIA1+2	; port B data (digit drivers)
PIA1CB	=	PIA1+3	; port B control

PIA2	=	$8020	; keyboard and buzzer PIA
PIA2DA	=	PIA2
PIA2CA	=	PIA2+1
PIA2DB	=	PIA2+2
PIA2CB	=	PIA2+3

; Control register bits
IRQ1	=	%10000000	; CA1 (CB1) has seen its edge
DDRSEL	=	%00000100	; 1: the data register, 0: the direction register
C1RISE	=	%00000010	; CA1 (CB1) active on the rising edge
C1IRQ	=	%00000001	; CA1 (CB1) edge raises IRQ

KEYMASK	=	%00001111	; the key lines of PIA 2 port A
BUZZER	=	%00000001	; PIA 2 port B

RAMTOP	=	$03FF	; 1K of RAM from $0000
ROM	=	$F800	; 2K of ROM at the top
TABLES	=	$FE00	; segment patterns and dispatch tables
VECTORS	=	$FFF8
