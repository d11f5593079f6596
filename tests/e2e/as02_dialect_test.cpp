// as02 sources (Kingswood as02, the 6800 member of its "as" family) read with
// --syntax=as02. The dialect programs must give the bytes of their hand
// respelling for GNU as for the 68HC11 (NAME.expected.s19, which is rebuilt
// here from NAME.gas.s with the GNU tools when they are installed, so that it
// stays the peer's output), and each small case the bytes worked out by hand
// from the opcode table under as02's rules (C-like precedence, segments,
// page-zero forward references direct, a jump and a branch each taking the
// shorter form that reaches), or an error.
#include <gtest/gtest.h>

#include <string>

#include "support/dialect_checks.h"

namespace mc6800::test {
namespace {

class As02Program : public ::testing::TestWithParam<std::string> {};

TEST_P(As02Program, GivesTheExpectedBytes) {
  CheckDialectProgram("as02", GetParam());
}

TEST_P(As02Program, ExpectationIsThePeersOutput) {
  CheckExpectationIsThePeers("as02", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Programs, As02Program, ::testing::ValuesIn(DialectPrograms("as02")),
                         [](const auto& test) { return test.param; });

// The small cases: each source is assembled as a whole file after the line
// "        org     $1000" (see Expectation for what `expected` holds).
// The cases of as02's rules; [U] where the rule applied is uncertain.
const DialectCase kCases[] = {
    {"imm8", "immediate",
     "        ldaa    #$12\n"
     "        ldx     #$1234\n",
     "1000: 86 12 CE 12 34"},
    {"direct_by_value",
     "a page-zero operand takes the direct form, one above $ff the extended form",
     "        ldaa    $12\n"
     "        ldab    $ff\n"
     "        stx     $80\n"
     "        ldaa    $100\n"
     "        staa    $1234\n",
     "1000: 96 12 D6 FF DF 80 B6 01 00 B7 12 34"},
    {"indexed", "offset,x",
     "        staa    5,x\n"
     "        ldx     0,x\n",
     "1000: A7 05 EE 00"},
    // The 6800 has no direct form for them; $0040 is out of branch range of $1000, so jmp stays.
    {"no_direct_form",
     "CLR INC TST and the other memory-only instructions are extended in page zero",
     "        clr     $40\n"
     "        inc     $40\n"
     "        tst     $40\n"
     "        jmp     $0040\n",
     "1000: 7F 00 40 7C 00 40 7D 00 40 7E 00 40"},
    {"forward_zp_equ", "a page-zero forward reference is direct",
     "        ldaa    zp\n"
     "zp      equ     $40\n",
     "1000: 96 40"},
    {"forward_zp_bss", "a forward reference to a bss label in page zero is direct",
     "        ldaa    v\n"
     "        stx     w\n"
     "        bss\n"
     "        org     $80\n"
     "v       ds      1\n"
     "w       ds      2\n",
     "1000: 96 80 DF 81"},
    {"forward_zp_moves", "the direct form is two bytes, so what follows moves",
     "        ldaa    zp\n"
     "here    dw      here\n"
     "zp      equ     $40\n",
     "1000: 96 40 10 02"},
    {"forward_zp_no_direct", "a forward page-zero operand of INC is still extended",
     "        inc     zp\n"
     "zp      equ     $40\n",
     "1000: 7C 00 40"},
    {"forward_above_ff", "a forward reference above page zero is extended",
     "        ldaa    tab\n"
     "tab     fcb     1\n",
     "1000: B6 10 03 01"},
    {"jmp_near_forward", "jmp to a target in branch range becomes bra",
     "        jmp     next\n"
     "        nop\n"
     "next    nop\n",
     "1000: 20 01 01 01"},
    {"jmp_near_backward", "the same backwards",
     "back    nop\n"
     "        jmp     back\n",
     "1000: 01 20 FD"},
    {"jsr_near", "jsr to a near target becomes bsr",
     "        jsr     sub\n"
     "sub     rts\n",
     "1000: 8D 00 39"},
    {"jmp_shrink_moves_code", "the shorter jmp moves everything after it",
     "        jmp     l1\n"
     "l1      ldx     #l1\n",
     "1000: 20 00 CE 10 02"},
    // Out of range with bra (2 bytes) and with jmp (3 bytes) alike.
    {"bra_far_forward", "bra out of range becomes jmp extended",
     "        bra     far\n"
     "        ds      200\n"
     "far     nop\n",
     "1000: 7E 10 CB 00*200 01"},
    {"bra_far_backward", "the same backwards",
     "far     nop\n"
     "        ds      200\n"
     "        bra     far\n",
     "1000: 01 00*200 7E 10 00"},
    {"bsr_far", "bsr out of range becomes jsr extended",
     "        bsr     far\n"
     "        ds      200\n"
     "far     rts\n",
     "1000: BD 10 CB 00*200 39"},
    {"jmp_far_stays", "jmp/jsr to a far target stay extended",
     "        jmp     $2000\n"
     "        jsr     $2000\n",
     "1000: 7E 20 00 BD 20 00"},
    {"jmp_indexed_stays", "indexed jmp/jsr are not changed",
     "        jmp     0,x\n"
     "        jsr     2,x\n",
     "1000: 6E 00 AD 02"},
    {"precedence_mul_add", "* over +",
     "        fcb     2+3*4\n"
     "        fcb     (2+3)*4\n",
     "1000: 0E 14"},
    // 1<<(4+1), $80>>(2-1).
    {"precedence_shift", "+ - over << >>",
     "        fcb     1<<4+1\n"
     "        fcb     $80>>2-1\n",
     "1000: 20 40"},
    // $ff^($0f&$3c), 3|(4&1), 8|((6&3)^5).
    {"precedence_bitwise", "& over ^ over |",
     "        fcb     $ff^$0f&$3c\n"
     "        fcb     3|4&1\n"
     "        fcb     8|6&3^5\n",
     "1000: F3 03 0F"},
    {"left_associative", "operators of one level from left to right",
     "        fcb     20-4/2\n"
     "        fcb     100/10/2\n"
     "        fcb     10-2-3\n"
     "        fcb     1<<2<<1\n"
     "        fcb     17%5\n",
     "1000: 12 05 05 08 02"},
    {"unary", "+ - ~ bind tightest",
     "        fcb     -2*-3\n"
     "        fcb     ~$0f&$ff\n"
     "        fcb     -1&$ff\n"
     "        fcb     +5\n",
     "1000: 06 F0 FF 05"},
    // [U] The value of true is not documented; 1 as in C is assumed.
    {"relation_values", "relations and logical operators give 1 for true",
     "        fcb     3>2,2>3,2<=2,1==1,1!=1,1=1\n"
     "        fcb     !0,!7,1&&0||1\n",
     "1000: 01 00 01 01 00 01 01 00 01"},
    // 3>(2+1) false; 6-(2*3) zero; (1 && 0) || 1.
    {"if_precedence", "conditions follow the precedence",
     "        if      3>2+1\n"
     "        fcb     1\n"
     "        else\n"
     "        fcb     2\n"
     "        endif\n"
     "        if      6-2*3\n"
     "        fcb     3\n"
     "        else\n"
     "        fcb     4\n"
     "        endif\n"
     "        if      1<2 && 2<1 || !(4-4)\n"
     "        fcb     5\n"
     "        endif\n",
     "1000: 02 04 05"},
    {"numbers", "each notation",
     "        fcb     $ff,@17,%0101,0b0101,0x1f,16#ff,2#1000,'c',99\n"
     "        fcb     8#17,10#99,16#1F\n",
     "1000: FF 0F 05 05 1F FF 08 63 63 0F 63 1F"},
    // [U] Words are in the CPU's byte order; high byte first is expected for as02, not verified.
    {"words", "dw, fdb and fcw high byte first",
     "        dw      $1234\n"
     "        fdb     $1234,$abcd\n"
     "        fcw     $0102\n",
     "1000: 12 34 12 34 AB CD 01 02"},
    {"db_strings", "db with strings, escapes and numbers",
     R"(        db      "AB",0)"
     "\n"
     R"(        db      "\r\n")"
     "\n",
     "1000: 41 42 00 0D 0A"},
    // [U] \a is in the as65 manual's example; its value 7 is C's.
    {"db_bell", "the escape of the bell is 7",
     R"(        db      "\aE")"
     "\n",
     "1000: 07 45"},
    {"fcc_fcb", "fcc a string, fcb expressions",
     R"(        fcc     "hi")"
     "\n"
     "        fcb     'h',1+1\n",
     "1000: 68 69 68 02"},
    {"ds_in_code", "ds and rmb write zero bytes outside bss",
     "        ds      3\n"
     "        rmb     2\n"
     "        fcb     1\n",
     "1000: 00 00 00 00 00 01"},
    {"bss_writes_nothing", "bss only moves its counter",
     "        bss\n"
     "        org     $80\n"
     "b1      ds      4\n"
     "b2      rmb     1\n"
     "        code\n"
     "        ldx     #b1\n"
     "        ldaa    #b2\n",
     "1000: CE 00 80 86 84"},
    {"segment_counters", "each segment keeps its own location counter",
     "        fcb     1\n"
     "        data\n"
     "        org     $2000\n"
     "        fcb     2\n"
     "        code\n"
     "        fcb     3\n"
     "        data\n"
     "        fcb     4\n",
     "1000: 01 03\n2000: 02 04"},
    // [U] The as65 manual: the origin is 0 when none is given; read here as per segment.
    {"segment_default_origin", "a segment with no org starts at 0",
     "        data\n"
     "        fcb     5\n",
     "0000: 05"},
    {"location_counter", "* and $",
     "        dw      *\n"
     "        dw      $+2\n",
     "1000: 10 00 10 04"},
    {"star_star", "5** is five times the location counter", "        fdb     5**\n", "1000: 50 00"},
    {"set_equals", "set and = define and redefine",
     "n       set     1\n"
     "n       set     n+1\n"
     "        fcb     n\n"
     "m       =       3\n"
     "m       =       m*2\n"
     "        fcb     m\n",
     "1000: 02 06"},
    {"equ_forward", "equ may be used before it is defined",
     "        fcb     k\n"
     "k       equ     7\n",
     "1000: 07"},
    // [U] equ's label may not exist yet; set and = are the redefining forms.
    {"equ_twice_error", "equ on a label that exists",
     "k       equ     1\n"
     "k       equ     2\n",
     "error"},
    {"macro_args", "the first and second operands replace their markers",
     "st2     macro\n"
     R"(        ldaa    #\1)"
     "\n"
     R"(        staa    \2)"
     "\n"
     "        endm\n"
     "        st2     1,$40\n",
     "1000: 86 01 97 40"},
    {"macro_count_exitm", "the operand count, and exitm leaving the expansion",
     "cnt     macro\n"
     R"(        if      \0 == 0)"
     "\n"
     "        exitm\n"
     "        endif\n"
     R"(        fcb     \0,\1)"
     "\n"
     "        endm\n"
     "        cnt\n"
     "        cnt     7\n"
     "        cnt     8,9\n",
     "1000: 01 07 02 08"},
    {"macro_unique", "the unique number gives each expansion its own labels",
     "wait    macro\n"
     R"(w\?     decb)"
     "\n"
     R"(        bne     w\?)"
     "\n"
     "        endm\n"
     "        wait\n"
     "        wait\n",
     "1000: 5A 26 FD 5A 26 FD"},
    {"end_start", "end takes the start address",
     "start   nop\n"
     "        end     start\n",
     "1000: 01\nentry 1000"},
    // [U] Seen once in a reference output; the manual only says end need not be used.
    {"after_end", "lines after end are still assembled",
     "        fcb     1\n"
     "        end\n"
     "        fcb     2\n",
     "1000: 01 02"},
    // [U] Seen once in a reference output.
    // The table gives the bytes only; ours warns (4) that the name is taken as 0.
    {"if_undefined", "if on a name never defined is taken as 0",
     "        if      nosuch\n"
     "        fcb     1\n"
     "        else\n"
     "        fcb     2\n"
     "        endif\n",
     "1000: 02\nwarning"},
    // Words here are the same in any case: as02 wants small letters (without
    // -i) and keeps labels apart by case; upper-case words are read, and a
    // label spelt in another case is the same label (two labels that differ
    // only in case would be error 119, never a silent merge).
    {"upper_case_mnemonic", "an upper-case instruction is read", "        LDAA    #1\n",
     "1000: 86 01"},
    {"upper_pseudo", "an upper-case pseudo-instruction too", "        FCB     1\n", "1000: 01"},
    {"upper_register", "an upper-case register name too", "        ldaa    0,X\n", "1000: A6 00"},
    {"label_case", "a label spelt in another case is the same label",
     "Lab     nop\n"
     "        bra     lab\n",
     "1000: 01 20 FD"},
    {"bss_instruction_error", "only data pseudo-instructions are allowed in bss",
     "        bss\n"
     "        org     $80\n"
     "        nop\n",
     "error"},
};

class As02Case : public ::testing::TestWithParam<DialectCase> {};

TEST_P(As02Case, GivesTheTablesResult) {
  const DialectCase& c = GetParam();
  CheckDialectCase("as02", "        org     $1000\n", c.source, c.expected, c.what);
}

INSTANTIATE_TEST_SUITE_P(Cases, As02Case, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
