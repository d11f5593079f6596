// --syntax=crasm judged by crasm 1.8 itself: the crasm programs of
// tests/dialects/crasm and the crasm spellings of the examples must give
// crasm's bytes at crasm's addresses, and a table of small cases pins the
// dialect's rules one by one (same bytes as crasm, refused by both, or a
// deliberate departure where crasm is plainly wrong or crashes). The cases
// that need crasm are skipped where it is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/address_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;
using ByteMap = std::map<uint32_t, unsigned>;

// The data bytes of an S-record file as crasm writes it: LF line ends, no S0
// or S5, records in source order and possibly running past $FFFF.
ByteMap SRecordBytes(const std::string& text) {
  ByteMap bytes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 10 || line[0] != 'S' || line[1] < '1' || line[1] > '3') continue;
    const unsigned addressDigits = 2 * (line[1] - '0' + 1);
    const unsigned count = std::stoul(line.substr(2, 2), nullptr, 16);
    const uint32_t address = std::stoul(line.substr(4, addressDigits), nullptr, 16);
    const unsigned data = count - addressDigits / 2 - 1;
    for (unsigned i = 0; i < data; ++i)
      bytes[address + i] = std::stoul(line.substr(4 + addressDigits + 2 * i, 2), nullptr, 16);
  }
  return bytes;
}

// The data bytes of an Intel HEX file as crasm writes it (type 00 records,
// type 04 for the upper address).
ByteMap IntelHexBytes(const std::string& text) {
  ByteMap bytes;
  uint32_t upper = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 11 || line[0] != ':') continue;
    const unsigned count = std::stoul(line.substr(1, 2), nullptr, 16);
    const uint32_t address = std::stoul(line.substr(3, 4), nullptr, 16);
    const unsigned type = std::stoul(line.substr(7, 2), nullptr, 16);
    if (type == 4) upper = std::stoul(line.substr(9, 4), nullptr, 16) << 16;
    if (type != 0) continue;
    for (unsigned i = 0; i < count; ++i)
      bytes[upper + address + i] = std::stoul(line.substr(9 + 2 * i, 2), nullptr, 16);
  }
  return bytes;
}

// "1000: 01 02 / 2000: 03" -> address -> byte.
ByteMap ParseBytes(const std::string& text) {
  ByteMap bytes;
  std::istringstream words(text);
  std::string word;
  uint32_t at = 0;
  while (words >> word) {
    if (word == "/") continue;
    if (word.back() == ':')
      at = std::stoul(word.substr(0, word.size() - 1), nullptr, 16);
    else
      bytes[at++] = std::stoul(word, nullptr, 16);
  }
  return bytes;
}

// The same notation back, for failure messages.
std::string Show(const ByteMap& bytes) {
  std::string out;
  char buf[16];
  int64_t next = -1;
  for (const auto& [address, byte] : bytes) {
    if (static_cast<int64_t>(address) != next) {
      snprintf(buf, sizeof buf, "%s%04X:", out.empty() ? "" : " / ",
               static_cast<unsigned>(address));
      out += buf;
    }
    snprintf(buf, sizeof buf, " %02X", byte);
    out += buf;
    next = static_cast<int64_t>(address) + 1;
  }
  return out.empty() ? "(nothing)" : out;
}

// What crasm did with a source: its listing's ERROR lines (crasm's exit code
// is 0 after errors) and the bytes of the file it wrote, if any.
struct PeerResult {
  RunResult run;
  std::vector<int> errorLines;  // from ">>>>> N ERROR: ..."
  bool wroteFile = false;
  ByteMap bytes;
};

PeerResult RunCrasm(const std::string& crasm, const TempDir& dir, const std::string& source,
                    const std::string& output = "peer.s19") {
  PeerResult peer;
  peer.run = RunProgramProcess(crasm, dir.path(), {"-o", output, source});
  std::istringstream lines(peer.run.out);
  std::string line;
  while (std::getline(lines, line)) {
    int number = 0;
    char kind[16] = {};
    if (sscanf(line.c_str(), ">>>>> %d %15[A-Z]:", &number, kind) == 2 &&
        std::string(kind) == "ERROR")
      peer.errorLines.push_back(number);
  }
  peer.wroteFile = dir.Exists(output);
  if (peer.wroteFile) peer.bytes = SRecordBytes(dir.Read(output));
  return peer;
}

RunResult RunOurs(const TempDir& dir, const std::string& source,
                  const std::string& output = "ours.s19") {
  return RunAssemblerProcess(dir.path(), {"--quiet", "--syntax=crasm", "--srec=" + output, source});
}

// ---------------------------------------------------------------------------
// Whole programs.

struct ProgramRun {
  std::string name;    // test name
  std::string folder;  // the files to copy
  std::string main;    // the file to assemble
  std::string defs;    // contents of defs.cr; empty: none written
};

const std::string kSourceDir = fs::path(MC6800_EXAMPLES).parent_path().string();

