// The real MC6800 programs of the shared corpus must assemble to their code
// files byte for byte, with no diagnostic, also when a listing and a cross
// reference are made; the listing must show each statement at the address and
// with the bytes that the corpus map gives. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/address_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mc6800::test {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(MC6800_SHARED_DIR) + "/corpus";

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kCorpus, ec))
    if (e.is_directory() && fs::exists(e.path() / (e.path().filename().string() + ".asm")))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("none");
  return names;
}

class CorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusTest, AssemblesToItsCodeFile) {
  const std::string& name = GetParam();
  fs::path folder = fs::path(kCorpus) / name;
  if (!fs::exists(folder / (name + ".asm"))) GTEST_SKIP() << "the corpus is not here";
  TempDir dir;
  dir.Write(name + ".asm", ReadFile(folder / (name + ".asm")));
  RunResult r = RunAssemblerProcess(dir.path(), {".B", name + ".asm"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string expected = ReadFile(folder / (name + ".bin"));
  std::string got = dir.Read(name + ".bin");
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(got[i])),
              static_cast<int>(static_cast<unsigned char>(expected[i])))
        << "first difference at code-file offset " << i << " (see " << name << ".map)";
}

// One line of a listing file: address, code field and line number text.
struct ListedLine {
  std::string address, field;
};

std::map<int, ListedLine> FirstLinesByNumber(const std::string& listing) {
  std::map<int, ListedLine> lines;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find("\r\n", start);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    start = end + 2;
    if (line.size() < 32) continue;
    std::string number = line.substr(26, 6);
    if (number.find_first_not_of(' ') == std::string::npos) continue;  // a continuation line
    lines.emplace(std::stoi(number), ListedLine{line.substr(3, 4), line.substr(9, 17)});
  }
  return lines;
}

std::string HexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

