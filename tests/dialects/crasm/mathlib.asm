; mathlib.asm: 16-bit arithmetic, decimal conversion and CRC-16 routines for
; the MC6800 with their tables (crasm dialect). The tables also hold every
; constant form crasm reads and the operator precedence cases that differ
; from C.

         cpu 6800
         output scode

; ---- page-zero work area --------------------------------------------------
         dummy
         * = $0040
ACC      ds 2              ; first operand / quotient
ARG      ds 2              ; second operand / divisor
RES      ds 4              ; 32-bit product
REM      ds 2              ; remainder
DIGITS   ds 6              ; decimal digits, zero terminated
CRC      ds 2
BUFPTR   ds 2
BUFLEN   ds 2
WORKEND  = *

         code
         * = $C000

; ---- macros ---------------------------------------------------------------
; LD16 dst,value: load a 16-bit constant into a page-zero word
LD16     macro
         ldaa #(\2)>>8
         ldab #(\2)&$FF
         staa \1
         stab \1+1
         endm

; ADD16 dst,src: dst = dst + src (page-zero words)
ADD16    macro
         ldaa \1+1
         adda \2+1
         staa \1+1
         ldaa \1
         adca \2
         staa \1
         endm

; INC16 var: increment a word in memory
INC16    macro
         inc \1+1
         bne .done
         inc \1
.done    equ *
         endm

; SHIFTL var[,count]: shift a word left, once when no count is given
SHIFTL   macro
         if \#<2
         asl \1+1
         rol \1
         exitm
         endc
         ldab #\2
.loop    asl \1+1
         rol \1
         decb
         bne .loop
         endm

; BITS n: the bytes 1<<n down to 1<<0 (recursive)
BITS     macro
         db 1<<(\1)
         if \1>0
         BITS \1-1
         endc
         endm

; ---- entry points (jump table) ------------------------------------------
ENTRY    jmp MUL16
         jmp DIV16
         jmp BIN2DEC
         jmp CRC16

; ---- MUL16: RES = ACC * ARG (unsigned) -------------------------------------
         code
MUL16    clr RES
         clr RES+1
         clr RES+2
         clr RES+3
         ldx #16
.loop    asl RES+3         ; RES = RES * 2
         rol RES+2
         rol RES+1
         rol RES
         asl ACC+1         ; next multiplier bit into C
         rol ACC
         bcc .next
         ldaa RES+3
         adda ARG+1
         staa RES+3
         ldaa RES+2
         adca ARG
         staa RES+2
         bcc .next
         INC16 RES
.next    dex
         bne .loop
         rts

; ---- DIV16: ACC = ACC / ARG, REM = ACC mod ARG -----------------------------
         code
DIV16    clr REM
         clr REM+1
         ldab #16
.loop    SHIFTL ACC
         rol REM+1
         rol REM
         ldaa REM+1
         suba ARG+1
         psha
         ldaa REM
         sbca ARG
         bcs .restore
         staa REM
         pula
         staa REM+1
         inc ACC+1         ; quotient bit 1
         bra .count
.restore pula
.count   decb
         bne .loop
         rts

; ---- BIN2DEC: ACC as five decimal digits in DIGITS --------------------------
         code
BIN2DEC  ldx #POW10
         stx BUFPTR
         ldx #DIGITS
.digit   ldab #'0'
.sub     stx BUFLEN        ; save the digit pointer
         ldx BUFPTR
         ldaa ACC+1
         suba 1,x
         psha
         ldaa ACC
         sbca 0,x
         bcs .next
         staa ACC
         pula
         staa ACC+1
         incb
         ldx BUFLEN
         bra .sub
.next    pula
         ldx BUFLEN
         stab 0,x
         inx
         stx BUFLEN
         ldx BUFPTR
         inx
         inx
         stx BUFPTR
         cpx #POW10END
         beq .end
         ldx BUFLEN
         bra .digit
.end     ldx BUFLEN
         clr 0,x           ; terminate the digits
         rts

; ---- CRC16: CCITT CRC of BUFLEN bytes at BUFPTR -------------------------
         code
POLY     = $1021
CRC16    LD16 CRC,$FFFF
         ldx BUFPTR
.byte    ldaa 0,x
         eora CRC
         staa CRC
         ldab #8
.bit     SHIFTL CRC
         bcc .nox
         ldaa CRC
         eora #POLY>>8
         staa CRC
         ldaa CRC+1
         eora #POLY&$FF
         staa CRC+1
.nox     decb
         bne .bit
         inx
         ldaa BUFLEN+1
         suba #1
         staa BUFLEN+1
         ldaa BUFLEN
         sbca #0
         staa BUFLEN
         oraa BUFLEN+1
         bne .byte
         rts

; ---- SUM16: add ARG to ACC five times (macro use with a label) ----------
         code
SUM16    ldab #5
.again   ADD16 ACC,ARG
         decb
         bne .again
         rts

; ---- tables -----------------------------------------------------------------
         align even
POW10    dw 10000,1000,100,10,1
POW10END = *
POW10LE  ddb 10000,1000,100,10,1   ; the same table, low byte first
BIGPOW   dl 100000,1000000,$7FFFFFFF
         align odd
BITTAB   BITS 7
         align even
NWORDS   db (POW10END-POW10)>>1     ; 5 words in POW10 (>> binds tighter than -)
WORKSIZE db WORKEND-ACC             ; page-zero bytes in use
SCRATCH  ds 8,$FF
PAD      ds 3

; every constant form: 255 or 'A' in all spellings
CONSTS   db $FF,0FFH,0ffh,0x0FF,377Q,11111111B,%11111111,0b11111111,255
         db 'A',"A",101Q,$41,65,41H,0x41
         db '\n','\r','\t','\0','\'','"','\\',"\"",'a',"'"
         dw 'AB',"AB",$4142
         dl 'ABCD'
         asc "tab\there\r\n\0"
         asc 'single-quoted "text"'

; precedence: crasm binds << >> | & ^ tighter than * and /, and / before *
PREC     db 7>>1+1         ; (7>>1)+1 = 4
         db 1+2<<3         ; 1+(2<<3) = 17
         db 1|2*4          ; (1|2)*4 = 12
         db 6&3+1          ; (6&3)+1 = 3
         db 2*3/4          ; 2*(3/4) = 0
         db 6&3^1          ; 6&(3^1) = 2
         db 3|5&2          ; 3|(5&2) = 3
         db 1<<4>>2        ; 1<<(4>>2) = 2
         db 2+3*4          ; 14
         db (2+3)*4-1      ; 19
         db 10-2-3         ; 5
         db -1+2           ; 1
         db ~$0F&$FF       ; $F0
         db 'a'-'A'+1      ; 33
         dw -1+$10000      ; $FFFF
         dw *-PREC         ; offset of this word
         dw **2-*          ; the address itself

PROGEND  = *
         if PROGEND>$CFFF
         fail mathlib does not fit below $D000
         endc
