; RTCLOCK in crasm's language, for the cross-check (see README.md).
	cpu	6800
	output	scode
	include	defs.cr	; HZ60 = 0 or 1
; RTCLOCK - a 24-hour clock with alarm for the MC6800.
;
; The mains ticks on CA1 of PIA 1 interrupt TICKHZ times a second; each
; tick lights the next of the six display digits, and every TICKHZ-th one
; adds a second to the time. The four keys reach a small queue through
; the same interrupt; the main loop sleeps in WAI and takes them out:
;   SET    steps through the modes: run, set hours, set minutes,
;          set alarm hours, set alarm minutes
;   UP     adds one to the field being set
;   DOWN   takes one from it
;   ALARM  arms or disarms the alarm; while it rings, stops it
; The time runs from 00:00:00 to 23:59:59; the dot of the last digit
; shows that the alarm is armed.

	include rtclock_inc.cr

QSIZE	=	8	; keys the queue holds, less one
RINGTIM	=	30	; seconds the buzzer sounds
HOUR12	=	0	; 1: show the hours as 1 to 12
DP	=	%10000000	; the decimal point segment

; FLAGS bits
NEWSEC	=	%10000000	; a second has passed since the last look
ARMED	=	%00000001	; the alarm is armed

; RAM variables.
	* = $0000
	dummy
RAMBEG	=	*
TICKS	ds	1	; ticks left in this second
CLOCK	ds	3	; hours, minutes, seconds, packed BCD
ALARM	ds	2	; alarm hours and minutes
FLAGS	ds	1
MODE	ds	1	; 0 runs; 1 to 4 select a field of FIELDS
DIGIT	ds	1	; the digit lit now, 0 to 5
DIGBIT	ds	1	; its driver bit on PIA 1 port B
DISBUF	ds	6	; segment patterns, left digit first
XSAVE	ds	2	; scratch for TOSEG
SEGPTR	ds	2
QIN	ds	2	; where the next key goes
QOUT	ds	2	; where the oldest key waits
QUEUE	ds	QSIZE
RAMEND	=	*
	code

	* = ROM

; Power-on reset: clear the RAM, set up the queue, the display and the
; PIAs, then let the ticks in.
RESET	lds	#RAMTOP
	ldx	#RAMBEG
CLEAR	clr	0,X
	inx
	cpx	#RAMEND
	bne	CLEAR
	clr	RINGS
	ldx	#QUEUE
	stx	QIN
	stx	QOUT
	ldaa	#TICKHZ
	staa	TICKS
	ldaa	#5	; the next tick lights digit 0
	staa	DIGIT
	ldaa	#%00100000
	staa	DIGBIT
	jsr	PIAINI
	jsr	SHOW
	cli

; The main loop: sleep until an interrupt, then handle the keys and, once
; a second, the alarm and the display.
MAIN	=	*
MAIN_IDLE	wai
MAIN_KEYS	jsr	GETKEY
	bcs	MAIN_NOKEY
	jsr	DOKEY
	bra	MAIN_KEYS
MAIN_NOKEY	ldaa	FLAGS
	bpl	MAIN_IDLE	; no new second
	anda	#$FF^NEWSEC
	staa	FLAGS
	jsr	ALCHK
	jsr	SHOW
	bra	MAIN_IDLE
;	endp

; PIAINI: both PIAs to their directions, CA1 edges to interrupts.
PIAINI	=	*
PIAINI_CTRL	=	DDRSEL|C1RISE|C1IRQ
	clr	PIA1CA	; reach the direction registers
	clr	PIA1CB
	clr	PIA2CA
	clr	PIA2CB
	ldaa	#$FF
	staa	PIA1DA	; segments and dot: outputs
	ldaa	#%00111111
	staa	PIA1DB	; six digit drivers: outputs
	clr	PIA2DA	; keys: inputs
	ldaa	#BUZZER
	staa	PIA2DB
	ldaa	#PIAINI_CTRL
	staa	PIA1CA
	staa	PIA2CA
	ldab	#DDRSEL
	stab	PIA1CB
	stab	PIA2CB
	clr	PIA2DB	; buzzer off
	rts
;	endp

; IRQSVC: a key, a tick, or both.
IRQSVC	=	*
	ldaa	PIA2CA
	bpl	IRQSVC_TICK	; no key
	ldaa	PIA2DA	; reading clears the flag
	anda	#KEYMASK
	jsr	PUTKEY
IRQSVC_TICK	ldaa	PIA1CA
	bpl	IRQSVC_DONE
	ldaa	PIA1DA	; clear the flag
	bsr	SCAN
	dec	TICKS
	bne	IRQSVC_DONE
	ldaa	#TICKHZ
	staa	TICKS
	bsr	NXTSEC
IRQSVC_DONE	rti
;	endp

; SCAN: light the next digit. Changes A, B and X.
SCAN	=	*
SCAN_NDIGIT	=	6
	clr	PIA1DB	; all digits dark while the segments change
	ldab	DIGIT
	incb
	cmpb	#SCAN_NDIGIT
	bcs	SCAN_SAME
	clrb
SCAN_SAME	stab	DIGIT
	ldx	#DISBUF
	tstb
	beq	SCAN_LIT
SCAN_STEP	inx
	decb
	bne	SCAN_STEP
SCAN_LIT	ldaa	0,X
	staa	PIA1DA
	ldaa	DIGBIT
	asla
	cmpa	#%01000000	; past the last digit?
	bne	SCAN_SET
	ldaa	#1
SCAN_SET	staa	DIGBIT
	staa	PIA1DB
	rts
;	endp

