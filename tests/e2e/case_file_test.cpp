// The case file reader's placeholders and the rewriter that makes a case
// file's expected sections hold what a run gave.
#include "e2e/case_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program_text.h"

namespace mc6800::test {
namespace {

// A case with every kind of section, the placeholders, a wildcard, an
// escaped input file and a last line without a line end.
const std::string kCase =
    "# what the case shows\n"
    "args: /E prog .B\n"
    "=== file prog.asm\n"
    " NOP\n"
    "=== file raw.cfg escaped\n"
    "/W\\r\\n\n"
    "=== exit 1\n"
    "=== stdout\n"
    "{BANNER}\n"
    "1 line, 1 byte, {*}\n"
    "{USAGE}\n"
    "=== stderr\n"
    "Warning 1 at prog.asm(1)\n"
    "=== expect prog.err crlf\n"
    "Warning 1 at prog.asm(1)\n"
    "=== expect prog.bin escaped\n"
    "\\x01\n"
    "=== only prog.asm prog.err prog.bin";

std::string Times(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// The text with `from`, which it holds once, replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // If from is missing, at is npos and at + 1 wraps to 0; the second search then finds nothing
  // either, so only the first check fails and the text comes back unchanged. A second occurrence
  // fails the test too, since just the first one would be replaced.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The outcome kCase describes.
CaseOutcome SameOutcome() {
  CaseOutcome o;
  o.exitCode = 1;
  // BannerLine() has no line end of its own, while UsageText() brings its last one. The 0.01
  // seconds falls under the {*} of kCase.
  o.out = BannerLine() + "\n1 line, 1 byte, 0.01 seconds\n" + UsageText();
  o.err = "Warning 1 at prog.asm(1)\n";
  // The crlf section of prog.err stands for a line ended by CR LF; the escaped section of prog.bin
  // stands for the single byte 1, as the line end after \x01 in the case text is not content.
  o.files = {{"prog.err", "Warning 1 at prog.asm(1)\r\n"}, {"prog.bin", "\x01"}};
  return o;
}

TEST(CasePlaceholders, UsageStandsForTheWholeUsageText) {
  CaseFile c = ParseCaseFile("c", "=== stdout\n{BANNER}\nbefore\n{USAGE}\nafter\n");
  ASSERT_TRUE(c.out.has_value());
  EXPECT_EQ(*c.out, BannerLine() + "\nbefore\n" + UsageText() + "after\n");
  const std::string usage = UsageText();
  // With position 0, rfind can match only at the very start, so this checks how the text begins.
  EXPECT_EQ(usage.rfind("usage: 6800 [options] filename [options]\n", 0), 0u);
  // The 17 lines of the one-letter options, then one line per long option.
  const size_t longOptions = usage.find("\n  --");
  ASSERT_NE(longOptions, std::string::npos);
  // The line feed at longOptions ends the 17th line but lies outside the counted range, so 17
  // lines give 16.
  EXPECT_EQ(std::count(usage.begin(), usage.begin() + static_cast<long>(longOptions), '\n'), 16);
}

TEST(CasePlaceholders, AChangedUsageLineNoLongerMatches) {
  CaseFile c = ParseCaseFile("c", "=== stdout\n{USAGE}\n");
  ASSERT_TRUE(c.out.has_value());
  EXPECT_TRUE(MatchLines(*c.out, UsageText()));
  std::string changed = UsageText();
  // One changed letter, with the length kept, must be enough to break the match. The checks below
  // then add a line at the end and cut the text off from its last "  @xxx" on.
  changed.replace(changed.find("/Dxxx"), 5, "/Qxxx");
  EXPECT_FALSE(MatchLines(*c.out, changed));
  EXPECT_FALSE(MatchLines(*c.out, UsageText() + "one more line\n"));
  EXPECT_FALSE(MatchLines(*c.out, UsageText().substr(0, UsageText().rfind("  @xxx"))));
}

TEST(CaseRewrite, APassingCaseStaysByteForByte) {
  // The last line of kCase has no line end, so this also fails if the rewriter adds one.
  EXPECT_EQ(RewriteCaseText(kCase, SameOutcome()), kCase);
  // A file the run left that the case does not expect changes nothing.
  CaseOutcome other = SameOutcome();
  other.files["prog.lst"] = "listing\r\n";
  EXPECT_EQ(RewriteCaseText(kCase, other), kCase);
}

TEST(CaseRewrite, ChangedLinesAreWrittenAndMatchingOnesKept) {
  CaseOutcome o = SameOutcome();
  o.exitCode = 7;
  // The second line still fits its {*} pattern, so the added line must land between two kept
  // pattern lines.
  o.out = BannerLine() + "\n1 line, 1 byte, 2.5 seconds\nan added line\n" + UsageText();
  o.err = "* Error 101 at prog.asm(1), Invalid character\n";
  // Only the three sections that differ change; the unchanged lines of
  // stdout keep their placeholders and wildcard.
  std::string want = Replaced(kCase, "=== exit 1\n", "=== exit 7\n");
  want = Replaced(want, "{*}\n", "{*}\nan added line\n");
  // The header is part of the search text because the same warning line also stands in the
  // prog.err section, and Replaced accepts only a single occurrence.
  want = Replaced(want, "=== stderr\nWarning 1 at prog.asm(1)\n",
                  "=== stderr\n* Error 101 at prog.asm(1), Invalid character\n");
  EXPECT_EQ(RewriteCaseText(kCase, o), want);
}

TEST(CaseRewrite, LinesThatNoLongerMatchAreReplaced) {
  const std::string text = "=== stdout\nfirst {*}\nsecond\n{USAGE}\nlast\n";
  struct Case {
    const char* what;
    std::string out;
    std::string body;  // the stdout section afterwards
  };
  // Kept pattern lines follow the order of the output: in "lines moved", first {*} and second
  // still follow each other and stay, while last now comes before them and is written anew. A last
  // line without its line feed is followed by the marker <no line end>. Output that starts with
  // === gets a leading {*}, which can match an empty run and keeps the line from being read as a
  // header.
  const Case cases[] = {
      {"every line gone", "", ""},
      {"the wildcard line changed", "other\nsecond\n" + UsageText() + "last\n",
       "other\nsecond\n{USAGE}\nlast\n"},
      {"the usage text gone", "first x\nsecond\nlast\n", "first {*}\nsecond\nlast\n"},
      {"lines moved", "last\nfirst y\nsecond\n", "last\nfirst {*}\nsecond\n"},
      {"no line end at the end", "first z\nsecond", "first {*}\nsecond\n<no line end>\n"},
      {"a new banner and usage text", BannerLine() + " and more\n" + UsageText() + UsageText(),
       "{BANNER} and more\n{USAGE}\n{USAGE}\n"},
      {"a line that reads as a section header", "=== not a header\n", "{*}=== not a header\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseOutcome o;
    o.out = c.out;
    const std::string rewritten = RewriteCaseText(text, o);
    EXPECT_EQ(rewritten, "=== stdout\n" + c.body);
    // Reading the result back shows that the rewritten section accepts the very output it was made
    // from, whatever form its lines took.
    CaseFile parsed = ParseCaseFile("c", rewritten);
    ASSERT_TRUE(parsed.out.has_value());
    EXPECT_TRUE(MatchLines(*parsed.out, c.out)) << *parsed.out;
  }
}

TEST(CaseRewrite, ALongSectionWithOneLineChanged) {
  std::string pattern, out, want;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = "line " + std::to_string(i);
    pattern += i % 2 ? line + " {*}\n" : line + "\n";
    out += i % 2 ? line + " " + std::to_string(i * 7) + "\n" : line + "\n";
    want += i == 10000 ? "changed\n" : i % 2 ? line + " {*}\n" : line + "\n";
  }
  CaseOutcome o;
  o.out = Replaced(out, "\nline 10000\n", "\nchanged\n");
  EXPECT_EQ(RewriteCaseText("=== stdout\n" + pattern, o), "=== stdout\n" + want);
}

TEST(CaseRewrite, ExpectedFilesKeepTheirFormWhereTheyCan) {
  struct Case {
    const char* what;
    std::string header;  // the expect section's header, before and after
    std::string content;
    std::string section;  // the section afterwards
  };
  // A crlf section can hold only lines that all end with CR LF, so "a\r\nb" and a bare line feed
  // both turn it into an escaped one. There the line breaks of the section add nothing to the
  // content, and each line end is spelled out. The binary row has 4 + 14 = 18 bytes, hence lines
  // of 16 and 2; its first string is given a length because it contains a zero byte.
  const Case cases[] = {
      {"CR LF lines", "=== expect f crlf", "a\r\nb\r\n", "=== expect f crlf\na\nb\n"},
      {"line feed lines", "=== expect f", "a\n\tb\n", "=== expect f\na\n\tb\n"},
      {"empty", "=== expect f crlf", "", "=== expect f crlf\n"},
      {"CR LF lines, the last without its end", "=== expect f crlf", "a\r\nb",
       "=== expect f escaped\na\\r\\n\nb\n"},
      {"a bare line feed among CR LF lines", "=== expect f crlf", "a\nb\r\n",
       "=== expect f escaped\na\\n\nb\\r\\n\n"},
      {"a line that reads as a section header", "=== expect f", "=== x\n",
       "=== expect f escaped\n\\x3D== x\\n\n"},
      {"text with a backslash and a byte above 127", "=== expect f escaped", "a\\b\xe1\n",
       "=== expect f escaped\na\\\\b\\xE1\\n\n"},
      {"binary: sixteen bytes to a line", "=== expect f escaped",
       std::string("\x86\x41\0\n", 4) + std::string(14, '\x01'),
       "=== expect f escaped\n\\x86\\x41\\x00\\x0A" + Times("\\x01", 12) + "\n" +
           Times("\\x01", 2) + "\n"},
      {"a name with a blank", "=== expect \"a b\" crlf", "x\n",
       "=== expect \"a b\" escaped\nx\\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The outcome is keyed by the bare name; the quotes belong to the header alone.
    const std::string name = c.header.find("\"a b\"") != std::string::npos ? "a b" : "f";
    CaseOutcome o;
    o.files[name] = c.content;
    // The section that follows must come through untouched, which shows where the rewriter takes
    // the old body to end.
    const std::string text = c.header + "\nold\n=== only " + name + "\n";
    const std::string rewritten = RewriteCaseText(text, o);
    EXPECT_EQ(rewritten, c.section + "=== only " + name + "\n");
    CaseFile parsed = ParseCaseFile("c", rewritten);
    ASSERT_EQ(parsed.expectFiles.size(), 1u);
    EXPECT_EQ(parsed.expectFiles[0].first, name);
    EXPECT_EQ(parsed.expectFiles[0].second, c.content);
  }
}

TEST(CaseRewrite, WhatTheRunCannotTellIsKept) {
  CaseOutcome o = SameOutcome();
  // With -1 the rewriter has no exit code to write, so the section must still say exit 1 rather
  // than -1.
  o.exitCode = -1;  // the process did not exit
  o.files.erase("prog.bin");
  EXPECT_EQ(RewriteCaseText(kCase, o), kCase);
}

}  // namespace
}  // namespace mc6800::test
