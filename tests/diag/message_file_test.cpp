/*
 * Checks LookupMessageText against message files built byte by byte in memory, and against the
 * generated file that the build names. The hand-built half turns a list of entries and a set of
 * deviations into file bytes, writes them to a temporary directory and compares the lookup's
 * result and text with a table of cases. The generated half ties three sources together: the
 * numbers in Msg::kCatalogued, the catalogue text and the generated file must agree in both
 * directions. The two macros have to come from the build, or compilation stops.
 */
#include "diag/message_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "diag/msg.h"
#include "support/temp_dir.h"

#ifndef MC6800_GENERATED_MSGFILE
#error "MC6800_GENERATED_MSGFILE must name the generated message file"
#endif
#ifndef MC6800_CATALOGUE_TXT
#error "MC6800_CATALOGUE_TXT must name the message catalogue"
#endif

namespace mc6800 {
namespace {

using test::TempDir;

struct Entry {
  int16_t number;
  std::string text;
};

// How a hand-built message file deviates from a well-formed one.
struct Layout {
  // A length byte of 3 and then the three letters; the cases vary the length byte, a letter and
  // the letter case separately.
  std::string signature = std::string("\x03KDX", 4);
  uint16_t format = 100;
  uint32_t gapBeforeIndex = 0;    // bytes between the header and the index
  uint32_t gapBeforeTexts = 0;    // bytes between the index and the texts
  std::optional<uint16_t> count;  // index count written instead of the real one
  std::optional<size_t> cutAt;    // file truncated to this size
};

// Overwrites two bytes in place, low byte first: 100 becomes 64 00 in hex. The string must already
// reach past `at` + 1, since nothing is grown here.
void Put16(std::string& out, size_t at, uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& out, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) {
    out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

void Append16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Lays out header, index and texts the way the assembler expects them,
// with the deviations of `layout`. Texts follow each other in entry order.
std::string BuildMessageFile(const std::vector<Entry>& entries, const Layout& layout = {}) {
  const uint32_t indexOffset = 56 + layout.gapBeforeIndex;
  // Computed from the real number of entries, not from layout.count, so a false count leaves the
  // texts where the header says they are. With three entries and no gaps the index is at 56 and
  // the texts start at 56 + 2 + 12 = 70.
  const uint32_t textBase =
      indexOffset + 2 + 4 * static_cast<uint32_t>(entries.size()) + layout.gapBeforeTexts;
  std::string file(56, '\0');
  // The signature must have at least four bytes: a shorter one would shrink the header and shift
  // every field after it.
  file.replace(32, 4, layout.signature.substr(0, 4));
  Put16(file, 36, layout.format);
  Put32(file, 40, indexOffset);
  Put32(file, 52, textBase);
  // Zeros before the index read as an empty index to a reader that ignores
  // the index offset.
  file.append(layout.gapBeforeIndex, '\0');

  Append16(file, layout.count.value_or(static_cast<uint16_t>(entries.size())));
  std::string texts;
  for (const Entry& entry : entries) {
    Append16(file, static_cast<uint16_t>(entry.number));
    // The offset is relative to the text base and is taken before the text is added, so it points
    // at the length byte. It has 16 bits, so the last text must start below 65536.
    Append16(file, static_cast<uint16_t>(texts.size()));
    // One byte holds the length, which limits a text to 255 bytes.
    texts.push_back(static_cast<char>(entry.text.size()));
    texts += entry.text;
  }
  // The filler is not zero, so a reader that lands in the gap gets a wrong text rather than an
  // empty one.
  file.append(layout.gapBeforeTexts, '\xEE');
  file += texts;
  // Cutting comes last, so the header still names the offsets of the whole file.
  if (layout.cutAt) file.resize(*layout.cutAt);
  return file;
}

struct LookupCase {
  const char* name;
  std::vector<Entry> entries;
  Layout layout;
  int16_t number;
  bool found;
  std::string text;  // expected text when found
};

Layout WithSignature(const std::string& signature) {
  Layout layout;
  layout.signature = signature;
  return layout;
}

Layout WithFormat(uint16_t format) {
  Layout layout;
  layout.format = format;
  return layout;
}

Layout WithCount(uint16_t count) {
  Layout layout;
  layout.count = count;
  return layout;
}

Layout CutAt(size_t size) {
  Layout layout;
  layout.cutAt = size;
  return layout;
}

Layout WithGaps(uint32_t beforeIndex, uint32_t beforeTexts) {
  Layout layout;
  layout.gapBeforeIndex = beforeIndex;
  layout.gapBeforeTexts = beforeTexts;
  return layout;
}

// The texts get offsets 0, 19 and 36, each a length byte plus the text further on (1 + 18, then 1
// + 16). The number -5 is stored as FFFB.
const std::vector<Entry> kThree = {
    {1, "Value does not fit"}, {136, "Undefined symbol"}, {-5, "Internal"}};

std::vector<LookupCase> LookupCases() {
  // The longest text a length byte allows. The values wrap from FF to 00 and end at 7E, so zero
  // bytes and line feeds occur inside the text.
  const std::string allBytes = [] {
    std::string s;
    for (int i = 0; i < 255; ++i) s.push_back(static_cast<char>(0x80 + i));
    return s;
  }();
  // File offset of the length byte of entry 136's text in a file built from
  // kThree: header 56, index 2 + 3 * 4, then the 1 + 18 bytes of entry 1.
  const size_t secondTextStart = 56 + 2 + 12 + 1 + 18;
  // The cut text starts at 89, so a cut at 94 leaves its length byte and four of its 16
  // characters. The 100000 byte gap puts the text base at 100070; kept to 16 bits that would be
  // 34534, inside the filler.
  return {
      {"first entry", kThree, {}, 1, true, "Value does not fit"},
      {"middle entry", kThree, {}, 136, true, "Undefined symbol"},
      {"negative number", kThree, {}, -5, true, "Internal"},
      {"missing number", kThree, {}, 137, false, ""},
      {"number matched as signed 16 bits", {{-1, "minus one"}}, {}, -1, true, "minus one"},
      {"empty index", {}, {}, 1, false, ""},
      {"empty text", {{10, ""}}, {}, 10, true, ""},
      {"255 bytes of any code page", {{2, allBytes}}, {}, 2, true, allBytes},
      {"first of two equal numbers wins", {{7, "first"}, {7, "second"}}, {}, 7, true, "first"},
      {"signature KDY", kThree, WithSignature(std::string("\x03KDY", 4)), 1, false, ""},
      {"signature length byte 4", kThree, WithSignature(std::string("\x04KDX", 4)), 1, false, ""},
      {"signature in lower case", kThree, WithSignature(std::string("\x03kdx", 4)), 1, false, ""},
      {"format word 101", kThree, WithFormat(101), 1, false, ""},
      {"format word 0", kThree, WithFormat(0), 1, false, ""},
      {"count larger than the entries present", kThree, WithCount(9), 137, false, ""},
      {"count smaller than the entries present", kThree, WithCount(1), 136, false, ""},
      {"match before the index runs short", kThree, WithCount(9), 136, true, "Undefined symbol"},
      {"file shorter than the header", kThree, CutAt(50), 1, false, ""},
      {"empty file", kThree, CutAt(0), 1, false, ""},
      {"index count cut off", kThree, CutAt(57), 1, false, ""},
      {"text shorter than its length byte", kThree, CutAt(secondTextStart + 5), 136, false, ""},
      {"index away from the header", kThree, WithGaps(1000, 0), 136, true, "Undefined symbol"},
      {"text base above 64 KiB", kThree, WithGaps(0, 100000), 136, true, "Undefined symbol"},
  };
}

TEST(LookupMessageText, HandBuiltFiles) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (const LookupCase& c : LookupCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("case.err", BuildMessageFile(c.entries, c.layout));
    // Starting with a non-empty string shows that a failed lookup clears the text instead of
    // leaving the old one.
    std::string text = "left over";
    EXPECT_EQ(LookupMessageText(path, c.number, text), c.found);
    EXPECT_EQ(text, c.found ? c.text : std::string());
  }
}

TEST(LookupMessageText, TextBaseAndOffsetAreAdded) {
  // Many entries so that the last text offset is well above zero, together
  // with a text base past 64 KiB: both parts of the sum must be honoured.
  std::vector<Entry> entries;
  for (int16_t n = 0; n < 300; ++n) {
    entries.push_back({n, "message number " + std::to_string(n)});
  }
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.Write("big.err", BuildMessageFile(entries, WithGaps(0, 70000)));
  // For 299 the base is 56 + 2 + 1200 + 70000 = 71258 and the offset 5571, so its length byte is
  // at 76829. Number 0 has offset 0 and tests the base alone.
  for (int16_t n : {int16_t{0}, int16_t{150}, int16_t{299}}) {
    std::string text;
    EXPECT_TRUE(LookupMessageText(path, n, text)) << n;
    EXPECT_EQ(text, "message number " + std::to_string(n));
  }
}

TEST(LookupMessageText, UnreadablePaths) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // On Linux a directory can be opened for reading and only the read fails, so it takes another
  // path to failure than a missing file.
  for (const std::string& path : {dir.path() + "/no_such_file.err", dir.path(), std::string()}) {
    SCOPED_TRACE(path);
    std::string text = "left over";
    EXPECT_FALSE(LookupMessageText(path, 1, text));
    EXPECT_TRUE(text.empty());
  }
}

// Reads "NUMBER TEXT" lines of the catalogue, skipping comments and blank
// lines.
std::vector<Entry> ReadCatalogue(const std::string& path) {
  // A file that cannot be opened gives an empty list, which the caller must check. A number must
  // start in the first column: after a leading space std::stoi would get an empty string and
  // throw.
  std::vector<Entry> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (line.front() == '#') continue;
    const size_t blank = line.find(' ');
    // ASSERT_NE needs a function returning void, so the bad line is reported here and skipped by
    // the next statement.
    EXPECT_NE(blank, std::string::npos) << line;
    if (blank == std::string::npos) continue;
    // Only the first space separates; further spaces stay part of the text and must appear in the
    // generated file too.
    entries.push_back(
        {static_cast<int16_t>(std::stoi(line.substr(0, blank))), line.substr(blank + 1)});
  }
  return entries;
}

