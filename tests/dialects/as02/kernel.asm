; as02 1.08 (Kingswood, 6800): an interrupt-driven serial kernel for an
; MC6800 board with a 6850 ACIA and a 6821 PIA. Received characters go into
; a ring buffer; the command loop reads a line, shows its length on the LEDs
; of port B and echoes it. Expected bytes: kernel.expected.s19.

        include "hw.inc"

linelen equ     24

; print text: write the zero-ended string at text
print   macro
        ldx     #\1
        jsr     puts
        endm

; movw src,dst: copy a 16-bit word
movw    macro
        ldx     \1
        stx     \2
        endm

; delay [count]: a busy loop of count turns of B (255 without an operand)
delay   macro
        if      \0 == 0
        ldab    #255
        else
        ldab    #\1
        endif
wt\?    decb
        bne     wt\?
        endm

; led bits: turn on LEDs of port B; nothing without an operand
led     macro
        if      \0 == 0
        exitm
        endif
        ldaa    pia_b
        oraa    #\1
        staa    pia_b
        endm

; page-zero variables
        bss
        org     $0040
head    ds      1               ; the ring buffer's next slot to fill
tail    ds      1               ; and the next one to read
rxbuf   rmb     bufsize
ticks   ds      2               ; interrupts counted

        code
        org     $e000
reset   lds     #ramtop
        ldaa    #acia_rs
        staa    acia_c
        ldaa    #acia_rx
        staa    acia_c
        clr     pia_cb          ; CRB bit 2 clear: the direction register
        ldaa    #$ff
        staa    pia_b           ; port B: all outputs
        ldaa    #4
        staa    pia_cb          ; the data register again
        clr     pia_b
        clr     head
        clr     tail
        ldx     #0
        stx     ticks
        bsr     selftest        ; out of range: assembled as jsr
        cli
        print   hello
        jmp     loop            ; in range: assembled as bra

; the texts, in their own segment
        data
        org     $f000
hello   db      "\r\nas02 kernel\r\n",0
prompt  fcc     "> "
        fcb     0
swimsg  db      "\aSWI\r\n",0
        code

; getc: the next character of the ring buffer in A; waits for one
getc    ldaa    tail
        cmpa    head
        beq     getc
        adda    #rxbuf          ; rxbuf is in page zero: no carry
        staa    scratch+1
        clr     scratch
        ldx     scratch
        ldaa    0,x
        ldab    tail
        incb
        andb    #bufmask
        stab    tail
        rts

; putc: A to the ACIA
putc    pshb
pc1     ldab    acia_c
        bitb    #tdre
        beq     pc1
        staa    acia_d
        pulb
        rts

; puts: the zero-ended string at X
puts    ldaa    0,x
        beq     ps1
        jsr     putc            ; in range, backward: bsr
        inx
        bra     puts
ps1     rts

; the command loop: read a line, show its length, echo it
loop    print   prompt
        jsr     getline         ; in range: bsr
        ldaa    lcount          ; page zero, defined further down: direct
        staa    pia_b
        led     $80
        led
        movw    lptr,last       ; both in page zero, defined further down
        print   line
        bra     loop

; getline: characters from the ring buffer into line, up to a CR; echoes them
getline clr     lcount
        ldx     #line
        stx     lptr
gl1     jsr     getc            ; in range: bsr
        cmpa    #13
        beq     gl2
        ldx     lptr
        staa    0,x
        inx
        stx     lptr
        inc     lcount
        jsr     putc            ; in range: bsr
        ldab    lcount
        cmpb    #linelen-1
        bhs     gl2
        jmp     gl1             ; in range, backward: bra
gl2     ldx     lptr
        clr     0,x
        rts

; irq: the ACIA's receive interrupt puts the character into the ring buffer
irq     ldaa    acia_c
        bita    #rdrf
        beq     irq1
        ldaa    head
        adda    #rxbuf
        staa    iscr+1
        clr     iscr
        ldx     iscr
        ldab    acia_d
        stab    0,x
        inca
        suba    #rxbuf
        anda    #bufmask
        staa    head
irq1    ldx     ticks
        inx
        stx     ticks
nmi     rti

; room for patches, kept zero
patch   ds      160

; selftest: walk a one across the LEDs
selftest ldaa   #1
st1     staa    pia_b
        delay   200
        asla
        bne     st1
        delay
        clr     pia_b
        rts

; swihdl: a breakpoint: say so, start the loop again
swihdl  ldx     #swimsg
        bsr     puts            ; out of range, backward: jsr
        lds     #ramtop
        bra     loop            ; out of range, backward: jmp

; more page-zero variables, after their first use: still direct
        bss
lptr    ds      2
last    ds      2
lcount  ds      1
line    ds      linelen

        code
scratch equ     $f0
iscr    equ     $f2

        org     $fff8
        dw      irq,swihdl,nmi,reset
        end     reset
