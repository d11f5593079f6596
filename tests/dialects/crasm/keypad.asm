; keypad.asm: MC6821 PIA driver for a 4x4 keypad and a 4-digit seven-segment
; display, refreshed from a timer interrupt (crasm dialect). It uses classic
; Motorola names (FCB, FDB, RMB, FCC) made with crasm's keyword aliases, a
; DUMMY section that lays out the PIA registers, and page-zero variables
; that are declared after their first use.

         cpu 6800
         list off
fcb      = db              ; classic Motorola spellings
fdb      = dw
rmb      = ds
fcc      equ asc
         list on
         clist off

; ---- options -----------------------------------------------------------------
DIGITS   = 4
COMMONANODE = 0            ; 1: segments are active low
DEBOUNCE = 3               ; scans a key must stay down
TICKHZ   = 200
CLOCKHZ  = 1000000

         if DIGITS<>4
         fail only four digits are wired
         endc
         if TICKHZ>=1000
         fail tick too fast
         endc

; ---- MC6821 PIA register layout (no code) --------------------------------
         dummy
         * = $8004
PIADRA   rmb 1             ; port A data / direction: segment lines
PIACRA   rmb 1             ; control A
PIADRB   rmb 1             ; port B data / direction: digit and row lines
PIACRB   rmb 1             ; control B
TIMER    = $8010           ; a free-running tick source: write clears it

CR_DDR   = 0               ; control: bit 2 clear selects the direction register
CR_DATA  = 1<<2            ; control: bit 2 set selects the data register
CR_IRQ1  = %1              ; control: CA1/CB1 interrupt enable

; ---- macros ---------------------------------------------------------------
; SETPORT ctrl,data,direction: program one side of the PIA
SETPORT  macro
         ldaa #CR_DDR
         staa \1
         ldaa #\3
         staa \2
         ldaa #CR_DATA|CR_IRQ1
         staa \1
         endm

; SEGOUT: drive the segment lines with A, honouring the display polarity
SEGOUT   macro
         if COMMONANODE
         coma
         endc
         staa PIADRA
         endm

; CLRMEM addr,count: clear count bytes from addr (count 1..255)
CLRMEM   macro
         ldx #\1
         ldab #\2
.clr     clr 0,x
         inx
         decb
         bne .clr
         endm

; ---- reset ------------------------------------------------------------------
         code
         * = $F000
START    lds #$00FF
         SETPORT PIACRA,PIADRA,$FF        ; all segment lines are outputs
         SETPORT PIACRB,PIADRB,%11110000  ; digits out, rows in
         CLRMEM DISPBUF,DIGITS
         clr KEYDOWN       ; forward: extended form
         ldaa #$FF         ; no key yet
         staa KEYCODE
         ldaa #DEBOUNCE
         staa KEYCNT
         cli

IDLE     ldaa KEYCODE      ; a new key?
         bmi IDLE
         jsr SHOWKEY
         ldaa #$FF
         staa KEYCODE
         bra IDLE

; ---- SHOWKEY: scroll the key's digit into the display buffer -----------------
         code
SHOWKEY  anda #$0F
         tab
         ldx #SEGTAB
.find    tstb
         beq .got
         inx
         decb
         bra .find
.got     ldaa 0,x
         ldab DISPBUF+1    ; shift the buffer left by one digit
         stab DISPBUF
         ldab DISPBUF+2
         stab DISPBUF+1
         ldab DISPBUF+3
         stab DISPBUF+2
         staa DISPBUF+DIGITS-1
         rts

; ---- interrupt: refresh one digit, scan one keypad row ---------------------
         code
TICK     ldaa TIMER        ; acknowledge
         ldab CURDIG
         incb
         andb #DIGITS-1
         stab CURDIG
         clra
         SEGOUT            ; blank while switching digits
         ldx #DIGBIT
.1       tstb
         beq .2
         inx
         decb
         bra .1
.2       ldaa 0,x
         staa PIADRB       ; select digit and row
         ldab CURDIG
         ldx #DISPBUF
.3       tstb
         beq .4
         inx
         decb
         bra .3
.4       ldaa 0,x
         SEGOUT
         ldaa PIADRB       ; the row lines are bits 0..3
         anda #$0F
         cmpa #$0F
         beq .up
         dec KEYCNT        ; a key is down in this row
         bne .done
         ldab CURDIG       ; code = row * 4 + column
         aslb
         aslb
.col     lsra              ; the first clear bit is the column
         bcc .save
         incb
         bra .col
.save    stab KEYCODE
         ldaa #DEBOUNCE
         staa KEYCNT
.done    rti
.up      ldaa #DEBOUNCE
         staa KEYCNT
         rti

DUMMYIRQ rti

; ---- tables -------------------------------------------------------------------
SEGTAB   fcb $3F,$06,$5B,$4F,$66,$6D,$7D,$07   ; 0-7
         fcb $7F,$6F,$77,$7C,$39,$5E,$79,$71   ; 8-F
DIGBIT   fcb %00010000,%00100000,%01000000,%10000000
RELOAD   fdb CLOCKHZ/TICKHZ                   ; timer reload value
NAME     fcc "KEYPAD 1.0"
         fcb 0
SPARE    rmb 4,$FF
TABEND   = *

; ---- page-zero variables, declared after their first use ----------------
         dummy
         * = $0080
DISPBUF  rmb DIGITS        ; segment patterns, leftmost digit first
CURDIG   rmb 1
KEYCNT   rmb 1
KEYDOWN  rmb 1
KEYCODE  rmb 1             ; $FF: no key

         code
         * = $F3F0
         ldaa KEYCODE      ; after the definition, still extended (see above)
         ldaa CURDIG+DISPBUF-DISPBUF
         rts

         * = $FFF8
         fdb TICK          ; IRQ
         fdb DUMMYIRQ      ; SWI
         fdb DUMMYIRQ      ; NMI
         fdb START         ; reset
