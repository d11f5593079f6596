; RTCLOCK arithmetic and the key queue.

; BCDINC: add one to the packed BCD byte at 0,X; when it reaches the
; limit in B it starts again at 0 and the carry is set. Changes A.
BCDINC	=	*
	ldaa	0,X
	adda	#1
	daa		; back to two BCD digits
	cba
	bcs	BCDINC_KEEP	; still below the limit
	clra
	staa	0,X
	sec
	rts
BCDINC_KEEP	staa	0,X
	clc
	rts
;	endp

; BCDDEC: take one from the packed BCD byte at 0,X; below 0 it goes to
; the limit in B less one. Changes A.
BCDDEC	=	*
	ldaa	0,X
	bne	BCDDEC_DOWN
	tba		; 00 wraps to the limit less one
BCDDEC_DOWN	adda	#$99	; adding 99 and adjusting takes one away
	daa
	staa	0,X
	rts
;	endp

; TOSEG: the segment patterns of the two BCD digits in A, into 0,X (tens)
; and 1,X (units). X is kept; changes A and B.
TOSEG	=	*
	tab
	lsra
	lsra
	lsra
	lsra
	bsr	TOSEG_LOOKUP
	staa	0,X
	tba
	anda	#$0F
	bsr	TOSEG_LOOKUP
	staa	1,X
	rts
; LOOKUP: A := SEGTAB[A]; the table must not cross a page.
TOSEG_LOOKUP	pshb
	stx	XSAVE
	adda	#SEGTAB&$FF
	staa	SEGPTR+1
	ldaa	#SEGTAB>>8
	staa	SEGPTR
	ldx	SEGPTR
	ldaa	0,X
	ldx	XSAVE
	pulb
	rts
;	endp

; PUTKEY: put the key code in A into the queue; a full queue drops it.
; Called from the interrupt routine. Changes X.
PUTKEY	=	*
	ldx	QIN
	staa	0,X
	inx
	cpx	#QUEUE+QSIZE
	bne	PUTKEY_NOWRAP
	ldx	#QUEUE
PUTKEY_NOWRAP	cpx	QOUT
	beq	PUTKEY_FULL	; one slot stays free
	stx	QIN
PUTKEY_FULL	rts
;	endp

; GETKEY: take the oldest key code from the queue into A; the carry is
; set when the queue is empty. The interrupt mask is kept while the
; pointers are compared. Changes B and X.
GETKEY	=	*
	tpa
	tab
	sei
	ldx	QOUT
	cpx	QIN
	beq	GETKEY_EMPTY
	ldaa	0,X
	psha
	inx
	cpx	#QUEUE+QSIZE
	bne	GETKEY_NOWRAP
	ldx	#QUEUE
GETKEY_NOWRAP	stx	QOUT
	tba		; the old mask back
	tap
	pula
	clc
	rts
GETKEY_EMPTY	tba
	tap
	sec
	rts
;	endp
