; as02 1.08 (Kingswood, 6800): a multiplexed four-digit seven-segment display
; on a 6821 PIA (segments on port A, digit strobes on port B), refreshed one
; digit per timer interrupt; show puts a 16-bit value on it in hexadecimal.
; Expected bytes: display.expected.s19.

; the PIA
piada   = $8004
piacra  = $8005
piadb   = $8006
piacrb  = $8007
digits  equ     4
; segment bits: a..g on PA0..PA6, the decimal point on PA7
sa      equ     1<<0
sb      equ     1<<1
sc      equ     1<<2
sd      equ     1<<3
se      equ     1<<4
sf      equ     1<<5
sg      equ     1<<6
dp      equ     1<<7
allseg  equ     sa|sb|sc|sd|se|sf|sg
; C-like precedence: - binds tighter than <<, so this is 1<<3 = 8
strobe0 equ     1<<digits-1
base    set     10
base    set     16              ; this board shows hexadecimal

; font pat: one entry of the font, counted in nfont
nfont   set     0
font    macro
        fcb     \1
nfont   set     nfont+1
        endm

        bss
        org     $0080
disp    ds      digits          ; the pattern of each digit
cur     rmb     1               ; the digit being shown
value   ds      2

        code
        org     $c000
; init: both ports outputs, the display blank
init    clr     piacra          ; CRA bit 2 clear: the direction registers
        clr     piacrb
        ldaa    #$ff
        staa    piada
        staa    piadb
        ldaa    #%00000100
        staa    piacra
        ldaa    #%00000101      ; data register, interrupt on CB1
        staa    piacrb
        clr     cur
        ldx     #0
        stx     value
        jsr     show            ; in range: bsr
        rts

; show: the four hexadecimal digits of value into disp, left to right
show    ldx     #disp
        ldaa    value
        jsr     hexpair         ; in range: bsr
        ldaa    value+1
hexpair psha
        lsra
        lsra
        lsra
        lsra
        bsr     digit
        pula
        anda    #$0f
digit   stx     slot            ; page zero, defined further down: direct
        adda    #fonttab&$ff    ; fptr = fonttab + A
        staa    fptr+1
        ldaa    #fonttab>>8
        adca    #0
        staa    fptr
        ldx     fptr
        ldaa    0,x
        ldx     slot
        staa    0,x
        inx
        rts

; refresh: the timer interrupt (CB1): the next digit onto the ports
refresh ldaa    piadb           ; clears the interrupt flag
        clr     piada           ; blank while the strobe moves
        ldab    cur
        incb
        andb    #digits-1
        stab    cur
        addb    #disp           ; disp is in page zero
        stab    idx+1
        clr     idx
        ldx     idx
        ldaa    0,x
        psha
        ldab    cur
        ldaa    #strobe0
        tstb
        beq     rf2
rf1     lsra
        decb
        bne     rf1
rf2     staa    piadb
        pula
        staa    piada
        rti

; the font, 0 to f
fonttab equ     *
        font    sa|sb|sc|sd|se|sf       ; 0
        font    sb|sc                   ; 1
        font    %01011011               ; 2
        font    0b01001111              ; 3
        font    sb|sc|sf|sg             ; 4
        font    $6d                     ; 5
        font    allseg&~sb              ; 6
        font    sa|sb|sc                ; 7
        font    allseg                  ; 8
        font    allseg&~se              ; 9
        font    allseg&~sd              ; a
        font    allseg&~(sa|sb)         ; b
        font    sa|sd|se|sf             ; c
        font    0x5e                    ; d
        font    16#79                   ; e
        font    sa|se|sf|sg             ; f
        if      nfont < 16
        ds      16-nfont
        endif

; conditions that depend on the precedence
        if      3>2+1           ; 3>3: false
        fcb     $ee
        else
        fcb     $11
        endif
        if      6-2*3           ; 0: false
        fcb     $ee
        else
        fcb     $22
        endif
        if      base == 16 && digits >= 4 || base == 8
        fcb     $33
        else
        fcb     $ee
        endif
        if      !(digits-4)
        fcb     $44
        endif

; the same precedence in data
        data
        org     $d000
prec    fcb     2+3*4           ; 14
        fcb     (2+3)*4         ; 20
        fcb     20-4/2          ; 18
        fcb     1<<4+1          ; 1<<5 = 32
        fcb     $ff^$0f&$3c     ; $ff^($0f&$3c) = $f3
        fcb     3|4&1           ; 3|(4&1) = 3
        fcb     17%5            ; 2
        fcb     100/10/2        ; 5
        fcb     10-2-3          ; 5
        fcb     -2*-3           ; 6
        fcb     ~$0f&$ff        ; $f0
        fcb     -1&$ff          ; $ff
        fcb     strobe0,allseg,digits*2+1
; numbers in each notation as02 reads
nums    fcb     $ff,@17,%0101,0b0101,0x1f,16#ff,2#1000,'c',99
        fdb     $1234,16#abcd
        dw      fonttab,prec
; the location counter, as * and as $
here    dw      *
        dw      $+2
        fdb     here
        ds      3               ; in the data segment: three zero bytes
        db      "7seg",0

; more page-zero variables, after their first use: still direct
        bss
slot    ds      2
fptr    ds      2
idx     ds      2

        end     init
