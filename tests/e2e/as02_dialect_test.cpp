// as02 sources (Kingswood as02, the 6800 member of its "as" family) read with
// --syntax=as02. The dialect programs must give the bytes of their hand
// respelling for GNU as for the 68HC11 (NAME.expected.s19, which is rebuilt
// here from NAME.gas.s with the GNU tools when they are installed, so that it
// stays the peer's output), and each small case the bytes worked out by hand
// from the opcode table under as02's rules (C-like precedence, segments,
// page-zero forward references direct, a jump and a branch each taking the
// shorter form that reaches), or an error.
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

const fs::path kFolder = fs::path(MC6800_EXAMPLES).parent_path() / "tests" / "dialects" / "as02";

// A memory image as the runs of consecutive addresses, one line each,
// "HHHH: XX XX ...": what a failure shows of two images that differ.
std::string Runs(const std::map<uint32_t, uint8_t>& bytes) {
  std::string text;
  char buf[8];
  uint32_t next = 0;
  bool first = true;
  for (const auto& [address, byte] : bytes) {
    if (first || address != next) {
      std::snprintf(buf, sizeof buf, "%s%04X:", first ? "" : "\n", address);
      text += buf;
    }
    std::snprintf(buf, sizeof buf, " %02X", byte);
    text += buf;
    next = address + 1;
    first = false;
  }
  return text;
}

// The data bytes and the S9 address of GNU objcopy's S-records. They end
// their lines with LF and have no S5 record, so the strict reader of our own
// output does not apply; counts and checksums are checked all the same.
struct PeerImage {
  std::string error;  // empty when the file was read whole
  std::map<uint32_t, uint8_t> bytes;
  int32_t entry = -1;
};

PeerImage ReadPeerSRecords(const std::string& text) {
  PeerImage image;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto byteAt = [&](size_t i) {
      return static_cast<uint32_t>(std::stoul(line.substr(2 + 2 * i, 2), nullptr, 16));
    };
    const size_t count = line.size() >= 4 ? byteAt(0) : 0;
    if (line[0] != 'S' || count < 3 || line.size() != 4 + 2 * count) {
      image.error = "not an S-record: " + line;
      return image;
    }
    uint32_t sum = 0;
    for (size_t i = 0; i <= count; ++i) sum += byteAt(i);
    if ((sum & 0xFF) != 0xFF) {
      image.error = "bad checksum: " + line;
      return image;
    }
    const uint32_t address = byteAt(1) << 8 | byteAt(2);
    if (line[1] == '1')
      for (size_t i = 3; i < count; ++i)
        image.bytes[(address + static_cast<uint32_t>(i - 3)) & 0xFFFF] =
            static_cast<uint8_t>(byteAt(i));
    else if (line[1] == '9')
      image.entry = static_cast<int32_t>(address);
  }
  if (image.bytes.empty() && image.error.empty()) image.error = "no data records";
  return image;
}

// ---------------------------------------------------------------------------
// The dialect programs.

// The programs of the folder: each NAME.asm with its NAME.expected.s19.
std::vector<std::string> Programs() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kFolder, ec)) {
    const fs::path& p = e.path();
    if (p.extension() == ".asm" && fs::exists(kFolder / (p.stem().string() + ".expected.s19")))
      names.push_back(p.stem().string());
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("none");
  return names;
}

class As02Program : public ::testing::TestWithParam<std::string> {};

