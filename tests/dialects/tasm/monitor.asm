; TASM 3.2, 6800 table (tasm -68 -g1): a small serial monitor for an MC6800
; board with a 6850 ACIA. Commands: D addr (dump 16 bytes), G addr (go),
; C addr (sum of 256 bytes). Expected bytes: monitor.expected.s19.

#include "board.inc"

; getc echoes what it reads; commands may be typed in lower case
#define ECHO
#define FOLD

; page-zero variables, defined before any use so that every reference to
; them is direct (TASM warns about forward references to page zero)
        .org    RAMVARS
ptr     .block  2               ; address being dumped
count   .block  1               ; bytes left on the line
hexval: .block  2               ; value read by gethex
sum     .block  1
linebuf .block  LINELEN

        .org    ROM
        .module main
reset   lds     #STACK
        ldaa    #ACIA_RST
        staa    ACIA_CTL
        ldaa    #ACIA_MODE
        staa    ACIA_CTL
        ldx     #banner
        jsr     puts
prompt: jsr     crlf
        ldaa    #'>'
        jsr     putc
        jsr     getc
#ifdef FOLD
        cmpa    #'a'
        blo     _look0
        suba    #'a'-'A'
#endif
_look0  ldx     #cmdtab
_look   tst     0,x             ; end of the table?
        beq     _bad
        cmpa    0,x
        beq     _found
        inx
        inx
        inx
        bra     _look
_found  ldx     1,x             ; the handler's address (high byte first)
        jmp     0,x
_bad    ldaa    #'?'
        jsr     putc
        bra     prompt

        .module dump
dump    jsr     gethex
        ldx     hexval
        stx     ptr
        ldaa    #16
        staa    count
        jsr     crlf
        ldaa    ptr
        jsr     puthex
        ldaa    ptr+1
        jsr     puthex
_next   ldaa    #' '
        jsr     putc
        ldx     ptr
        ldaa    0,x
        jsr     puthex
        ldx     ptr
        inx
        stx     ptr
        dec     count           ; DEC has no direct form: extended
        bne     _next
        jmp     prompt

        .module go
go      jsr     gethex
        ldx     hexval
        jsr     0,x
        jmp     prompt

#if VERSION >= 2
        .module csum
csum    jsr     gethex
        ldx     hexval
        clra
        clrb                    ; 256 bytes: B counts down from zero
_add    adda    0,x
        inx
        decb
        bne     _add
        staa    sum
        jsr     crlf
        ldaa    sum
        jsr     puthex
        jmp     prompt
#endif

        .module gethex
; gethex: hexadecimal digits into hexval, up to the first other character
gethex  clr     hexval
        clr     hexval+1
_digit  jsr     getc
        cmpa    #'0'
        blo     _done
        cmpa    #'9'
        bls     _num
        anda    #~$20&$FF       ; fold to upper case
        cmpa    #'A'
        blo     _done
        cmpa    #'F'
        bhi     _done
        suba    #7
_num    suba    #'0'
        ldab    #4
_shift  lsl     hexval+1
        rol     hexval
        decb
        bne     _shift
        oraa    hexval+1
        staa    hexval+1
        bra     _digit
_done   rts

        .module puthex
; puthex: A as two hexadecimal digits
puthex  psha
        lsra
        lsra
        lsra
        lsra
        bsr     _nib
        pula
        anda    #$0F
_nib    adda    #'0'
        cmpa    #'9'
        bls     _out
        adda    #'A'-'9'-1
_out    jmp     putc

        .module io
putc    pshb
_wait   ldab    ACIA_CTL
        bitb    #TDRE
        beq     _wait
        staa    ACIA_DAT
        pulb
        rts

getc    ldaa    ACIA_CTL
        bita    #RDRF
        beq     getc
        ldaa    ACIA_DAT
        anda    #$7F
#ifdef ECHO
        bsr     putc
#endif
        rts

puts    ldaa    0,x
        beq     _end
        bsr     putc
        inx
        bra     puts
_end    rts

crlf    ldaa    #CR
        bsr     putc
        ldaa    #LF
        bra     putc

        .module irq
nmi
irq     rti
swihdl  ldx     #_msg           ; a breakpoint: say so, back to the prompt
        jsr     puts
        lds     #STACK
        jmp     prompt
_msg    .text   "\r\n*SWI*"
        .byte   0

#ifndef QUIET
banner  .text   "\r\nMC6800 monitor V"
        .byte   '0'+VERSION, 0
#else
banner  .byte   0
#endif

; command letters and handlers; ldx reads the words high byte first
        .msfirst
cmdtab  .byte   'D'
        .word   dump
        .byte   'G'
        .dw     go
#if VERSION >= 2
        .byte   'C'
        .word   csum
#endif
        .byte   0
        .lsfirst

; read by the PC-side loader, which wants the low byte first (the default)
info    .word   ROM, progend-ROM, VERSION
        .chk    info
progend .equ    $

        .org    VECTORS
        .msfirst
        .word   irq, swihdl, nmi, reset
        .end    reset
