// TASM sources (Telemark TASM with its 6800 table) read with --syntax=tasm.
// The dialect programs must give the bytes of their hand respelling for GNU
// as for the 68HC11 (NAME.expected.s19, which is rebuilt here from
// NAME.gas.s with the GNU tools when they are installed, so that it stays
// the peer's output), and each small case the bytes worked out by hand from
// the opcode table under TASM's rules (no precedence, .word low byte first,
// direct by value), or an error.
#include <gtest/gtest.h>

#include <string>

#include "support/dialect_checks.h"

namespace mc6800::test {
namespace {

class TasmProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(TasmProgram, GivesTheExpectedBytes) {
  CheckDialectProgram("tasm", GetParam());
}

TEST_P(TasmProgram, ExpectationIsThePeersOutput) {
  CheckExpectationIsThePeers("tasm", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Programs, TasmProgram, ::testing::ValuesIn(DialectPrograms("tasm")),
                         [](const auto& test) { return test.param; });

// The small cases: each source is assembled as a whole file after the line
// "        .org    $1000" (see Expectation for what `expected` holds).
// The cases of TASM's rules; [U] where the rule applied is uncertain.
const DialectCase kCases[] = {
    {"imm8", "immediate", "        ldaa    #$12\n", "1000: 86 12"},
    // The value decides, not the spelling: $00FF is direct.
    {"direct_by_value", "a value that fits in 8 bits takes the direct form",
     "        ldaa    $12\n"
     "        ldab    $00FF\n"
     "        stx     $80\n",
     "1000: 96 12 D6 FF DF 80"},
    {"extended_above_ff", "a value above $FF is extended",
     "        ldaa    $0100\n"
     "        staa    $1234\n",
     "1000: B6 01 00 B7 12 34"},
    {"indexed", "addr8,X",
     "        staa    5,x\n"
     "        ldx     0,x\n"
     "        jmp     $FF,x\n",
     "1000: A7 05 EE 00 6E FF"},
    {"no_direct_listed", "DEC INC JMP LSL LSR NEG ROL ROR TST are extended even for page zero",
     "        dec     $12\n"
     "        inc     $12\n"
     "        jmp     $12\n"
     "        lsl     $12\n"
     "        lsr     $12\n"
     "        neg     $12\n"
     "        rol     $12\n"
     "        ror     $12\n"
     "        tst     $12\n",
     "1000: 7A 00 12 7C 00 12 7E 00 12 78 00 12 74 00 12 70 00 12 79 00 12 76 00 12 7D 00 12"},
    // [U] Only the nine above are listed as extended only; these five have no direct opcode on
    // the 6800 either, so extended is assumed.
    {"no_direct_others", "ASL ASR CLR COM JSR have no direct form on the 6800 either",
     "        asl     $12\n"
     "        asr     $12\n"
     "        clr     $12\n"
     "        com     $12\n"
     "        jsr     $12\n",
     "1000: 78 00 12 77 00 12 7F 00 12 73 00 12 BD 00 12"},
    {"lsl_family", "LSL LSLA LSLB are ASL's opcodes",
     "        lsla\n"
     "        lslb\n"
     "        lsl     $1234\n"
     "        lsl     3,x\n",
     "1000: 48 58 78 12 34 68 03"},
    {"bhs_blo", "BHS is BCC, BLO is BCS",
     "        bhs     $\n"
     "        blo     $\n",
     "1000: 24 FE 25 FE"},
    {"branch_dollar_star", "$ and * as the location counter",
     "        bra     $\n"
     "        bra     *\n",
     "1000: 20 FE 20 FE"},
    {"branch_forward_back", "relative offsets",
     "back    nop\n"
     "        bne     back\n"
     "        beq     fwd\n"
     "        nop\n"
     "fwd     rts\n",
     "1000: 01 26 FD 27 01 01 39"},
    // [U] An offset of 128 does not fit; TASM's message for it is not known.
    {"long_branch_error", "a branch out of range", "        bra     $+130\n", "error"},
    // The TASM manual's own example: 1 + 2*3 + 4 is 13.
    {"left_to_right", "no precedence",
     "        .byte   1+2*3\n"
     "        .byte   1 + 2*3 + 4\n",
     "1000: 09 0D"},
    {"parentheses", "parentheses group",
     "        .byte   1+(2*3)\n"
     "        .byte   (2+3)*(4+5)\n",
     "1000: 07 2D"},
    // (20-4)/2, 100 mod 7, (1<<4)+1, ($F0>>4)|$80, ($FF^$0F)&$3C, (3|4)&1, (10-2)-3.
    {"left_to_right_ops", "each operator in turn",
     "        .byte   20-4/2\n"
     "        .byte   100%7\n"
     "        .byte   1<<4+1\n"
     "        .byte   $F0>>4|$80\n"
     "        .byte   $FF^$0F&$3C\n"
     "        .byte   3|4&1\n"
     "        .byte   10-2-3\n",
     "1000: 08 02 11 8F 30 01 05"},
    {"relations", "true is 1", "        .byte   7!=7, 4<5, 6<=5, 5>=5, 5>6, 2==2\n",
     "1000: 00 01 00 01 00 01"},
    // (3>2)+1 and (5==2)+3.
    {"relation_left_to_right", "a relation is one more operator in the row",
     "        .byte   3>2+1\n"
     "        .byte   5==2+3\n",
     "1000: 02 03"},
    // [U] = is among TASM's relations, seen only in its list of operators.
    {"relation_single_equals", "= is also equality in an expression", "        .byte   5=5, 5=6\n",
     "1000: 01 00"},
    // Either reading of ~$20&$FF gives $DF in the low byte.
    {"unary", "~ and - apply to the term after them",
     "        .byte   ~$20&$FF\n"
     "        .byte   -1&$FF\n"
     "        .byte   ~0&$FF\n",
     "1000: DF FF FF"},
    {"constants", "each notation",
     "        .byte   $7F, 7Fh, 0A5h, @17, 17o, %0101, 0101b, 'c', 99\n",
     "1000: 7F 7F A5 0F 0F 05 05 63 63"},
    {"constants_word", "hexadecimal two ways, in a word", "        .word   $1234, 1234h\n",
     "1000: 34 12 34 12"},
    // [U] Both uses of % are in the manual; telling them apart by position is inferred.
    {"modulo_not_binary", "% after an operand is modulo, before one it is binary",
     "        .byte   %11+1\n"
     "        .byte   9%4\n",
     "1000: 04 01"},
    {"word_lsb_first", ".word low byte first by default, with the 6800 table too",
     "        .word   $1234\n"
     "        .dw     $ABCD\n",
     "1000: 34 12 CD AB"},
    {"msfirst", ".msfirst and back with .lsfirst",
     "        .msfirst\n"
     "        .word   $1234\n"
     "        .lsfirst\n"
     "        .dw     $1234\n",
     "1000: 12 34 34 12"},
    // [U] The byte order directives are documented for .WORD only; TASM's table gives the
    // instruction bytes.
    {"msfirst_not_instructions",
     ".msfirst changes .word only; instruction operands stay high byte first",
     "        .lsfirst\n"
     "        ldx     #$1234\n"
     "        jmp     $5678\n",
     "1000: CE 12 34 7E 56 78"},
    {"word_label", "a label's value in a .word", "here    .word   here\n", "1000: 00 10"},
    {"byte_strings", "\"...\" items in .byte give their characters",
     R"(        .byte   "AB", 0)"
     "\n"
     R"(        .byte   "Hello", 10, 13)"
     "\n",
     "1000: 41 42 00 48 65 6C 6C 6F 0A 0D"},
    {"text_escapes", ".text with the escapes of newline, return, tab, backslash and quote",
     R"(        .text   "a\n\r\t\\\"z")"
     "\n",
     "1000: 61 0A 0D 09 5C 22 7A"},
    {"block", ".block advances without writing",
     "        .block  2\n"
     "        .byte   1\n",
     "1002: 01"},
    {"fill", "default value $FF",
     "        .fill   3\n"
     "        .fill   2,$AA\n",
     "1000: FF FF FF AA AA"},
    {"chk", "the low byte of the sum from addr up to here",
     "start   .byte   $80, $90, 3\n"
     "        .chk    start\n",
     "1000: 80 90 03 13"},
    // [U] Written in the operation field, after blanks; the manual's column for it is not known.
    {"star_equals", "*=expr and $=expr set the location counter",
     "        *=$2000\n"
     "        .byte   1\n"
     "        $=$2100\n"
     "        .byte   2\n",
     "2000: 01\n2100: 02"},
    {"org_skip", ".org $+8 skips 8 bytes unassigned",
     "        .org    $+8\n"
     "        .byte   1\n",
     "1008: 01"},
    {"equals_define", "label = expr, no blank needed after =",
     "k       = 5\n"
     "k2      =7\n"
     "        ldaa    #k\n"
     "        ldab    #k2\n",
     "1000: 86 05 C6 07"},
    {"set_redefine", ".set gives an existing label a new value",
     "n       .equ    1\n"
     "n       .set    n+1\n"
     "        .byte   n\n"
     "n       .set    n*3\n"
     "        .byte   n\n",
     "1000: 02 06"},
    {"labels_colon", "a label in column 1, with or without :",
     "here:   bra     here\n"
     "there   bra     there\n"
     "alone:\n"
     "        .word   alone\n",
     "1000: 20 FE 20 FE 04 10"},
    {"equ_dollar", "$ in an .equ",
     "here    .equ    $\n"
     "        nop\n"
     "        .word   here\n",
     "1000: 01 00 10"},
    // [U] The manual shows \ in #DEFINE macros only.
    {"statement_separator",
     "a backslash starts a new statement; the character after it is column 1",
     R"(        inx\ inx)"
     "\n",
     "1000: 08 08"},
    {"define_ifdef", "#define NAME with no text, #ifdef / #else / #endif",
     "#define FAST\n"
     "#ifdef FAST\n"
     "        .byte   1\n"
     "#else\n"
     "        .byte   2\n"
     "#endif\n",
     "1000: 01"},
    {"ifndef", "#ifndef on a name never defined",
     "#ifndef SLOW\n"
     "        .byte   3\n"
     "#endif\n"
     "#ifdef SLOW\n"
     "        .byte   4\n"
     "#endif\n",
     "1000: 03"},
    // ((2+3)*4)==20; with precedence it would be 0.
    {"if_expression", "#if takes a left-to-right expression",
     "#if 2+3*4 == 20\n"
     "        .byte   1\n"
     "#else\n"
     "        .byte   0\n"
     "#endif\n",
     "1000: 01"},
    // [U] What an #if expression may name is not spelt out.
    {"if_label", "#if on a label defined above",
     "ver     .equ    2\n"
     "#if ver >= 2\n"
     "        .byte   $22\n"
     "#endif\n",
     "1000: 22"},
    {"module_locals", "_labels are local to their .module",
     "        .module one\n"
     "_l      bra     _l\n"
     "        .module two\n"
     "_l      bra     _l\n",
     "1000: 20 FE 20 FE"},
    // Names here are the same in any case (TASM keeps them apart without
    // -i): two that differ only in case are one name, so the second
    // definition is error 119, never a silent merge...
    {"labels_case_sensitive", "labels that differ only in case are one name here",
     "Lab     .equ    1\n"
     "lab     .equ    2\n"
     "        .byte   Lab, lab\n",
     "error"},
    // ...and a name spelt in another case finds it (where TASM's loop would
    // be undefined).
    {"label_case_error", "a label spelt in another case is the same label here",
     "Loop    nop\n"
     "        bra     loop\n",
     "1000: 01 20 FD"},
    {"mnemonic_case", "the operation field is case insensitive",
     "        LDAA    #1\n"
     "        LdAb    #2\n"
     "        .BYTE   3\n",
     "1000: 86 01 C6 02 03"},
    {"no_offset_error", ",X without an offset is not in the 6800 table", "        ldaa    ,x\n",
     "error"},
    {"split_form_error", "LDA A is not in the table", "        lda     a #5\n", "error"},
    {"hc01_error", "6801/6803 instructions need -x3", "        pshx\n", "error"},
    // Numbers start with a digit (0FFH); FFH is an undefined label.
    {"number_needs_digit", "FFH is a name, not a number", "        ldaa    #FFH\n", "error"},
};

class TasmCase : public ::testing::TestWithParam<DialectCase> {};

TEST_P(TasmCase, GivesTheTablesResult) {
  const DialectCase& c = GetParam();
  CheckDialectCase("tasm", "        .org    $1000\n", c.source, c.expected, c.what);
}

INSTANTIATE_TEST_SUITE_P(Cases, TasmCase, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