; NXTSEC: one second more on the clock.
NXTSEC	=	*
	ldx	#CLOCK+2
	ldab	#$60
	jsr	BCDINC	; seconds
	bcc	NXTSEC_DONE
	dex
	jsr	BCDINC	; minutes
	bcc	NXTSEC_DONE
	dex
	ldab	#$24
	jsr	BCDINC	; hours
NXTSEC_DONE	ldaa	FLAGS
	oraa	#NEWSEC
	staa	FLAGS
	rts
;	endp

; DOKEY: act on the key lines in A, one bit per key, PA0 = SET.
DOKEY	=	*
	ldx	#KEYTAB
DOKEY_FIND	lsra
	bcs	DOKEY_FOUND
	inx
	inx
	cpx	#KEYEND
	bne	DOKEY_FIND
	rts		; no key line set
DOKEY_FOUND	ldx	0,X
	jmp	0,X
;	endp

KSET	ldaa	MODE	; the next mode
	inca
	cmpa	#NMODES
	bcs	KSET1
	clra
KSET1	staa	MODE
	bra	SHOW

KUP	bsr	FIELD
	bcs	KEYRET	; nothing is being set
	jsr	BCDINC
	bra	SHOW

KDOWN	bsr	FIELD
	bcs	KEYRET
	jsr	BCDDEC
	bra	SHOW

KALARM	=	*
	ldaa	RINGS
	beq	KALARM_TOGGLE
	clr	RINGS	; it rings: this key stops it
	clr	PIA2DB
	rts
KALARM_TOGGLE	ldaa	FLAGS
	eora	#ARMED
	staa	FLAGS
	bra	SHOW
;	endp

; FIELD: for the mode in MODE, X := the field and B := its limit; the
; carry is set in mode 0, when no field is being set.
FIELD	=	*
	ldab	MODE
	sec
	beq	FIELD_DONE
	ldx	#FIELDS-3
FIELD_NEXT	inx
	inx
	inx
	decb
	bne	FIELD_NEXT
	ldab	2,X
	ldx	0,X
	clc
FIELD_DONE	rts
;	endp
KEYRET	rts

; SHOW: fill the display buffer from the time, or from the alarm time in
; the alarm modes, which show "AL" in the seconds digits.
SHOW	=	*
	ldx	#DISBUF
	ldaa	MODE
	cmpa	#3
	bcc	SHOW_ALMODE
	if	HOUR12
	jsr	TO12H	; 1 to 12
	else
	ldaa	CLOCK	; 0 to 23
	endc
	jsr	TOSEG
	ldaa	CLOCK+1
	inx
	inx
	jsr	TOSEG
	ldaa	CLOCK+2
	inx
	inx
	jsr	TOSEG
	bra	SHOW_DOT
SHOW_ALMODE	ldaa	ALARM
	jsr	TOSEG
	ldaa	ALARM+1
	inx
	inx
	jsr	TOSEG
	ldaa	ALTEXT
	staa	2,X
	ldaa	ALTEXT+1
	staa	3,X
SHOW_DOT	ldaa	FLAGS
	bita	#ARMED
	beq	SHOW_DONE
	ldaa	DISBUF+5
	oraa	#DP
	staa	DISBUF+5
SHOW_DONE	rts
;	endp

; ALCHK: once a second: let the buzzer run down, and start it when the
; armed alarm time is reached.
ALCHK	=	*
	ldaa	RINGS
	beq	ALCHK_CHECK
	dec	RINGS
	bne	ALCHK_CHECK
	clr	PIA2DB	; rung long enough
ALCHK_CHECK	ldaa	FLAGS
	bita	#ARMED
	beq	ALCHK_DONE
	ldaa	CLOCK+2	; only at second 00
	bne	ALCHK_DONE
	ldaa	CLOCK
	cmpa	ALARM
	bne	ALCHK_DONE
	ldaa	CLOCK+1
	cmpa	ALARM+1
	bne	ALCHK_DONE
RING	ldaa	#RINGTIM	; also the entry for a test of the buzzer
	staa	RINGS
	ldaa	#BUZZER
	staa	PIA2DB
ALCHK_DONE	rts
;	endp

; NMISVC: the power fails; darken the display and wait for the end.
NMISVC	clr	PIA1DB
	clr	PIA2DB
	wai
	rti

; SWISVC: a software interrupt from a debugger sounds the buzzer.
SWISVC	jsr	RING
	rti

	include rtclock_bcd_inc.cr

	ds	4,$FF	; spare, left erased
;	ERROR	*>TABLES

	* = TABLES
; Segment patterns of the digits 0 to 9: bit 0 is segment a, bit 6 g.
SEGTAB	db	$3F
	db	$06
	db	$5B
	db	$4F
	db	$66
	db	$6D
	db	$7D
	db	$07
	db	$7F
	db	$6F
;	ERROR	SEGTAB&$FF>$FF-9	; TOSEG adds to the low byte only
ALTEXT	db	$77
	db	$38	; "AL"
KEYTAB	dw	KSET,KUP,KDOWN,KALARM
KEYEND	=	*
; The fields of the set modes 1 to 4: address and limit.
FIELDS	dw	CLOCK
	db	$24
	dw	CLOCK+1
	db	$60
	dw	ALARM
	db	$24
	dw	ALARM+1
	db	$60
NMODES	=	(*-FIELDS)/3+1
IDENT	ds	3,'-'
	asc	" RTCLOCK 1.0, "
	db	'0'+TICKHZ/10
	db	'0'+TICKHZ-TICKHZ/10*10
	asc	" Hz "
	ds	3,'-'
	db	0
; With this byte all bytes of the code file add up to zero.
CKSUM	db	0

	* = VECTORS
	dw	IRQSVC,SWISVC,NMISVC,RESET

; The buzzer count, laid out last: the code reaches it by the long form.
	* = RAMEND
	dummy
RINGS	ds	1	; seconds the buzzer still sounds
	code
;	END	