std::vector<ProgramRun> Programs() {
  std::vector<ProgramRun> runs;
  const std::string dialect = kSourceDir + "/tests/dialects/crasm";
  for (const auto& entry : fs::directory_iterator(dialect))
    if (entry.path().extension() == ".asm")
      runs.push_back({"dialect_" + entry.path().stem().string(), dialect,
                      entry.path().filename().string(), ""});
  // defs.cr sets the names the examples test with IF: all 0, then each 1.
  const std::vector<std::string> names = {"SWTPC", "HALFDUP", "HZ60"};
  const std::string examples = std::string(MC6800_EXAMPLES) + "/crosscheck";
  for (const auto& entry : fs::directory_iterator(examples)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".cr" || stem.ends_with("_inc") || stem == "defs") continue;
    for (size_t variant = 0; variant <= names.size(); ++variant) {
      std::string defs;
      for (size_t i = 0; i < names.size(); ++i)
        defs += names[i] + "\t=\t" + (i + 1 == variant ? "1" : "0") + "\n";
      runs.push_back({"example_" + stem + "_" + (variant ? names[variant - 1] : "plain"), examples,
                      entry.path().filename().string(), defs});
    }
  }
  std::sort(runs.begin(), runs.end(),
            [](const ProgramRun& a, const ProgramRun& b) { return a.name < b.name; });
  return runs;
}

void PrintTo(const ProgramRun& p, std::ostream* os) {
  *os << p.name;
}

class CrasmPrograms : public ::testing::TestWithParam<ProgramRun> {};

TEST_P(CrasmPrograms, SameBytesAsCrasm) {
  const std::string crasm = FindOnPath("crasm");
  if (crasm.empty()) GTEST_SKIP() << "crasm is not installed";
  const ProgramRun& p = GetParam();
  TempDir dir;
  for (const auto& entry : fs::directory_iterator(p.folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".asm" || ext == ".inc" || ext == ".cr")
      dir.Write(entry.path().filename().string(), ReadFile(entry.path().string()));
  }
  if (!p.defs.empty()) dir.Write("defs.cr", p.defs);

  PeerResult peer = RunCrasm(crasm, dir, p.main);
  ASSERT_TRUE(peer.errorLines.empty() && peer.wroteFile && peer.run.exitCode == 0)
      << "crasm refused " << p.main << ":\n"
      << peer.run.out.substr(0, 3000);
  ASSERT_GT(peer.bytes.size(), 100u);

  RunResult ours = RunOurs(dir, p.main);
  EXPECT_EQ(ours.exitCode, 0);
  EXPECT_EQ(ours.err, "");
  ASSERT_TRUE(dir.Exists("ours.s19"));
  const ByteMap mine = SRecordBytes(dir.Read("ours.s19"));
  EXPECT_EQ(mine.size(), peer.bytes.size());
  EXPECT_TRUE(mine == peer.bytes) << "ours:  " << Show(mine) << "\ncrasm: " << Show(peer.bytes);
}

INSTANTIATE_TEST_SUITE_P(Crasm, CrasmPrograms, ::testing::ValuesIn(Programs()),
                         [](const auto& test) { return test.param.name; });

// ---------------------------------------------------------------------------
// Small cases.

enum class Expect {
  SameAsCrasm,  // crasm accepts (no ERROR line): ours exits 0 or 1 with crasm's bytes
  BothRefuse,   // crasm gives an ERROR line and no file: ours exits 7, with an error on that line
  Departure,    // ours gives `bytes`, `exitCode` and `diagnostics`; crasm's result is in a comment
};

struct Case {
  std::string name;
  Expect expect;
  std::string source;
  bool prefix = true;            // put " cpu 6800\n * = $1000\n" before the source
  const char* bytes = nullptr;   // Departure: ours' bytes; nullptr: no address file
  int exitCode = 0;              // Departure
  const char* diagnostics = "";  // Departure: parts of stderr, '|' between; "": none
  const char* includeName = nullptr;
  const char* includeText = nullptr;
};

// The name alone when a case fails, not the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

constexpr Expect kSame = Expect::SameAsCrasm;
constexpr Expect kRefuse = Expect::BothRefuse;
constexpr Expect kDepart = Expect::Departure;

const std::string kLabel48 = "a" + std::string(46, '2') + "7";  // 48 characters
const std::string kLabel48b = "a" + std::string(46, '2') + "8";

std::string DbList(int items) {
  std::string list = " db 1";
  for (int i = 1; i < items; ++i) list += ",1";
  return list;
}

std::string Repeat(const char* bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(i ? " " : "") + bytes;
  return out;
}

const std::string kDb64Bytes = "1000: " + Repeat("01", 64);
const std::string kAsc243Bytes = "1000: " + Repeat("61", 243);