TEST_P(As02Program, GivesTheExpectedBytes) {
  const std::string& name = GetParam();
  ASSERT_TRUE(fs::exists(kFolder / (name + ".asm"))) << "no dialect programs in " << kFolder;
  TempDir dir;
  for (const auto& e : fs::directory_iterator(kFolder))
    if (e.path().extension() == ".asm" || e.path().extension() == ".inc")
      dir.Write(e.path().filename().string(), ReadFile(e.path()));
  RunResult r = RunAssemblerProcess(dir.path(),
                                    {"--quiet", "--syntax=as02", "--srec=out.s19", name + ".asm"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const AddressFile ours = ReadSRecordFile(dir.Read("out.s19"));
  ASSERT_TRUE(ours.ok) << ours.error;
  const PeerImage want = ReadPeerSRecords(ReadFile(kFolder / (name + ".expected.s19")));
  ASSERT_EQ(want.error, "");
  EXPECT_EQ(Runs(ours.bytes), Runs(want.bytes));
  EXPECT_EQ(ours.entry, want.entry);
}

// build_expected.sh, run on NAME.gas.s, writes the stored expectation again.
TEST_P(As02Program, ExpectationIsThePeersOutput) {
  const std::string& name = GetParam();
  ASSERT_TRUE(fs::exists(kFolder / (name + ".gas.s"))) << "no respelling for " << name;
  for (const char* tool : {"m68hc11-as", "m68hc11-ld", "m68hc11-objcopy"})
    if (FindOnPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  dir.Write("build_expected.sh", ReadFile(kFolder / "build_expected.sh"));
  dir.Write(name + ".gas.s", ReadFile(kFolder / (name + ".gas.s")));
  RunResult r = RunProgramProcess("sh", dir.path(), {"build_expected.sh"}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const PeerImage fresh = ReadPeerSRecords(dir.Read(name + ".expected.s19"));
  ASSERT_EQ(fresh.error, "");
  const PeerImage stored = ReadPeerSRecords(ReadFile(kFolder / (name + ".expected.s19")));
  ASSERT_EQ(stored.error, "");
  EXPECT_EQ(Runs(fresh.bytes), Runs(stored.bytes));
  EXPECT_EQ(fresh.entry, stored.entry);
}

INSTANTIATE_TEST_SUITE_P(Programs, As02Program, ::testing::ValuesIn(Programs()),
                         [](const auto& test) { return test.param; });

// ---------------------------------------------------------------------------
// The small cases. Each source is assembled as a whole file after the line
// "        org     $1000". `expected` holds one line per run of bytes,
// "HHHH: XX XX ..." (XX*N for N bytes XX; nothing else may be written),
// optionally "entry HHHH" for the S9 address and "warning" when the run may
// warn (exit code 1, not 0), or "error": the run must end with an error (exit
// code 7).

struct Expectation {
  bool ok = true;  // false when the table's text cannot be read
  bool error = false;
  bool warning = false;
  std::map<uint32_t, uint8_t> bytes;
  int32_t entry = -1;
};

Expectation ParseExpectation(const std::string& text) {
  Expectation want;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "error") {
      want.error = true;
    } else if (word == "warning") {
      want.warning = true;
    } else if (word == "entry") {
      words >> std::hex >> want.entry;
    } else if (word.size() == 5 && word.back() == ':') {
      uint32_t address = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
      while (words >> word) {
        const size_t star = word.find('*');
        const int n = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
        const auto byte = static_cast<uint8_t>(std::stoul(word.substr(0, star), nullptr, 16));
        for (int i = 0; i < n; ++i) want.bytes[address++] = byte;
      }
    } else {
      want.ok = false;
    }
  }
  if (want.error == !want.bytes.empty() || (want.error && want.warning)) want.ok = false;
  return want;
}

struct Case {
  const char* name;
  const char* what;
  const char* source;
  const char* expected;
};

// The cases of as02's rules; [U] where the rule applied is uncertain.
const Case kCases[] = {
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

// A failing case is shown by its name.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class As02Case : public ::testing::TestWithParam<Case> {};

TEST_P(As02Case, GivesTheTablesResult) {
  const Case& c = GetParam();
  const Expectation want = ParseExpectation(c.expected);
  ASSERT_TRUE(want.ok) << "the case's expectation cannot be read: " << c.expected;
  TempDir dir;
  dir.Write("case.asm", std::string("        org     $1000\n") + c.source);
  RunResult r =
      RunAssemblerProcess(dir.path(), {"--quiet", "--syntax=as02", "--srec=case.s19", "case.asm"});
  if (want.error) {
    EXPECT_EQ(r.exitCode, 7) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("* Error"), std::string::npos) << r.err;
    return;
  }
  if (want.warning) {
    EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("Warning"), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err, "");
  }
  const AddressFile got = ReadSRecordFile(dir.Read("case.s19"));
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(Runs(got.bytes), Runs(want.bytes)) << c.what;
  if (want.entry >= 0) {
    EXPECT_EQ(got.entry, want.entry);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, As02Case, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mc6800::test