const std::set<int16_t> kCatalogued(std::begin(Msg::kCatalogued), std::end(Msg::kCatalogued));

TEST(GeneratedMessageFile, EveryCataloguedNumberHasText) {
  for (int16_t number : Msg::kCatalogued) {
    std::string text;
    EXPECT_TRUE(LookupMessageText(MC6800_GENERATED_MSGFILE, number, text)) << number;
    EXPECT_FALSE(text.empty()) << number;
  }
}

TEST(GeneratedMessageFile, NoInternalNumberNeedsText) {
  for (int16_t number : Msg::kCatalogued) EXPECT_GE(number, 0);
}

TEST(GeneratedMessageFile, CatalogueMatchesNumbersAndGeneratedTexts) {
  const std::vector<Entry> entries = ReadCatalogue(MC6800_CATALOGUE_TXT);
  ASSERT_FALSE(entries.empty());
  std::set<int16_t> seen;
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.number);
    EXPECT_TRUE(seen.insert(entry.number).second) << "duplicate";
    EXPECT_EQ(kCatalogued.count(entry.number), 1u) << "not catalogued";
    EXPECT_LE(entry.text.size(), 255u);
    // Bytes from 80 up fail whether char is signed or not: as negative values they miss the lower
    // bound, as positive ones the upper.
    for (char ch : entry.text) {
      EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "not printable ASCII";
    }
    std::string text;
    EXPECT_TRUE(LookupMessageText(MC6800_GENERATED_MSGFILE, entry.number, text));
    EXPECT_EQ(text, entry.text);
  }
  // The loop proves that each catalogue line has a listed number; this adds the reverse, that no
  // listed number lacks a line.
  EXPECT_EQ(seen, kCatalogued);
}

}  // namespace
}  // namespace mc6800
