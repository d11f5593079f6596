; TASM 3.2, 6800 table (tasm -68 -g1): character-class and message tables with
; their lookup routines, for a 6800 terminal program. It leans on TASM's own
; rules: expressions strictly left to right, .word low byte first unless
; .msfirst, .text escapes, .fill, .block, .chk, *= and $=, .set.
; Expected bytes: tables.expected.s19.

#define FULLTAB

COLS      = 40
ROWS      .equ    12
SCREEN    .equ    $0100
PAGE0     .equ    $20             ; a scratch word in page zero
; no precedence in TASM: each of these is worked from left to right
LASTROW   .equ    ROWS-1*COLS     ; (12-1)*40 = 440 = $01B8
SCRSIZE   .equ    ROWS*COLS       ; 480 = $01E0
ENDSCR    .equ    SCREEN+(ROWS*COLS) ; $0100+480 = $02E0
MASK      .equ    $F0>>4|$80      ; ($F0>>4)|$80 = $8F
HALF      .equ    COLS/2+1        ; 21
; character classes
C_CTL     .equ    1
C_SP      .equ    2
C_PUN     .equ    4
C_DIG     .equ    8
C_UPP     .equ    16
C_LOW     .equ    32
C_HEX     .equ    64

; message numbers: one .set label counting up
msgno     .equ    0
M_OK      .equ    msgno
msgno     .set    msgno+1
M_ERR     .equ    msgno
msgno     .set    msgno+1
M_FULL    .equ    msgno
msgno     .set    msgno+1
NMSGS     .equ    msgno           ; 3

          *=$2000
          .module lookup
; classify: A = a character; returns B = its class bits (none above $7F)
classify: clrb
          tsta
          bmi     _out            ; not ASCII
          ldx     #ctype
          stx     PAGE0
          adda    PAGE0+1
          staa    PAGE0+1
          bcc     _nc
          inc     PAGE0           ; INC has no direct form: extended
_nc       ldx     PAGE0
          ldab    0,x
_out      rts

; ishex: carry set when A is a hexadecimal digit
ishex     bsr     classify
          clc
          bitb    #C_HEX
          beq     _no
          sec
_no       rts

          .module msg
; message: A = a message number (M_OK ...); returns X = its text
message:  cmpa    #NMSGS
          bhs     _bad
          ldx     #msgtab
_skip     tsta
          beq     _got
          inx
          inx
          deca
          bra     _skip
_got      ldx     0,x
          rts
_bad      ldx     #msg_err
          rts

          .module misc
; values that fit in 8 bits take the direct form where the instruction has
; one; the others are extended
misc      ldaa    $00FF
          ldaa    $0100
          ldab    PAGE0
          jmp     _tail           ; forward, above $FF
_tail     tst     $0012
          lsl     $12
          lsla
          lslb
          lsr     PAGE0
          neg     PAGE0
          ror     PAGE0+1
          com     PAGE0
          asr     PAGE0
          bhs     _tail
          blo     _tail
          ldx     #LASTROW
          cpx     #ENDSCR
          ldaa    #MASK
          ldab    #HALF
          ldaa    #NMSGS
          staa    SCREEN+COLS-1
          ldaa    #1+2*3
          stab    COLS*2,x
          LDAA    #M_FULL         ; the operation field is read in any case
          Staa    PAGE0
_self     bra     $
          bra     *
          jmp     $0012           ; JMP has no direct form

          .org    $+8             ; eight bytes left unassigned
          .module data
; the class of each ASCII character
ctype     .fill   32,C_CTL        ; $00-$1F
          .byte   C_SP            ; $20
          .fill   15,C_PUN        ; $21-$2F
          .fill   10,C_DIG|C_HEX  ; $30-$39
          .fill   7,C_PUN         ; $3A-$40
          .fill   6,C_UPP|C_HEX   ; $41-$46
          .fill   20,C_UPP        ; $47-$5A
          .fill   6,C_PUN         ; $5B-$60
#ifdef FULLTAB
          .fill   6,C_LOW|C_HEX   ; $61-$66
          .fill   20,C_LOW        ; $67-$7A
#else
          .fill   26,C_PUN
#endif
          .fill   4,C_PUN         ; $7B-$7E
          .db     C_CTL           ; $7F
          .chk    ctype

; message texts, and their addresses high byte first for ldx
msg_ok    .text   "Ready\r\n"
          .byte   0
msg_err   .text   "Bad key: type \"Y\"\tor \"N\"\r\n"
          .byte   0
msg_full  .text   "Log C:\\TERM.LOG full\n"
          .byte   0
          .msfirst
msgtab    .word   msg_ok, msg_err
          .dw     msg_full
          .lsfirst

; the header of a record sent to a PC: Intel byte order, the default
header    .word   $1234, SCRSIZE
          .dw     ctype, NMSGS
          .byte   "TERM", 0
          .chk    header
          .fill   3               ; three $FF bytes
          .fill   2,0

gap       .block  4               ; four bytes left unassigned
after     .byte   $EE

; the same numbers in each notation TASM reads
numbers   .byte   $7F, 7Fh, 0A5h, @17, 17o, %0101, 0101b, 'c', 99
          .word   $1234, 1234h

; worked left to right, each one
exprs     .byte   1+2*3           ; 9
          .byte   2*3+1           ; 7
          .byte   1+(2*3)         ; 7
          .byte   20-4/2          ; 8
          .byte   100%7           ; 2
          .byte   1<<4+1          ; 17
          .byte   $FF^$0F&$3C     ; ($FF^$0F)&$3C = $30
          .byte   3|4&1           ; 1
          .byte   3>2+1           ; (3>2)+1 = 2
          .byte   5==2+3          ; (5==2)+3 = 3
          .byte   10-2-3          ; 5
          .byte   7!=7, 4<5, 6<=5, 5>=5, 5>6
          .byte   (2+3)*(4+5)     ; 45
          .byte   ~0&$FF, -1&$FF
          .byte   SCREEN>>8, ENDSCR&$FF, LASTROW/COLS

          $=$2400
; the location counter, as $ and as *
here      .equ    $
          .dw     $
          .dw     *+2
          .word   here+8
#if NMSGS > 2
#ifdef FULLTAB
          .byte   NMSGS
#else
          .byte   0
#endif
#else
          .byte   $FF
#endif
          .end    classify