// The line numbers in `diagnostics` count the two prefix lines: the first
// source line of a prefixed row is p.asm(3).
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // --- line structure, labels and names ----------------------------------
      {.name = "operations_in_column_one",
       .expect = kSame,
       .source = "cpu 6800\n* = $1000\nnop\nldaa #1\ndb 1\ndw 2\nif 1\nnop\nendc",
       .prefix = false},
      {.name = "labels_in_any_column_and_comments",
       .expect = kSame,
       .source = "lab1 nop\n   lab2 nop\n\tlab3 nop\n ldx #lab3\nx nop\n ldx #x\n; comment\n"
                 "\t; comment\n\n nop ; trailing\nnop;no blank\nv=5;comment\n ldaa #v"},
      {.name = "tabs_as_separators",
       .expect = kSame,
       .source = "\tcpu\t6800\n\t*\t=\t$1000\nlab\tldaa\t#1\t;c\n\tldx\t#lab",
       .prefix = false},
      {.name = "cr_lf_line_ends",
       .expect = kSame,  // crasm warns on every line
       .source = " cpu 6800\r\n * = $1000\r\n nop\r\n db 1\r",
       .prefix = false},
      {.name = "star_line_is_no_comment", .expect = kRefuse, .source = "* comment\n nop"},
      {.name = "comment_needs_semicolon", .expect = kRefuse, .source = " ldaa #1 comment"},
      {.name = "second_word_must_be_an_operation", .expect = kRefuse, .source = "a1 b1 nop"},
      {.name = "mnemonic_spelled_label", .expect = kRefuse, .source = "tab fcb 1,2"},
      {.name = "label_characters_48_significant_any_case",
       .expect = kSame,
       .source = "a_b.c9 nop\n_u nop\n ldx #a_b.c9\n ldx #_u\n" + kLabel48 + " nop\n" + kLabel48b +
                 " nop\n ldx #" + kLabel48b + "\n ldx #" + kLabel48 +
                 "\n NOP\n Nop\n LdAa #1\n DB 1\n Db 2\nLoop nop\n ldx #LOOP\n ldx #loop"},
      {.name = "duplicate_label_any_case", .expect = kRefuse, .source = "lab nop\nLAB nop"},
      {.name = "equates_redefined_and_keyword_aliases",
       .expect = kSame,
       .source = "v equ 1\n ldaa #v\nv equ 2\n ldaa #v\nw = 1\nw = w+1\n ldaa #w\n"
                 "fcb = db\n fcb 1,2\nlda = ldaa\n lda #5\n lda $10\nfdb equ dw\n fdb 1\n"
                 "rmb = ds\n rmb 2,7\nfcc = asc\n fcc \"ok\"\nfcb = dw\n fcb 1"},
      {.name = "name_used_before_definition_not_redefined",
       .expect = kRefuse,
       .source = " ldaa #v\nv = 1\nv = 2"},
      {.name = "alias_used_before_definition", .expect = kRefuse, .source = " fcb 1\nfcb = db"},
      // X is an ordinary name (the 6800 has no register operands).
      {.name = "x_is_an_ordinary_equate", .expect = kSame, .source = "x = $40\n ldaa x\n ldaa x+1"},
      {.name = "x_is_an_ordinary_code_label", .expect = kSame, .source = "x nop\n jmp x\n ldaa x"},
      // INT is no crasm mnemonic, so `int` is a label.
      {.name = "int_is_a_label", .expect = kSame, .source = "int nop\n ldx #int"},
      // --- local names ------------------------------------------------------
      {.name = "locals_scoped_by_code_and_dummy",
       .expect = kSame,
       .source = ".1 nop\n bra .1\n code\n.1 nop\n bra .1\n bra .2\n nop\n.2 nop\n"
                 ".k = 5\n ldaa #.k\n dummy\n code\n.k = 6\n ldaa #.k\n"
                 "foo nop\n.foo nop\n ldx #foo\n ldx #.foo\n. nop\n.123abc nop\n ldx #.\n"
                 " ldx #.123ABC"},
      {.name = "local_not_seen_across_code", .expect = kRefuse, .source = ".1 nop\n code\n bra .1"},
      {.name = "macro_local_not_seen_outside",
       .expect = kRefuse,
       .source = "m macro\n.L nop\n endm\n m\n bra .L"},
      // --- location counter, CPU, CODE and DUMMY --------------------------------
      {.name = "pseudo_ops_before_cpu",
       .expect = kSame,
       .source = " * = $1000\n db 1,2\n dw 3\n cpu 6800\n nop\nx = 5\n * = $100\n ldaa #x",
       .prefix = false},
      {.name = "no_origin", .expect = kRefuse, .source = " cpu 6800\n nop", .prefix = false},
      // crasm 1000: 01 (its first pass took the origin as 0): one pass cannot
      // place code at an origin not known yet, so it is error 168.
      {.name = "forward_origin",
       .expect = kDepart,
       .source = " cpu 6800\n * = start\n nop\nstart = $1000",
       .prefix = false,
       .exitCode = 7,
       .diagnostics = "* Error 168 at p.asm(2)"},
      {.name = "no_6800_aliases", .expect = kRefuse, .source = " bhs *"},
      {.name = "no_6801_instructions", .expect = kRefuse, .source = " ldd 5,x"},
      {.name = "origin_forms_and_location_counter",
       .expect = kSame,
       .source = " db *&$ff,*&$ff,*&$ff\n dw *,*\nhere equ *\nlab = * + 2\n dw here,lab\n"
                 " dl *,*+2,**2,*-*,-*,~*\na1 nop\na2 nop\n db a2-a1\n"
                 " nop\n * = *+2\n nop\n*=$2000\n nop\n * equ $3000\n nop\n * = $0800\n nop"},
      {.name = "dummy_layout_one_counter",
       .expect = kSame,
       .source = " dummy\n * = $80\na1 db 1,2\na2 dw 5\na3 asc \"xy\"\na4 ds 3,$aa\na5 nop\n"
                 " code\n * = $1000\n dw a1,a2,a3,a4,a5\n dummy\nv1 ds 2\nv2 ds 1\n code\n"
                 " * = $1100\n dw v1,v2"},
      // --- addressing ----------------------------------------------------------
      {.name = "memory_modes_direct_below_256",
       .expect = kSame,
       .source = " clr $10\n jmp $ff\n inc $10\n dec $10\n asl $10\n rol $10\n ldx $ff\n"
                 " stx $40\n staa $ff\n lds $10\n sts $10\n cpx $10\n jsr $1234\n jsr -1\n"
                 " ldaa $FF\n ldaa $00FF\n ldaa 255\n ldaa 0\n ldaa $100\n ldaa $ffff\n"
                 " ldaa -1\n ldaa -32768\n ldaa $12345"},
      // The low 16 bits of an address decide the direct form (warning 2 here).
      {.name = "direct_by_low_16_bits",
       .expect = kSame,
       .source = " ldaa $10040\n ldaa $100ff\n ldaa -65281"},
      {.name = "forward_name_stays_extended",
       .expect = kSame,
       .source = " ldaa zp\nzp = $40\n ldaa zp\n ldaa zp+1\n ldaa $41\nzq = zp+1\n ldaa zq\n"
                 " jsr zj\nzj = $50\n jsr zj\n"
                 " db z1\n dw z2\n ldx #z3\n ldaa z4,x\ny = z5\nz1 = $41\nz2 = $42\nz3 = $43\n"
                 "z4 = $44\nz5 = $45\n ldaa z1\n ldaa z2\n ldaa z3\n ldaa z4\n ldaa y\n ldaa z5"},
      {.name = "page_zero_code_and_star",
       .expect = kSame,
       .source = " cpu 6800\n * = $0010\n ldaa l1\nl1 nop\n ldaa l1\n * = $0020\n jmp *\n ldaa *",
       .prefix = false},
      {.name = "indexed_spellings",
       .expect = kSame,
       .source = " ldaa ,x\n ldaa , x\n ldaa 0 , x\n ldaa 5 ,x\n ldaa 5, x\n ldaa 5,X\n"
                 " ldaa 2*3,x\n ldaa ',',x\n ldaa 255,x\n ldaa # 5"},
      {.name = "indexed_offset_too_big", .expect = kRefuse, .source = " ldaa 256,x"},
      {.name = "accumulator_as_operand", .expect = kRefuse, .source = " asl a"},
      {.name = "branches",
       .expect = kSame,
       .source = " bra *\n bra *+2\n bra *+129\n bra *-126\n bra $1010\n bhi *\n bls *\n"
                 " bcc *\n bcs *\n bne *\n beq *\n bvc *\n bvs *\n bpl *\n bmi *\n bge *\n"
                 " blt *\n bgt *\n ble *\n bsr *"},
      {.name = "branch_too_far_forward", .expect = kRefuse, .source = " bra *+130"},
      {.name = "branch_too_far_back", .expect = kRefuse, .source = " bra *-127"},
      // --- data ------------------------------------------------------------------
      {.name = "immediate_sizes",
       .expect = kSame,  // crasm warns for #-1 ... #'AB'
       .source = " ldaa #255\n ldaa #-1\n ldaa #-128\n ldaa #-129\n ldaa #256\n ldaa #'AB'\n"
                 " ldx #$ffff\n ldx #-1\n ldx #$10000\n ldx #-32768\n ldx #\"ABC\"\n ldx #'AB'"},
      {.name = "data_items",
       .expect = kSame,
       .source = " db 1, 2 ,3\n db $ff,255,-1,256,-129\n db \"ABC\"\n db ',',1\n db ';',1 ; c\n"
                 " dw $1234,-1,65535,$10000\n dw \"AB\"\n dw 'A'\n ddb $1234,-2,$12345\n"
                 " dl $12345678,-1,1,$ffffffff,'ABCD'"},
      {.name = "empty_item", .expect = kRefuse, .source = " db 1,,2"},
      {.name = "asc_ds_align",
       .expect = kSame,
       .source = " asc \"Hello\"\n asc \"it's\"\n asc \"a;b\" ; comment\n asc \"\"\n asc 'ab'\n"
                 " asc \"a\tb\"\n asc \"\xC3\xA9\"\n"
                 R"( asc "A\r\n\t\0\'\"\\")"
                 "\n ds 3\n ds 2,$ee\n ds 0\n ds 2,$1ff\n ds 2,-1\n nop\n align even\n nop\n"
                 " align even\n align odd\n nop\n align odd\n nop\n align Even"},
      // A string longer than the source window.
      {.name = "asc_120_characters",
       .expect = kSame,
       .source = " asc \"" + std::string(120, 'a') + "\""},
      // crasm 00 00 00 07 07, but its labels after a forward count move between
      // its passes (wrong code, no message): the count must be known (166).
      {.name = "ds_forward_count",
       .expect = kDepart,
       .source = " ds n\nn = 3",
       .exitCode = 7,
       .diagnostics = "* Error 166 at p.asm(3)"},
      {.name = "ds_forward_fill", .expect = kSame, .source = " ds 2,v\nv = 7"},
      {.name = "outer_parentheses",
       .expect = kSame,  // crasm warns each time
       .source = " ldaa (5)\n ldaa #(1)\n ldaa ($40),x\n dl (1+2)*(3+4)\n db (2+3)*4-1"},
      // --- conditions ---------------------------------------------------------------
      {.name = "if_else_nested_and_skipped_lines",
       .expect = kSame,
       .source = " if 1\n db 1\n else\n db 2\n endc\n if 0\n db 3\n else\n db 4\n endc\n"
                 " if 1\n if 0\n db 5\n else\n db 6\n endc\n db 7\n else\n if 1\n db 8\n"
                 " endc\n endc\n"
                 " if 0\n ldaa #@@@\n db 1,,\n fail x\n include nofile.inc\n endc\n db 9"},
      {.name = "relations_in_if",
       .expect = kSame,
       .source = " if 1<2\n db 1\n endc\n if 2>1\n db 2\n endc\n if 1<=1\n db 3\n endc\n"
                 " if 1>=1\n db 4\n endc\n if 1==1\n db 5\n endc\n if 1!=2\n db 6\n endc\n"
                 " if 1<>2\n db 7\n endc\n if 2<1\n db 8\n endc\n if 1=2\n db 9\n endc\n"
                 " if 1+1==2\n db 10\n endc\n if 3&1 == 1\n db 11\n endc\n if -1<0\n db 12\n"
                 " endc\n if $100\n db 13\n endc"},
      // crasm compares in 64 bits, so $FFFFFFFF is not below 0 (1000: 02);
      // values here are 32 bits, and $FFFFFFFF is -1.
      {.name = "if_compares_32_bit",
       .expect = kDepart,
       .source = " if $ffffffff<0\n db 1\n else\n db 2\n endc",
       .bytes = "1000: 01"},
      // crasm takes an IF with no operand as false, without a word (1000: 02).
      {.name = "if_without_operand",
       .expect = kDepart,
       .source = " if\n db 1\n else\n db 2\n endc",
       .exitCode = 7,
       .diagnostics = "* Error 109 at p.asm(3)|* Error 214 at p.asm(3)"},
      {.name = "skipped_lines_define_nothing",
       .expect = kRefuse,
       .source = " if 0\nlab nop\n endc\n ldx #lab"},
      {.name = "if_on_forward_name", .expect = kRefuse, .source = " if v\n endc\nv = 1"},
      // --- macros -------------------------------------------------------------------
      {.name = "macro_arguments_and_count",
       .expect = kSame,
       .source = "ld macro\n ldaa #\\1\n ldab #\\2\n endm\n ld 1,2\nm macro\n db \\#\n endm\n"
                 " m 1,2,3\n m\n m 1,,3\n m ','\n m 5,x\n m 1,2 ; three?\n"
                 "n macro\n db \\#,\\1,\\9,\\12\n endm\n n 1,2,3,4,5,6,7,8,9"},
      // A comma inside parentheses does not split the arguments.
      {.name = "macro_comma_in_parentheses",
       .expect = kSame,
       .source = "m macro\n db \\#\n endm\n m (1,2),3"},
      {.name = "macro_text_substitution",
       .expect = kSame,
       .source = "m macro\n asc \"[\\1]\"\n endm\n m   5   \n m a b\nq macro\n db \\#\n asc \\1\n"
                 " endm\n q \"a,b\"\n q \"a;b\"\nl macro\n\\1 nop\n endm\n l foo\n ldx #foo\n"
                 "val1 = 7\nv macro\n ldaa #val\\1\n asc \"x\\1y\"\n asc \"\\\\\"\n endm\n v 1"},
      {.name = "macro_locals_exitm_nesting_recursion",
       .expect = kSame,
       .source = "m macro\n.l dex\n bne .l\n endm\n m\n m\nc macro\n nop\n endm\n.s c\n bra .s\n"
                 "here c\n ldx #here\ne macro\n if \\1 > 1\n if \\1 > 2\n db 3\n exitm\n endc\n"
                 " db 2\n endc\n db 1\n endm\n e 3\n e 2\n e 1\na1 macro\n db \\1\n endm\n"
                 "b1 macro\n a1 \\1+1\n a1 \\2\n endm\n b1 5,9\nr macro\n db \\1\n if \\1>0\n"
                 " r \\1-1\n endc\n endm\n r 8"},
      {.name = "macro_zero_argument", .expect = kRefuse, .source = "m macro\n db \\0\n endm\n m 1"},
      // --- include, listing, fail ------------------------------------------------------
      {.name = "include_unquoted_with_comment",
       .expect = kSame,
       .source = " include defs.inc ; equates and a macro\n ldaa #v\n put 3\n put 4",
       .includeName = "defs.inc",
       .includeText = "v = 5\nput macro\n.l db \\1\n bra .l\n endm\n"},
      {.name = "include_quoted_name", .expect = kRefuse, .source = " include \"x.inc\""},
      {.name = "listing_pseudo_ops",
       .expect = kSame,
       .source = " list on\n list off\n clist off\n clist on\n ilist on\n mlist on\n"
                 " nam My program\n nam again\n page\n page 60,80\n skip 2\n output scode\n nop"},
      {.name = "fail", .expect = kRefuse, .source = " fail custom text"},
      // --- constants and expressions -----------------------------------------------------
      {.name = "number_forms",
       .expect = kSame,
       .source = " db 0FFH,0ffh,0x3F,377Q,%101,101B,0b101\n dl $FF,0FFh,0X3f,0BH,1BH,0DH,0Bh\n"
                 " dl 377q,0Q,1010b,0B1010,1B,0b,0B\n dl 10,010,08,019,00,9H,1AH\n"
                 " dl $FFFFFFFF,4294967295,-2147483648"},
      // An H suffix wins over the 0b prefix.
      {.name = "hex_suffix_wins_over_0b", .expect = kSame, .source = " dl 0B1H,0b1h"},
      {.name = "character_constants",
       .expect = kSame,
       .source = " dl 'a','AB','ABC','ABCD'\n dl \"a\",\"AB\"\n dl 'a'-80H,'a'+1\n"
                 R"( dl '\n','\'','"',"\"",'\t','\0','\\',' ','a;')"},
      // '' and "" are 0 (with warning 10 here).
      {.name = "empty_character_constant",
       .expect = kSame,
       .source = " db ''\n dl '',\"\"\n ldaa #''"},
      {.name = "bad_decimal", .expect = kRefuse, .source = " dl 12A"},
      {.name = "constant_over_32_bits_in_quotes", .expect = kRefuse, .source = " dl 'ABCDE'"},
      {.name = "precedence_and_unary_operators",
       .expect = kSame,
       .source = " dl 7>>1+1,1|2*4,2*3/4,6&3^1,1<<4>>2,-1>>1,1+-1\n"
                 " dl 2+3*4,10-2*3,2*3+4,1+2<<3,1<<2+3,6&3+1\n"
                 " dl 7/2*2,6/2*3,8/2/2,6^3&1,1|2^3,3|5&2,3&5|2\n"
                 " dl 1<<1>>2,2>>1<<1,16>>2>>1,1<<1<<1,4-1-1,10-2-3,(2+3)*4\n"
                 " dl 1 + 2,1 +2,1+ 2\n"
                 " dl -2>>1,-1&3,-1^1,~1<<1,~1&3,~1+1,~0,-~0,~~5,-(-5),-(1),- 1,- (1+2)*2\n"
                 " dl -1+-1,1+ -1,1+(-1),2*(-1),2*~0,10/~0,2^~0,1-~1,1-~0,-3/2,-7/2"},
      {.name = "arithmetic_wraps_at_32_bits_in_dl",
       .expect = kSame,
       .source = " dl $7fffffff+1,$ffffffff+1,$ffffffff*2,1<<31,1<<32,-1>>31,-1>>32"},
      // crasm computes in 64 bits (00 00 00 01 80 00 00 00 00 00 00 01); values
      // here are 32 bits, and warning 5 marks a shift past them and a
      // negative operand of >> (not $ffffffff+1, which is -1+1 here).
      {.name = "arithmetic_is_32_bit_inside",
       .expect = kDepart,
       .source = " dl (1<<32)>>32,($ffffffff+1)>>1,$80000000>>31",
       .bytes = "1000: 00 00 00 00 00 00 00 00 FF FF FF FF",
       .exitCode = 1,
       .diagnostics = "Warning 5 at p.asm(3)"},

      // --- departures -------------------------------------------------------------------
      // crasm 9D 40 9D FF: the 6801's direct JSR, no 6800 opcode.
      {.name = "jsr_to_page_zero",
       .expect = kDepart,
       .source = " jsr $40\n jsr $ff",
       .bytes = "1000: BD 00 40 BD 00 FF",
       .exitCode = 1,
       .diagnostics = "Warning 3 at p.asm(3)|Warning 3 at p.asm(4)"},
      // crasm 00 F0 FF FF 00 00 00 01: in its 64 bits these operands are
      // positive; here they are negative, and warning 5 says the value may
      // differ (for the sum that leaves 32 bits too).
      {.name = "negative_operand_of_shift_and_division",
       .expect = kDepart,
       .source = " dw $F0000000>>24\n dw $FFFFFFFF/2\n dl ($7fffffff+1)>>31",
       .bytes = "1000: FF F0 00 00 FF FF FF FF",
       .exitCode = 1,
       .diagnostics = "Warning 5 at p.asm(3)|Warning 5 at p.asm(4)|Warning 5 at p.asm(5)"},
      // An operand negative in crasm too gives its value (with warning 5).
      {.name = "negative_operand_negative_in_crasm",
       .expect = kSame,
       .source = " db -16>>2\n db -10/3"},
      // crasm 86 01 86 04: the first use sees w from pass 1 (0+1).
      {.name = "forward_chain",
       .expect = kDepart,
       .source = " ldaa #w\nw = v+1\nv = 3\n ldaa #w",
       .bytes = "1000: 86 04 86 04"},
      // crasm 1000: 01 02 (the DUMMY space shifts the record address).
      {.name = "dummy_gap_without_origin",
       .expect = kDepart,
       .source = " db 1\n dummy\n ds 2\n code\n db 2",
       .bytes = "1000: 01 / 1003: 02"},
      // crasm 1000: 01 / 0080: 86 01 ... (the code after DUMMY lands at $0080).
      {.name = "dummy_origin_then_code",
       .expect = kDepart,
       .source = " nop\n dummy\n * = $80\nxv ds 1\nyv ds 2\n code\n ldaa #1\n ldx #xv\n"
                 " ldx #yv\n ldx #*",
       .bytes = "1000: 01 / 0083: 86 01 CE 00 80 CE 00 81 CE 00 8B"},
      // crasm 1000: 01 03 (`* = *` does not change the counter, so no new record).
      {.name = "dummy_gap_star_equals_star",
       .expect = kDepart,
       .source = " db 1\n dummy\n ds 2\n code\n * = *\n db 3",
       .bytes = "1000: 01 / 1003: 03"},
      // crasm: SIGFPE, no file.
      {.name = "division_by_zero",
       .expect = kDepart,
       .source = " db 5/0",
       .exitCode = 7,
       .diagnostics = "* Error 138 at p.asm(3)"},
      // crasm: segmentation fault, no file.
      {.name = "db_without_operand",
       .expect = kDepart,
       .source = " db",
       .exitCode = 7,
       .diagnostics = "* Error 109 at p.asm(3)"},
      // crasm: segmentation fault for 64 items or more (63 give a wrong byte).
      {.name = "db_64_items", .expect = kDepart, .source = DbList(64), .bytes = kDb64Bytes.c_str()},
      // crasm: segmentation fault from 243 characters on; here up to 255 are
      // kept, and more is error 116.
      {.name = "asc_243_characters",
       .expect = kDepart,
       .source = " asc \"" + std::string(243, 'a') + "\"",
       .bytes = kAsc243Bytes.c_str()},
      {.name = "asc_256_characters",
       .expect = kDepart,
       .source = " asc \"" + std::string(256, 'a') + "\"",
       .exitCode = 7,
       .diagnostics = "* Error 116 at p.asm(3)"},
      // crasm: Malformed label. A word alone is an operation that does not
      // exist, as in crasm (a 6801 instruction must not vanish as a label).
      {.name = "label_with_colon",
       .expect = kDepart,
       .source = "lab: nop\n ldx #lab",
       .bytes = "1000: 01 CE 10 00"},
      {.name = "word_alone", .expect = kRefuse, .source = "lab2\n pshx\n nop"},
      // crasm: Bad decimal number (unary minus after `*`, a relation outside
      // IF, the O and D suffixes).
      {.name = "unary_minus_relation_o_and_d_suffix",
       .expect = kDepart,
       .source = " dl 2*-1,1<2,377O,10D",
       .bytes = "1000: FF FF FF FE 00 00 00 01 00 00 00 FF 00 00 00 0A"},
      // crasm: Bad \X character.
      {.name = "more_escapes",
       .expect = kDepart,
       .source = R"( asc "\x41\a")",
       .bytes = "1000: 41 07"},
      // crasm writes one record S106FFFE123405B1, the 05 at "$10000".
      {.name = "counter_wraps_at_ffff",
       .expect = kDepart,
       .source = " * = $fffe\n dw $1234\n db 5",
       .bytes = "FFFE: 12 34 / 0000: 05"},
  };
  return cases;
}

