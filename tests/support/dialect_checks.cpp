/*
 * Checks assembler output by reducing both sides to maps from address to byte and comparing those.
 * The expected side comes from a stored S-record file or from a few lines of table text, the
 * actual side from a separate assembler process run in a temporary directory. Maps are compared
 * through their printed form, so a mismatch shows as readable lines. The ASSERT macros leave the
 * current check at once, so later steps can rely on output that was read successfully.
 */
#include "support/dialect_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "support/address_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {

namespace fs = std::filesystem;

fs::path DialectFolder(const std::string& syntax) {
  // The parent of MC6800_EXAMPLES is taken as the root, so the examples and tests directories must
  // stay siblings.
  return fs::path(MC6800_EXAMPLES).parent_path() / "tests" / "dialects" / syntax;
}

std::string Runs(const std::map<uint32_t, uint8_t>& bytes) {
  std::string text;
  char buf[8];
  uint32_t next = 0;
  bool first = true;
  for (const auto& [address, byte] : bytes) {
    // A gap starts a new line: bytes at $0100, $0101 and $0200 give "0100: 86 41" and then "0200:
    // 01". Without `first`, an image starting at address 0 would get no heading, because `next`
    // also starts at 0.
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

PeerImage ReadPeerSRecords(const std::string& text) {
  PeerImage image;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Pair 0 is the count, pairs 1 and 2 the address, and pair `count` the checksum; data lies
    // between.
    auto byteAt = [&](size_t i) {
      return static_cast<uint32_t>(std::stoul(line.substr(2 + 2 * i, 2), nullptr, 16));
    };
    // A line too short to hold a count gets 0 and fails the next test, so byteAt never reads past
    // the end. The minimum of 3 covers two address bytes and the checksum.
    const size_t count = line.size() >= 4 ? byteAt(0) : 0;
    if (line[0] != 'S' || count < 3 || line.size() != 4 + 2 * count) {
      image.error = "not an S-record: " + line;
      return image;
    }
    uint32_t sum = 0;
    // The sum takes in the count and the checksum itself, hence `<=`. For S10401008674,
    // 04+01+00+86+74 is $FF, which passes.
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
  // An image without data must not compare equal to a run that wrote nothing.
  if (image.bytes.empty() && image.error.empty()) image.error = "no data records";
  return image;
}

Expectation ParseExpectation(const std::string& text) {
  Expectation want;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A blank line leaves `word` empty and reaches the last branch, which makes the whole
    // expectation unreadable.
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
        // "FF*3" splits into the hex byte FF and the decimal count 3; without a star, substr takes
        // the whole word.
        const size_t star = word.find('*');
        const int n = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
        const auto byte = static_cast<uint8_t>(std::stoul(word.substr(0, star), nullptr, 16));
        for (int i = 0; i < n; ++i) want.bytes[address++] = byte;
      }
    } else {
      want.ok = false;
    }
  }
  // Exactly one of "error" and some bytes must be given, so empty text or a lone "warning" is
  // rejected too.
  if (want.error == !want.bytes.empty() || (want.error && want.warning)) want.ok = false;
  return want;
}

std::vector<std::string> DialectPrograms(const std::string& syntax) {
  const fs::path folder = DialectFolder(syntax);
  std::vector<std::string> names;
  // With the error code, a missing folder gives an empty list instead of an exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const fs::path& p = e.path();
    if (p.extension() == ".asm" && fs::exists(folder / (p.stem().string() + ".expected.s19")))
      names.push_back(p.stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("none");
  return names;
}

void CheckDialectProgram(const std::string& syntax, const std::string& name) {
  const fs::path folder = DialectFolder(syntax);
  ASSERT_TRUE(fs::exists(folder / (name + ".asm"))) << "no dialect programs in " << folder;
  TempDir dir;
  // Every .inc and .asm file is copied, so a program that includes a neighbour still finds it.
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".asm" || e.path().extension() == ".inc")
      dir.Write(e.path().filename().string(), ReadFile(e.path()));
  RunResult r = RunAssemblerProcess(
      dir.path(), {"--quiet", "--syntax=" + syntax, "--srec=out.s19", name + ".asm"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const AddressFile ours = ReadSRecordFile(dir.Read("out.s19"));
  ASSERT_TRUE(ours.ok) << ours.error;
  const PeerImage want = ReadPeerSRecords(ReadFile(folder / (name + ".expected.s19")));
  ASSERT_EQ(want.error, "");
  EXPECT_EQ(Runs(ours.bytes), Runs(want.bytes));
  EXPECT_EQ(ours.entry, want.entry);
}

void CheckExpectationIsThePeers(const std::string& syntax, const std::string& name) {
  const fs::path folder = DialectFolder(syntax);
  ASSERT_TRUE(fs::exists(folder / (name + ".gas.s"))) << "no respelling for " << name;
  // This comes after the check for the respelling, so a missing .gas.s fails even where the tools
  // are not installed.
  for (const char* tool : {"m68hc11-as", "m68hc11-ld", "m68hc11-objcopy"})
    if (FindOnPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  dir.Write("build_expected.sh", ReadFile(folder.parent_path() / "build_expected.sh"));
  dir.Write(name + ".gas.s", ReadFile(folder / (name + ".gas.s")));
  // The script works on the copy in the temporary directory, so the stored file stays as it was
  // for the comparison.
  RunResult r = RunProgramProcess("sh", dir.path(), {"build_expected.sh", "."}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const PeerImage fresh = ReadPeerSRecords(dir.Read(name + ".expected.s19"));
  ASSERT_EQ(fresh.error, "");
  const PeerImage stored = ReadPeerSRecords(ReadFile(folder / (name + ".expected.s19")));
  ASSERT_EQ(stored.error, "");
  EXPECT_EQ(Runs(fresh.bytes), Runs(stored.bytes));
  EXPECT_EQ(fresh.entry, stored.entry);
}

void CheckDialectCase(const std::string& syntax, const std::string& origin,
                      const std::string& source, const std::string& expected,
                      const std::string& what) {
  const Expectation want = ParseExpectation(expected);
  ASSERT_TRUE(want.ok) << "the case's expectation cannot be read: " << expected;
  TempDir dir;
  dir.Write("case.asm", origin + source);
  RunResult r = RunAssemblerProcess(
      dir.path(), {"--quiet", "--syntax=" + syntax, "--srec=case.s19", "case.asm"});
  // An error case ends here: neither bytes nor an output file are looked at.
  if (want.error) {
    EXPECT_EQ(r.exitCode, 7) << what << "\n" << r.err;
    EXPECT_NE(r.err.find("* Error"), std::string::npos) << r.err;
    return;
  }
  if (want.warning) {
    // Despite the word "may" in the header, a case marked "warning" fails if the run ends with 0.
    EXPECT_EQ(r.exitCode, 1) << what << "\n" << r.err;
    EXPECT_NE(r.err.find("Warning"), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.err;
    EXPECT_EQ(r.err, "");
  }
  const AddressFile got = ReadSRecordFile(dir.Read("case.s19"));
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(Runs(got.bytes), Runs(want.bytes)) << what;
  // -1 means the case named no entry, and then the S9 address goes unchecked.
  if (want.entry >= 0) {
    EXPECT_EQ(got.entry, want.entry);
  }
}

}  // namespace mc6800::test
