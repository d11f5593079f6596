* RTCLOCK - a 24-hour clock with alarm for the MC6800.
*
* The mains ticks on CA1 of PIA 1 interrupt TICKHZ times a second; each
* tick lights the next of the six display digits, and every TICKHZ-th one
* adds a second to the time. The four keys reach a small queue through
* the same interrupt; the main loop sleeps in WAI and takes them out:
*   SET    steps through the modes: run, set hours, set minutes,
*          set alarm hours, set alarm minutes
*   UP     adds one to the field being set
*   DOWN   takes one from it
*   ALARM  arms or disarms the alarm; while it rings, stops it
* The time runs from 00:00:00 to 23:59:59; the dot of the last digit
* shows that the alarm is armed.

	INCLUDE	rtclock.inc

QSIZE	EQU	8		; keys the queue holds, less one
RINGTIM	=	30		; seconds the buzzer sounds
HOUR12	=	0		; 1: show the hours as 1 to 12
DP	EQU	%10000000	; the decimal point segment

* FLAGS bits
NEWSEC	EQU	%10000000	; a second has passed since the last look
ARMED	EQU	%00000001	; the alarm is armed

* RAM variables.
	SECTION	$0000
RAMBEG
TICKS	DS	1		; ticks left in this second
CLOCK	DS	3		; hours, minutes, seconds, packed BCD
ALARM	DS	2		; alarm hours and minutes
FLAGS	DS	1
MODE	DS	1		; 0 runs; 1 to 4 select a field of FIELDS
DIGIT	DS	1		; the digit lit now, 0 to 5
DIGBIT	DS	1		; its driver bit on PIA 1 port B
DISBUF	DS	6		; segment patterns, left digit first
XSAVE	DS	2		; scratch for TOSEG
SEGPTR	DS	2
QIN	DS	2		; where the next key goes
QOUT	DS	2		; where the oldest key waits
QUEUE	DS	QSIZE
RAMEND
	ENDS

	ORG	ROM

* Power-on reset: clear the RAM, set up the queue, the display and the
* PIAs, then let the ticks in.
RESET	LDS	#RAMTOP
	LDX	#RAMBEG
CLEAR	CLR	0,X
	INX
	CPX	#RAMEND
	BNE	CLEAR
	CLR	RINGS
	LDX	#QUEUE
	STX	QIN
	STX	QOUT
	LDAA	#TICKHZ
	STAA	TICKS
	LDAA	#5		; the next tick lights digit 0
	STAA	DIGIT
	LDAA	#%00100000
	STAA	DIGBIT
	JSR	PIAINI
	JSR	SHOW
	CLI

* The main loop: sleep until an interrupt, then handle the keys and, once
* a second, the alarm and the display.
MAIN	PROC
IDLE	WAI
KEYS	JSR	GETKEY
	BCS	NOKEY
	JSR	DOKEY
	BRA	KEYS
NOKEY	LDAA	FLAGS
	BPL	IDLE		; no new second
	ANDA	#$FF^NEWSEC
	STAA	FLAGS
	JSR	ALCHK
	JSR	SHOW
	BRA	IDLE
	ENDP

* PIAINI: both PIAs to their directions, CA1 edges to interrupts.
PIAINI	PROC
CTRL	==	DDRSEL|C1RISE|C1IRQ
	CLR	PIA1CA		; reach the direction registers
	CLR	PIA1CB
	CLR	PIA2CA
	CLR	PIA2CB
	LDAA	#$FF
	STAA	PIA1DA		; segments and dot: outputs
	LDAA	#%00111111
	STAA	PIA1DB		; six digit drivers: outputs
	CLR	PIA2DA		; keys: inputs
	LDAA	#BUZZER
	STAA	PIA2DB
	LDAA	#CTRL
	STAA	PIA1CA
	STAA	PIA2CA
	LDAB	#DDRSEL
	STAB	PIA1CB
	STAB	PIA2CB
	CLR	PIA2DB		; buzzer off
	RTS
	ENDP

* IRQSVC: a key, a tick, or both.
IRQSVC	PROC
	LDAA	PIA2CA
	BPL	TICK		; no key
	LDAA	PIA2DA		; reading clears the flag
	ANDA	#KEYMASK
	JSR	PUTKEY
TICK	LDAA	PIA1CA
	BPL	DONE
	LDAA	PIA1DA		; clear the flag
	BSR	SCAN
	DEC	TICKS
	BNE	DONE
	LDAA	#TICKHZ
	STAA	TICKS
	BSR	NXTSEC
DONE	RTI
	ENDP

* SCAN: light the next digit. Changes A, B and X.
SCAN	PROC
NDIGIT	==	6
	CLR	PIA1DB		; all digits dark while the segments change
	LDAB	DIGIT
	INCB
	CMPB	#NDIGIT
	BCS	SAME
	CLRB
SAME	STAB	DIGIT
	LDX	#DISBUF
	TSTB
	BEQ	LIT
STEP	INX
	DECB
	BNE	STEP
LIT	LDAA	X
	STAA	PIA1DA
	LDAA	DIGBIT
	ASLA
	CMPA	#%01000000	; past the last digit?
	BNE	SET
	LDAA	#1
SET	STAA	DIGBIT
	STAA	PIA1DB
	RTS
	ENDP

* NXTSEC: one second more on the clock.
NXTSEC	PROC
	LDX	#CLOCK+2
	LDAB	#$60
	JSR	BCDINC		; seconds
	BCC	DONE
	DEX
	JSR	BCDINC		; minutes
	BCC	DONE
	DEX
	LDAB	#$24
	JSR	BCDINC		; hours