class CrasmCases : public ::testing::TestWithParam<Case> {};

TEST_P(CrasmCases, AsCrasmOrAsWritten) {
  const Case& c = GetParam();
  const std::string source =
      (c.prefix ? std::string(" cpu 6800\n * = $1000\n") : std::string()) + c.source + "\n";
  std::string crasm;
  if (c.expect != Expect::Departure) {
    crasm = FindOnPath("crasm");
    if (crasm.empty()) GTEST_SKIP() << "crasm is not installed";
  }
  TempDir dir;
  dir.Write("p.asm", source);
  if (c.includeName) dir.Write(c.includeName, c.includeText);
  RunResult ours = RunOurs(dir, "p.asm");
  const bool oursWrote = dir.Exists("ours.s19");
  const ByteMap mine = oursWrote ? SRecordBytes(dir.Read("ours.s19")) : ByteMap{};
  SCOPED_TRACE("source:\n" + source + "ours (exit " + std::to_string(ours.exitCode) +
               "): " + (oursWrote ? Show(mine) : "no file") + "\n" + ours.err);

  switch (c.expect) {
    case Expect::SameAsCrasm: {
      PeerResult peer = RunCrasm(crasm, dir, "p.asm");
      ASSERT_TRUE(peer.errorLines.empty() && peer.wroteFile) << "crasm refused it:\n"
                                                             << peer.run.out;
      ASSERT_FALSE(peer.bytes.empty());
      EXPECT_TRUE(ours.exitCode == 0 || ours.exitCode == 1);
      EXPECT_TRUE(mine == peer.bytes) << "crasm: " << Show(peer.bytes);
      break;
    }
    case Expect::BothRefuse: {
      PeerResult peer = RunCrasm(crasm, dir, "p.asm");
      ASSERT_FALSE(peer.errorLines.empty()) << "crasm accepted it:\n" << peer.run.out;
      ASSERT_FALSE(peer.wroteFile);
      EXPECT_EQ(ours.exitCode, 7);
      EXPECT_FALSE(oursWrote);
      const std::string at = "p.asm(" + std::to_string(peer.errorLines.front()) + ")";
      EXPECT_NE(ours.err.find("* Error"), std::string::npos);
      EXPECT_NE(ours.err.find(at), std::string::npos) << "crasm's first error is at " << at;
      break;
    }
    case Expect::Departure: {
      EXPECT_EQ(ours.exitCode, c.exitCode);
      if (c.bytes) {
        EXPECT_TRUE(oursWrote);
        EXPECT_TRUE(mine == ParseBytes(c.bytes)) << "expected: " << c.bytes;
      } else {
        EXPECT_FALSE(oursWrote);
      }
      if (!*c.diagnostics) {
        EXPECT_EQ(ours.err, "");
      }
      std::istringstream parts(c.diagnostics);
      std::string part;
      while (std::getline(parts, part, '|'))
        EXPECT_NE(ours.err.find(part), std::string::npos) << "missing: " << part;
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Crasm, CrasmCases, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

// ---------------------------------------------------------------------------
// OUTPUT chooses the address file: with OUTPUT HEX and no --ihex or --srec,
// ours writes prog.hex beside the code file prog.bin, Intel HEX with crasm's
// bytes.

TEST(CrasmOutput, OutputHexWritesIntelHex) {
  const std::string crasm = FindOnPath("crasm");
  if (crasm.empty()) GTEST_SKIP() << "crasm is not installed";
  TempDir dir;
  dir.Write("prog.asm",
            " cpu 6800\n output hex\n * = $1000\nstart ldx #msg\n ldaa 0,x\n jsr put\n"
            " bra start\nput rts\nmsg asc \"HEX out, more than one record\"\n db 0\n"
            " * = $fff8\n dw start,start,start,start\n");
  PeerResult peer = RunCrasm(crasm, dir, "prog.asm", "peer.hex");
  ASSERT_TRUE(peer.errorLines.empty() && peer.wroteFile) << peer.run.out;
  const std::string peerText = dir.Read("peer.hex");
  ASSERT_EQ(peerText.substr(0, 1), ":") << peerText;
  const ByteMap peerBytes = IntelHexBytes(peerText);
  ASSERT_EQ(peerBytes.size(), 49u);  // 11 bytes of code, 29 + 1 of text, 8 of vectors

  RunResult ours = RunAssemblerProcess(dir.path(), {"--quiet", "--syntax=crasm", "prog.asm"});
  EXPECT_EQ(ours.exitCode, 0) << ours.err;
  EXPECT_EQ(ours.err, "");
  EXPECT_TRUE(dir.Exists("prog.bin"));
  EXPECT_FALSE(dir.Exists("prog.s19"));
  ASSERT_TRUE(dir.Exists("prog.hex"));
  const AddressFile hex = ReadIntelHexFile(dir.Read("prog.hex"));
  ASSERT_TRUE(hex.ok) << hex.error;
  EXPECT_GT(hex.dataRecords, 2u);
  ByteMap mine(hex.bytes.begin(), hex.bytes.end());
  EXPECT_TRUE(mine == peerBytes) << "ours:  " << Show(mine) << "\ncrasm: " << Show(peerBytes);
}

// The last OUTPUT line decides, as in crasm, and OUTPUT SCODE alone gives
// S-records; without OUTPUT there is no address file.
struct OutputCase {
  const char* name;
  const char* lines;
  const char* file;  // the address file crasm's choice stands for; nullptr: none
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class CrasmOutputChoice : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CrasmOutputChoice, SameFormatAsCrasm) {
  const std::string crasm = FindOnPath("crasm");
  if (crasm.empty()) GTEST_SKIP() << "crasm is not installed";
  const OutputCase& c = GetParam();
  TempDir dir;
  dir.Write("prog.asm", std::string(" cpu 6800\n") + c.lines + " * = $1000\n db 1,2,3\n");
  PeerResult peer = RunCrasm(crasm, dir, "prog.asm", "peer.out");
  ASSERT_TRUE(peer.errorLines.empty() && peer.wroteFile) << peer.run.out;
  const std::string peerText = dir.Read("peer.out");
  const bool peerHex = !peerText.empty() && peerText[0] == ':';
  const ByteMap peerBytes = peerHex ? IntelHexBytes(peerText) : SRecordBytes(peerText);
  ASSERT_EQ(peerBytes.size(), 3u) << peerText;
  // Without OUTPUT crasm writes S-records (its default for the 6800); ours
  // then writes only the code file.
  if (c.file) {
    ASSERT_EQ(peerHex, std::string(c.file).ends_with(".hex")) << peerText;
  }

  RunResult ours = RunAssemblerProcess(dir.path(), {"--quiet", "--syntax=crasm", "prog.asm"});
  EXPECT_EQ(ours.exitCode, 0) << ours.err;
  EXPECT_TRUE(dir.Exists("prog.bin"));
  EXPECT_EQ(dir.Exists("prog.hex"), c.file && std::string(c.file) == "prog.hex");
  EXPECT_EQ(dir.Exists("prog.s19"), c.file && std::string(c.file) == "prog.s19");
  if (c.file && dir.Exists(c.file)) {
    const std::string text = dir.Read(c.file);
    const AddressFile mine = peerHex ? ReadIntelHexFile(text) : ReadSRecordFile(text);
    ASSERT_TRUE(mine.ok) << mine.error;
    EXPECT_TRUE(ByteMap(mine.bytes.begin(), mine.bytes.end()) == peerBytes);
  }
}

const OutputCase kOutputCases[] = {
    {"scode", " output scode\n", "prog.s19"},
    {"hex_upper_case", " OUTPUT HEX\n", "prog.hex"},
    // The last OUTPUT wins.
    {"last_one_wins", " output hex\n output scode\n", "prog.s19"},
    {"none", "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Crasm, CrasmOutputChoice, ::testing::ValuesIn(kOutputCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