TEST_P(CorpusTest, ListingRunKeepsTheCodeAndListsTheMappedBytes) {
  const std::string& name = GetParam();
  fs::path folder = fs::path(kCorpus) / name;
  if (!fs::exists(folder / (name + ".asm"))) GTEST_SKIP() << "the corpus is not here";
  TempDir dir;
  dir.Write(name + ".asm", ReadFile(folder / (name + ".asm")));
  RunResult r = RunAssemblerProcess(dir.path(), {"/L", "/X", ".B", name + ".asm"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string code = dir.Read(name + ".bin");
  EXPECT_TRUE(code == ReadFile(folder / (name + ".bin"))) << "the listing run changed the code";
  EXPECT_FALSE(dir.Read(name + ".xrf").empty());

  std::map<int, ListedLine> listed = FirstLinesByNumber(dir.Read(name + ".lst"));
  std::istringstream map(ReadFile(folder / (name + ".map")));
  size_t offset, length;
  std::string address;
  int line;
  int checked = 0;
  while (map >> offset >> length >> address >> line) {
    SCOPED_TRACE("source line " + std::to_string(line));
    auto it = listed.find(line);
    ASSERT_NE(it, listed.end());
    for (char& c : address) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(it->second.address, address);
    const std::string& field = it->second.field;
    if (field.find("=$") != std::string::npos) {
      // The reserve form of DS: the count, then its first byte.
      EXPECT_EQ(std::stoul(field), length) << field;
      continue;
    }
    std::string shown;
    for (char c : field.substr(0, field.find('(')))
      if (c != ' ') shown += c;
    const std::string expected = HexOf(code.substr(offset, length));
    ASSERT_FALSE(shown.empty()) << field;
    EXPECT_EQ(expected.compare(0, shown.size(), shown), 0) << field << " vs " << expected;
    // Up to four bytes always fit on the one output line.
    if (length <= 4) {
      EXPECT_EQ(shown, expected);
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The outputs that carry addresses hold, address by address, the bytes of
// the corpus image (its fill rows are DS areas: gaps here), the image runs
// from the lowest to the highest address with $FF in the gaps, and the code
// file stays as it is.
TEST_P(CorpusTest, AddressOutputsHoldTheImage) {
  const std::string& name = GetParam();
  fs::path folder = fs::path(kCorpus) / name;
  if (!fs::exists(folder / (name + ".asm"))) GTEST_SKIP() << "the corpus is not here";
  TempDir dir;
  dir.Write(name + ".asm", ReadFile(folder / (name + ".asm")));
  RunResult r =
      RunAssemblerProcess(dir.path(), {".B", "--srec", "--ihex", "--image", name + ".asm"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(dir.Read(name + ".bin") == ReadFile(folder / (name + ".bin")));

  std::map<uint32_t, uint8_t> want;
  std::istringstream image(ReadFile(folder / (name + ".img")));
  std::string address, bytes, kind, line;
  while (image >> address >> bytes >> kind >> line) {
    if (kind != "code") continue;
    uint32_t a = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      want[(a + static_cast<uint32_t>(i / 2)) & 0xFFFF] =
          static_cast<uint8_t>(std::stoul(bytes.substr(i, 2), nullptr, 16));
  }
  ASSERT_FALSE(want.empty());
  AddressFile srec = ReadSRecordFile(dir.Read(name + ".s19"));
  ASSERT_TRUE(srec.ok) << srec.error;
  EXPECT_TRUE(srec.bytes == want) << "the S-records differ from " << name << ".img";
  AddressFile hex = ReadIntelHexFile(dir.Read(name + ".hex"));
  ASSERT_TRUE(hex.ok) << hex.error;
  EXPECT_TRUE(hex.bytes == want) << "the Intel HEX differs from " << name << ".img";
  const std::string rom = dir.Read(name + ".rom");
  const uint32_t low = want.begin()->first, high = want.rbegin()->first;
  ASSERT_EQ(rom.size(), high - low + 1);
  for (uint32_t a = low; a <= high; ++a) {
    auto it = want.find(a);
    ASSERT_EQ(static_cast<uint8_t>(rom[a - low]), it == want.end() ? 0xFF : it->second)
        << "image byte at " << a;
  }
}

// The bytes of an original tool's output, S-records or Intel HEX, by
// address; checksums are not checked, as the files came as they were found.
std::map<uint32_t, uint8_t> OriginalBytes(const std::string& text) {
  std::map<uint32_t, uint8_t> bytes;
  std::istringstream lines(text);
  std::string line;
  auto hex = [&](size_t at, size_t n) {
    return static_cast<uint32_t>(std::stoul(line.substr(at, n), nullptr, 16));
  };
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.size() >= 10 && line.compare(0, 2, "S1") == 0) {
      uint32_t count = hex(2, 2), address = hex(4, 4);
      for (uint32_t i = 0; i + 3 < count; ++i)
        bytes[(address + i) & 0xFFFF] = static_cast<uint8_t>(hex(8 + 2 * i, 2));
    } else if (line.size() >= 11 && line[0] == ':' && line.compare(7, 2, "00") == 0) {
      uint32_t count = hex(1, 2), address = hex(3, 4);
      for (uint32_t i = 0; i < count; ++i)
        bytes[(address + i) & 0xFFFF] = static_cast<uint8_t>(hex(9 + 2 * i, 2));
    }
  }
  return bytes;
}

// The programs as originally written assemble unchanged in the classic
// syntax to exactly the bytes, at exactly the addresses, of the output of
// the tools they were written for. flightsim refers to 28 page-zero
// variables before defining them: one pass takes the extended form there,
// --two-pass the direct one, as its tool did.
TEST_P(CorpusTest, OriginalGivesTheOriginalToolsBytes) {
  const std::string& name = GetParam();
  fs::path folder = fs::path(kCorpus) / name / "orig";
  if (!fs::exists(folder)) GTEST_SKIP() << "the corpus is not here";
  std::string source, output;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".asm") source = e.path().filename().string();
    if (ext == ".s19" || ext == ".hex") output = e.path().string();
  }
  ASSERT_FALSE(source.empty());
  ASSERT_FALSE(output.empty());
  const std::map<uint32_t, uint8_t> want = OriginalBytes(ReadFile(output));
  ASSERT_FALSE(want.empty());
  for (bool twoPass : {false, true}) {
    SCOPED_TRACE(twoPass ? "--two-pass" : "one pass");
    TempDir dir;
    dir.Write(source, ReadFile(folder / source));
    std::vector<std::string> args = {".B", "--syntax=motorola", "--srec=out.s19"};
    if (twoPass) args.push_back("--two-pass");
    args.push_back(source);
    RunResult r = RunAssemblerProcess(dir.path(), args);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    AddressFile srec = ReadSRecordFile(dir.Read("out.s19"));
    ASSERT_TRUE(srec.ok) << srec.error;
    if (name == "flightsim" && !twoPass) {
      EXPECT_EQ(srec.bytes.size(), want.size() + 28);
      continue;
    }
    EXPECT_EQ(srec.bytes.size(), want.size());
    for (const auto& [address, byte] : want) {
      auto it = srec.bytes.find(address);
      ASSERT_TRUE(it != srec.bytes.end()) << "no byte at " << address;
      ASSERT_EQ(it->second, byte) << "at " << address;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, CorpusTest, ::testing::ValuesIn(Programs()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace mc6800::test