DONE	LDAA	FLAGS
	ORAA	#NEWSEC
	STAA	FLAGS
	RTS
	ENDP

* DOKEY: act on the key lines in A, one bit per key, PA0 = SET.
DOKEY	PROC
	LDX	#KEYTAB
FIND	LSRA
	BCS	FOUND
	INX
	INX
	CPX	#KEYEND
	BNE	FIND
	RTS			; no key line set
FOUND	LDX	0,X
	JMP	0,X
	ENDP

KSET	LDAA	MODE		; the next mode
	INCA
	CMPA	#NMODES
	BCS	KSET1
	CLRA
KSET1	STAA	MODE
	BRA	SHOW

KUP	BSR	FIELD
	BCS	KEYRET		; nothing is being set
	JSR	BCDINC
	BRA	SHOW

KDOWN	BSR	FIELD
	BCS	KEYRET
	JSR	BCDDEC
	BRA	SHOW

KALARM	PROC
	LDAA	RINGS
	BEQ	TOGGLE
	CLR	RINGS		; it rings: this key stops it
	CLR	PIA2DB
	RTS
TOGGLE	LDAA	FLAGS
	XORA	#ARMED
	STAA	FLAGS
	BRA	SHOW
	ENDP

* FIELD: for the mode in MODE, X := the field and B := its limit; the
* carry is set in mode 0, when no field is being set.
FIELD	PROC
	LDAB	MODE
	SEC
	BEQ	DONE
	LDX	#FIELDS-3
NEXT	INX
	INX
	INX
	DECB
	BNE	NEXT
	LDAB	2,X
	LDX	0,X
	CLC
DONE	RTS
	ENDP
KEYRET	RTS

* SHOW: fill the display buffer from the time, or from the alarm time in
* the alarm modes, which show "AL" in the seconds digits.
SHOW	PROC
	LDX	#DISBUF
	LDAA	MODE
	CMPA	#3
	BCC	ALMODE
	IF	HOUR12
	JSR	TO12H		; 1 to 12
	ELSE
	LDAA	CLOCK		; 0 to 23
	ENDIF
	JSR	TOSEG
	LDAA	CLOCK+1
	INX
	INX
	JSR	TOSEG
	LDAA	CLOCK+2
	INX
	INX
	JSR	TOSEG
	BRA	DOT
ALMODE	LDAA	ALARM
	JSR	TOSEG
	LDAA	ALARM+1
	INX
	INX
	JSR	TOSEG
	LDAA	ALTEXT
	STAA	2,X
	LDAA	ALTEXT+1
	STAA	3,X
DOT	LDAA	FLAGS
	BITA	#ARMED
	BEQ	DONE
	LDAA	DISBUF+5
	ORAA	#DP
	STAA	DISBUF+5
DONE	RTS
	ENDP

* ALCHK: once a second: let the buzzer run down, and start it when the
* armed alarm time is reached.
ALCHK	PROC
	LDAA	RINGS
	BEQ	CHECK
	DEC	RINGS
	BNE	CHECK
	CLR	PIA2DB		; rung long enough
CHECK	LDAA	FLAGS
	BITA	#ARMED
	BEQ	DONE
	LDAA	CLOCK+2		; only at second 00
	BNE	DONE
	LDAA	CLOCK
	CMPA	ALARM
	BNE	DONE
	LDAA	CLOCK+1
	CMPA	ALARM+1
	BNE	DONE
RING:	LDAA	#RINGTIM	; also the entry for a test of the buzzer
	STAA	RINGS
	LDAA	#BUZZER
	STAA	PIA2DB
DONE	RTS
	ENDP

* NMISVC: the power fails; darken the display and wait for the end.
NMISVC	CLR	PIA1DB
	CLR	PIA2DB
	WAI
	RTI

* SWISVC: a software interrupt from a debugger sounds the buzzer.
SWISVC	JSR	RING
	RTI

	INCLUDE	rtclock_bcd.inc

	DS	4,$FF		; spare, left erased
	ERROR	*>TABLES

	ORG	TABLES
* Segment patterns of the digits 0 to 9: bit 0 is segment a, bit 6 g.
SEGTAB	DB	$3F,$06,$5B,$4F,$66,$6D,$7D,$07,$7F,$6F
	ERROR	SEGTAB&$FF>$FF-9 ; TOSEG adds to the low byte only
ALTEXT	DB	$77,$38		; "AL"
KEYTAB	DW	KSET,KUP,KDOWN,KALARM
KEYEND
* The fields of the set modes 1 to 4: address and limit.
FIELDS	DW	CLOCK
	DB	$24
	DW	CLOCK+1
	DB	$60
	DW	ALARM
	DB	$24
	DW	ALARM+1
	DB	$60
NMODES	EQU	(*-FIELDS)/3+1
IDENT	DB	'-'[3],' RTCLOCK 1.0, ','0'+TICKHZ/10,'0'+TICKHZ\10,' Hz ','-'[3],0
* With this byte all bytes of the code file add up to zero.
	CHECKSUM

	ORG	VECTORS
	DW	IRQSVC,SWISVC,NMISVC,RESET

* The buzzer count, laid out last: the code reaches it by the long form.
	SECTION	RAMEND
RINGS	DS	1		; seconds the buzzer still sounds
	ENDS
	END
