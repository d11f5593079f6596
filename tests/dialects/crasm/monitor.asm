; monitor.asm: a small MC6800 serial monitor for a board with an MC6850 ACIA
; (crasm dialect). Commands: D addr (dump 16 bytes), M addr (modify bytes),
; G addr (go), ? (help). Page-zero variables live in a DUMMY section.

         cpu 6800
         nam Mini monitor for the MC6800
         include acia.inc

; ---- build options ----------------------------------------------------
ECHO     = 1               ; echo the characters typed
DIVIDE   = 16              ; ACIA clock divider: 1, 16 or 64
ROM      = $E000           ; where the monitor lives
RAMTOP   = $7FFF
STACK    = RAMTOP-$7F      ; the stack grows down from $7F80

         if DIVIDE==64
CR_DIV   = %10
         else
         if DIVIDE==16
CR_DIV   = %01
         else
CR_DIV   = %00
         endc
         endc
ACIAMODE = CR_W8N1|CR_DIV  ; word select and divider bits

CR       = $0D
LF       = 10
BS       = 8
DEL      = 177Q
LINELEN  = 32

; ---- page-zero variables -----------------------------------------------
         dummy
         * = $0000
PTR      ds 2              ; current address
VAL      ds 2              ; number being parsed
COUNT    ds 1              ; loop counter
NDIG     ds 1              ; digits seen by GETHEX
LINE     ds LINELEN        ; input line
LINEEND  = *
LPTR     ds 2              ; read pointer into LINE

; ---- code ---------------------------------------------------------------
         code
         * = ROM
RESET    lds #STACK
         ldaa #CR_RESET
         staa ACIACR
         ldaa #ACIAMODE
         staa ACIACR
         clr LASTCMD       ; declared at the end: extended form
         ldx #BANNER
         jsr PUTS

MAIN     ldx #PROMPT
         jsr PUTS
         jsr GETLINE
         jsr SKIPBL
         beq MAIN          ; empty line
         staa LASTCMD
         ldx #CMDTAB
.1       tst 0,x           ; end of the table?
         beq .bad
         cmpa 0,x
         beq .2
         inx
         inx
         inx
         bra .1
.2       ldx 1,x           ; handler address
         jsr 0,x
         bra MAIN
.bad     ldx #WHAT
         jsr PUTS
         bra MAIN

         code
; D addr: dump 16 bytes as hex and as text
DUMP     jsr GETHEX
         bcs .err
         ldx VAL
         stx PTR
         jsr PUTADDR
         ldaa #16
         staa COUNT
         ldx PTR
.1       ldaa 0,x
         jsr PUTBYTE
         ldaa #' '
         jsr PUTC
         inx
         dec COUNT
         bne .1
         ldaa #16
         staa COUNT
         ldx PTR
.2       ldaa ,x
         cmpa #' '
         bcs .dot
         cmpa #'~'+1
         bcs .show
.dot     ldaa #'.'
.show    jsr PUTC
         inx
         dec COUNT
         bne .2
         stx PTR
         jmp PUTCRLF
.err     ldx #WHAT
         jmp PUTS

         code
; M addr: show a byte, read a new value, go on until an empty line
MODIFY   jsr GETHEX
         bcs .done
         ldx VAL
         stx PTR
.next    jsr PUTADDR
         ldx PTR
         ldaa 0,x
         jsr PUTBYTE
         ldaa #'-'
         jsr PUTC
         jsr GETLINE
         jsr GETHEX
         bcs .done
         ldaa VAL+1
         ldx PTR
         staa 0,x
         inx
         stx PTR
         bra .next
.done    rts

         code
; G addr: jump to the address
GO       jsr GETHEX
         bcs .bad
         ldx VAL
         jmp 0,x
.bad     rts

; ?: print the help text
HELP     ldx #HELPMSG
         jmp PUTS

; ---- line input ---------------------------------------------------------
         code
GETLINE  ldx #LINE
         stx LPTR
.1       jsr GETC
         cmpa #CR
         beq .end
         cmpa #BS
         beq .rub
         cmpa #DEL
         beq .rub
         cpx #LINEEND-1
         beq .1            ; line full: ignore the character
         staa 0,x
         inx
         if ECHO
         jsr PUTC
         endc
         bra .1
.rub     cpx #LINE
         beq .1
         dex
         if ECHO
         ldaa #BS
         jsr PUTC
         endc
         bra .1
.end     clr 0,x           ; terminate the line
         jmp PUTCRLF

         code
; SKIPBL: first non-blank character of the line in A, Z set at the end
SKIPBL   ldx LPTR
.1       ldaa 0,x
         beq .out
         inx
         cmpa #' '
         beq .1
         stx LPTR
         tsta
.out     rts

; GETHEX: read up to four hex digits into VAL; C set when there are none
         code
GETHEX   clr VAL
         clr VAL+1
         clr NDIG
         ldx LPTR
.skip    ldaa 0,x
         cmpa #' '
         bne .dig
         inx
         bra .skip
.dig     ldaa 0,x
         suba #'0'
         bcs .end
         cmpa #9
         bls .add
         anda #~$20&$FF    ; upper case ('a'-'0' becomes 'A'-'0')
         suba #'A'-'0'-10
         cmpa #$0A
         bcs .end
         cmpa #$0F
         bhi .end
.add     ldab #4
.shl     asl VAL+1
         rol VAL
         decb
         bne .shl
         oraa VAL+1
         staa VAL+1
         inc NDIG
         inx
         bra .dig
.end     stx LPTR
         ldaa NDIG
         suba #1           ; C set if no digit
         rts

; ---- output -------------------------------------------------------------
         code
PUTADDR  ldaa PTR
         bsr PUTBYTE
         ldaa PTR+1
         bsr PUTBYTE
         ldaa #':'
         bra PUTC

PUTBYTE  psha
         lsra
         lsra
         lsra
         lsra
         bsr PUTNIB
         pula
PUTNIB   anda #$0F
         adda #'0'
         cmpa #'9'
         bls PUTC
         adda #'A'-'9'-1
PUTC     WAITSR SR_TDRE
         staa ACIADR
         rts

GETC     WAITSR SR_RDRF
         ldaa ACIADR
         anda #$7F
         rts

PUTCRLF  ldaa #CR
         bsr PUTC
         ldaa #LF
         bra PUTC

PUTS     ldaa 0,x
         beq .1
         bsr PUTC
         inx
         bra PUTS
.1       rts

IRQSVC   rti
NMISVC   rti
SWISVC   rti

; ---- tables and texts ---------------------------------------------------
CMDTAB   db 'D'
         dw DUMP
         db 'M'
         dw MODIFY
         db 'G'
         dw GO
         db "?"
         dw HELP
         db 0

BANNER   asc "\r\nMC6800 mini monitor\r\n\0"
PROMPT   asc "> \0"
WHAT     asc "What?\r\n\0"
HELPMSG  asc "D addr  dump\r\nM addr  modify\r\nG addr  go\r\n\0"

; ---- scratch variables declared after their first use -----------------
         dummy
         * = LINEEND+2
LASTCMD  ds 1              ; last command letter

         code
         * = $FFF8
         dw IRQSVC, SWISVC
         dw NMISVC, RESET
