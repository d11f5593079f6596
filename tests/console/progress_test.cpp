// The progress display: the shortened file name, the summary line of a
// finished file, the bar with its redraw rules, and the banner layout.
// The console streams are temporary files; for the bar the console is
// declared a terminal, and what it is sent is played onto one screen row
// so that the columns can be checked whatever control sequences are used.
#include "console/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/run_state.h"
#include "driver/startup.h"
#include "source/file_numbers.h"
#include "source/scanner.h"
#include "source/source_input.h"
#include "source/source_stack.h"
#include "support/temp_dir.h"

namespace mc6800 {
namespace {

constexpr char kFilled[] = "\u2588";
constexpr char kEmpty[] = "\u2568";

// Everything written to the stream from the offset on.
std::string ReadFrom(FILE* f, long from = 0) {
  fflush(f);
  std::string text;
  char buf[4096];
  ssize_t n;
  off_t at = from;
  while ((n = pread(fileno(f), buf, sizeof buf, at)) > 0) {
    text.append(buf, n);
    at += n;
  }
  return text;
}

long EndOf(FILE* f) {
  fflush(f);
  return static_cast<long>(lseek(fileno(f), 0, SEEK_END));
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++n;
  return n;
}

// Characters, not bytes, of a UTF-8 text.
int Columns(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// One screen row of a VT100-like terminal: printable characters (UTF-8),
// carriage return, and the cursor-forward, cursor-back, column and
// erase-to-end-of-line sequences; cursor visibility is accepted and ignored.
// Anything that would leave the row is recorded.
class ScreenRow {
 public:
  explicit ScreenRow(int width) : width_(width), cells_(width, " ") {}

  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char c = bytes[i];
      if (c == '\r') {
        col_ = 1;
        pending_ = false;
        ++i;
      } else if (c == '\n') {
        ++lineFeeds_;
        ++i;
      } else if (c == 0x1b) {
        i = Sequence(bytes, i);
      } else {
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        Put(bytes.substr(i, len));
        i += len;
      }
    }
  }

  // Columns from..to (from 1), joined.
  std::string Text(int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += cells_[c - 1];
    return s;
  }
  bool overflow() const { return overflow_; }
  int lineFeeds() const { return lineFeeds_; }
  const std::string& unknown() const { return unknown_; }
  int column() const { return col_; }

 private:
  void Put(const std::string& glyph) {
    if (pending_) {
      overflow_ = true;  // would wrap to the next row
      return;
    }
    cells_[col_ - 1] = glyph;
    if (col_ == width_)
      pending_ = true;
    else
      ++col_;
  }

  size_t Sequence(const std::string& b, size_t i) {
    size_t start = i;
    if (i + 1 >= b.size() || b[i + 1] != '[') {
      unknown_ += b.substr(i, 2);
      return i + 2;
    }
    i += 2;
    bool priv = i < b.size() && b[i] == '?';
    if (priv) ++i;
    int n = -1;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') n = (n < 0 ? 0 : n * 10) + (b[i++] - '0');
    if (i >= b.size()) {
      unknown_ += b.substr(start);
      return i;
    }
    char f = b[i++];
    int count = n < 0 ? 1 : n;
    if (priv && n == 25 && (f == 'h' || f == 'l')) return i;
    pending_ = false;
    switch (f) {
      case 'C':
        col_ = std::min(width_, col_ + count);
        break;
      case 'D':
        col_ = std::max(1, col_ - count);
        break;
      case 'G':
        col_ = std::max(1, std::min(width_, count));
        break;
      case 'K':
        if (n <= 0)
          for (int c = col_; c <= width_; ++c) cells_[c - 1] = " ";
        else
          unknown_ += b.substr(start, i - start);
        break;
      default:
        unknown_ += b.substr(start, i - start);
    }
    return i;
  }

  int width_;
  std::vector<std::string> cells_;
  int col_ = 1;
  bool pending_ = false;
  bool overflow_ = false;
  int lineFeeds_ = 0;
  std::string unknown_;
};

// ---------------------------------------------------------------------------
// The shortened name.

struct NameCase {
  const char* name;
  const char* shown;
};

TEST(ProgressName, ShortenedByExtensionNameAndDirectory) {
  const NameCase table[] = {
      // 16 characters or fewer: whole, however long the parts.
      {"prog.asm", "prog.asm"},
      {"abcdefghijklmnop", "abcdefghijklmnop"},
      {"abcdefgh.asmxyzq", "abcdefgh.asmxyzq"},
      {"a/b/c/d/e/f/g/hi", "a/b/c/d/e/f/g/hi"},
      // The extension keeps three characters.
      {"abcd.efghijklmnopq", "abcd.efg"},
      {"src/abc/defg.asmx", "src/abc/defg.asm"},
      // The bare name keeps eight.
      {"abcdefghijklm.asm", "abcdefgh.asm"},
      {"abcdefghi.asmx-long", "abcdefgh.asm"},
      // Both, and a directory short enough to stay.
      {"abcdefghijkl.source", "abcdefgh.sou"},
      {"src/abcdefghij.asm", "src/abcdefgh.asm"},
      // A long directory: "..." and the last 12 characters.
      {"/home/user/work/abcdefghij.asmx", "...abcdefgh.asm"},
      {"/tmp/abcdefgh.asmx", "...abcdefgh.asm"},
      {"/usr/local/include/m.asm", "...nclude/m.asm"},
      // No '.' at all: no extension, so nothing is cut to three characters;
      // the bare name loses the characters from its ninth up to before its
      // last one.
      {"abcdefghijklmnopqrst", "abcdefght"},
      {"/srv/projects/abcdefghijklmn", "...ts/abcdefghn"},
      // A '.' only in a directory is no extension either.
      {"/home/me.d/abcdefghijklmn", "....d/abcdefghn"},
      // Backslash and slash both separate; the later one counts.
      {"c:\\work\\project\\abcdefghij.asmx", "...abcdefgh.asm"},
      {"dir/sub\\abcdefghijkl.asm", "...abcdefgh.asm"},
      {"dir\\sub/abcdefghijkl.asm", "...abcdefgh.asm"},
  };
  for (const NameCase& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortProgressName(c.name), c.shown);
    EXPECT_LE(ShortProgressName(c.name).size(), 16u);
  }
}

TEST(ProgressName, ShowFileNameResetsTheRedrawState) {
  progress.LastSecond = 7;
  progress.ProgressThreshold = 123;
  ShowFileName("/home/user/work/abcdefghij.asmx");
  EXPECT_EQ(progress.ProgressName, "...abcdefgh.asm");
  EXPECT_EQ(progress.LastSecond, 60);
  EXPECT_EQ(progress.ProgressThreshold, 0);
}

// ---------------------------------------------------------------------------
// Fixture: the console on temporary files, one source file open.

class ProgressFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = tmpfile();
    con_ = tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(con_, nullptr);
    InitConsole(out_, con_, nullptr);
    console.columns = 80;
    run = {};
    ResetSourceModule();
  }
  void TearDown() override {
    ResetSourceInput();
    fileNames = {};
    fclose(out_);
    fclose(con_);
    console = ConsoleState{};
  }

  void Open(const std::string& bytes) {
    dir_.Write("prog.asm", bytes);
    OpenSourceFile(dir_.File("prog.asm"), std::nullopt);
    ASSERT_NE(src.CurrentFrame, nullptr);
    progress.ProgressName = "prog.asm";
  }

  test::TempDir dir_;
  FILE* out_ = nullptr;
  FILE* con_ = nullptr;
};

// ---------------------------------------------------------------------------
// The summary line.

struct SummaryCase {
  int columns;
  uint32_t lines;
  uint32_t codeStart;
  uint32_t codeCount;
  bool listingPass;
  const char* name;
  const char* line;
};

using ProgressSummary = ProgressFixture;

TEST_F(ProgressSummary, Forms) {
  const SummaryCase table[] = {
      // Plural lines and bytes; the bytes are those since the file opened.
      {80, 12, 10, 62, false, "prog.asm", "        prog.asm   12 lines,    52($0034) bytes.\n"},
      // Singular both: comma and a blank, so the byte field stays in place.
      {80, 1, 0, 1, false, "prog.asm", "        prog.asm    1 line,      1($0001) byte.\n"},
      {80, 1, 5, 2753, false, "prog.asm", "        prog.asm    1 line,   2748($0abc) bytes.\n"},
      {80, 2, 0, 1, false, "prog.asm", "        prog.asm    2 lines,     1($0001) byte.\n"},
      {80, 0, 0, 65535, false, "prog.asm", "        prog.asm    0 lines, 65535($ffff) bytes.\n"},
      {80, 12345, 0, 4, false, "prog.asm", "        prog.asm 12345 lines,     4($0004) bytes.\n"},
      {80, 3, 0, 2, false, "abcdefghijkl.asm",
       "abcdefghijkl.asm    3 lines,     2($0002) bytes.\n"},
      // No bytes: no byte part.
      {80, 0, 0, 0, false, "prog.asm", "        prog.asm    0 lines.\n"},
      {80, 1, 0, 0, false, "prog.asm", "        prog.asm    1 line.\n"},
      {80, 7, 40, 40, false, "prog.asm", "        prog.asm    7 lines.\n"},
      // The listing pass never shows bytes.
      {80, 12, 0, 52, true, "prog.asm", "        prog.asm   12 lines.\n"},
      {80, 1, 0, 1, true, "prog.asm", "        prog.asm    1 line.\n"},
      // Fewer than 50 columns: the count in parentheses, no separator.
      {40, 12, 10, 62, false, "prog.asm", "        prog.asm(  12),    52($0034) bytes.\n"},
      {40, 1, 0, 1, false, "prog.asm", "        prog.asm(   1),     1($0001) byte.\n"},
      {40, 12, 0, 52, true, "prog.asm", "        prog.asm(  12).\n"},
      {49, 0, 0, 0, false, "prog.asm", "        prog.asm(   0).\n"},
      {50, 12, 10, 62, false, "prog.asm", "        prog.asm   12 lines,    52($0034) bytes.\n"},
  };
  Open(" NOP\n");
  for (const SummaryCase& c : table) {
    SCOPED_TRACE(testing::Message()
                 << c.columns << " columns, " << c.lines << " lines, " << c.codeCount - c.codeStart
                 << " bytes" << (c.listingPass ? ", listing pass" : ""));
    console.columns = c.columns;
    run.ListFlags = c.listingPass ? ListingPass : 0;
    run.CodeByteCount = c.codeCount;
    src.CurrentFrame->CodeStart = c.codeStart;
    src.CurrentFrame->LinesRead = c.lines;
    progress.ProgressName = c.name;
    long from = EndOf(out_);
    long conFrom = EndOf(con_);
    FileSummaryLine(false, c.lines, c.codeCount - c.codeStart);
    EXPECT_EQ(ReadFrom(out_, from), c.line);
    EXPECT_EQ(ReadFrom(con_, conFrom), "");
  }
}

TEST_F(ProgressSummary, ByteFieldInTheSameColumnForOneAndManyLines) {
  Open(" NOP\n");
  std::vector<std::string> lines;
  for (uint32_t count : {1u, 2u, 100u}) {
    long from = EndOf(out_);
    FileSummaryLine(false, count, 3);
    lines.push_back(ReadFrom(out_, from));
  }
  ASSERT_EQ(lines.size(), 3u);
  size_t at = lines[0].find("($");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(lines[1].find("($"), at);
  EXPECT_EQ(lines[2].find("($"), at);
  EXPECT_EQ(lines[0].size(), lines[1].size());
}

TEST_F(ProgressSummary, ToTheConsoleWhenAsked) {
  Open(" NOP\n");
  run.ListFlags = ListingPass;
  long from = EndOf(out_);
  FileSummaryLine(true, 4, 0);
  EXPECT_EQ(ReadFrom(con_), "        prog.asm    4 lines.\n");
  EXPECT_EQ(ReadFrom(out_, from), "");
}

// ---------------------------------------------------------------------------
// The bar.

class ProgressBar : public ProgressFixture {
 protected:
  // A 1000-byte source; the console becomes an 80-column terminal.
  void SetUp() override {
    ProgressFixture::SetUp();
    Open(std::string(1000, 'x'));
    ASSERT_EQ(src.CurrentFrame->FileSize, 1000);
    ASSERT_EQ(progress.BarWidth, 52);
    console.terminal = true;
    console.outTerminal = true;
    run.RunFlags &= ~ShowMemory;
    src.CurrentFrame->LinesRead = 7;
  }

  // Puts the window so that its scan position is at file offset
  // read - fill + pos.
  void Place(int read, int fill, int pos) {
    uint8_t scratch[1000];
    int64_t at = src.CurrentFrame->File.Position();
    if (read > at) {
      ASSERT_EQ(src.CurrentFrame->File.Read(scratch, static_cast<int>(read - at)), read - at);
    }
    ASSERT_EQ(src.CurrentFrame->File.Position(), read);
    scan.Fill = fill;
    scan.Pos = pos;
    scan.TokenStart = pos;
  }

  // Runs the update, with the last redraw long enough ago, and gives back
  // what it wrote.
  std::string Update(bool final) {
    long from = EndOf(con_);
    progress.LastDrawn = 0;
    UpdateProgress(final);
    return ReadFrom(con_, from);
  }

  // The update while the clock shows the second of the last redraw;
  // repeated if the clock moves on meanwhile.
  std::optional<std::string> UpdateInSameSecond(bool final, int32_t threshold) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      uint8_t second = GetTime().second;
      progress.LastSecond = second;
      progress.ProgressThreshold = threshold;
      std::string written = Update(final);
      if (GetTime().second == second) return written;
      usleep(1000);
    }
    return std::nullopt;
  }

  const std::string head_ = "        prog.asm(   7) ";
};

struct BarCase {
  int read, fill, pos;  // scan position at file offset read - fill + pos
  int filled;           // p / 1000 * 52, to the nearest integer
  int32_t threshold;    // 1000 / 52 * (filled + 0.5) - p, to the nearest
};

TEST_F(ProgressBar, CellsFollowTheFileOffset) {
  const BarCase table[] = {
      {0, 0, 0, 0, 10},         // 0 cells; 9.6 bytes to the first
      {100, 100, 9, 0, 1},      // 0.468 -> 0
      {100, 100, 10, 1, 19},    // 0.52 -> 1; 28.8 - 10
      {300, 100, 50, 13, 10},   // 250: 13 exactly
      {1000, 100, 90, 51, 0},   // 990: 51.48 -> 51; 990.38 - 990
      {1000, 100, 91, 52, 19},  // 991: 51.53 -> 52
      {1000, 100, 100, 52, 10},
  };
  for (const BarCase& c : table) {
    int p = c.read - c.fill + c.pos;
    SCOPED_TRACE(testing::Message() << "offset " << p);
    ResetSourceInput();
    Open(std::string(1000, 'x'));
    src.CurrentFrame->LinesRead = 7;
    Place(c.read, c.fill, c.pos);
    progress.LastSecond = 60;
    progress.ProgressThreshold = 0;
    std::string written = Update(false);
    EXPECT_EQ(Count(written, kFilled), c.filled);
    EXPECT_EQ(Count(written, kEmpty), 52 - c.filled);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front(), '\r');
    EXPECT_EQ(written.back(), '\r');
    EXPECT_EQ(progress.ProgressThreshold, c.threshold);

    ScreenRow row(80);
    row.Feed(written);
    EXPECT_EQ(row.Text(1, 23), head_);
    EXPECT_EQ(row.Text(24, 23 + c.filled), Repeat(kFilled, c.filled));
    EXPECT_EQ(row.Text(24 + c.filled, 75), Repeat(kEmpty, 52 - c.filled));
    EXPECT_EQ(row.Text(76, 80), "     ");  // no memory field asked for
    EXPECT_EQ(row.column(), 1);
    EXPECT_FALSE(row.overflow());
    EXPECT_EQ(row.lineFeeds(), 0);
    EXPECT_EQ(row.unknown(), "");
  }
}

TEST_F(ProgressBar, FiveDigitLineNumberShiftsTheBarOneColumn) {
  src.CurrentFrame->LinesRead = 12345;
  Place(300, 100, 50);  // 13 cells
  progress.LastSecond = 60;
  ScreenRow row(80);
  row.Feed(Update(false));
  EXPECT_EQ(row.Text(1, 24), "        prog.asm(12345) ");
  EXPECT_EQ(row.Text(25, 37), Repeat(kFilled, 13));
  EXPECT_EQ(row.Text(38, 76), Repeat(kEmpty, 39));
  EXPECT_FALSE(row.overflow());
}

TEST_F(ProgressBar, EmptyFileCountsAsOneByte) {
  ResetSourceInput();
  Open("");
  ASSERT_EQ(src.CurrentFrame->FileSize, 1);
  src.CurrentFrame->LinesRead = 0;
  progress.LastSecond = 60;
  progress.ProgressThreshold = 0;
  std::string written = Update(false);
  EXPECT_EQ(Count(written, kFilled), 0);
  EXPECT_EQ(Count(written, kEmpty), 52);
  // 1 / 52 * 0.5 - 0 rounds to 0.
  EXPECT_EQ(progress.ProgressThreshold, 0);
  FullRedraw();
  written = Update(false);
  EXPECT_EQ(Count(written, kEmpty), 52);
  ScreenRow row(80);
  row.Feed(written);
  EXPECT_EQ(row.Text(1, 23), "        prog.asm(   0) ");
  EXPECT_EQ(row.Text(24, 75), Repeat(kEmpty, 52));
}

TEST_F(ProgressBar, BarNotDueLeavesTheCellsAsDrawn) {
  Place(300, 100, 50);
  progress.LastSecond = 60;
  ScreenRow row(80);
  row.Feed(Update(false));  // 13 cells drawn
  ASSERT_EQ(row.Text(24, 36), Repeat(kFilled, 13));
  // A new second, but the scan position is short of the threshold.
  src.CurrentFrame->LinesRead = 8;
  progress.LastSecond = 60;
  progress.ProgressThreshold = 60;
  std::string written = Update(false);
  EXPECT_EQ(Count(written, kFilled) + Count(written, kEmpty), 0);
  EXPECT_EQ(progress.ProgressThreshold, 60);
  row.Feed(written);
  EXPECT_EQ(row.Text(1, 23), "        prog.asm(   8) ");
  EXPECT_EQ(row.Text(24, 36), Repeat(kFilled, 13));
  EXPECT_EQ(row.Text(37, 75), Repeat(kEmpty, 39));
}

TEST_F(ProgressBar, SameSecondSkipsUnlessDueOrForced) {
  Place(300, 100, 50);
  // Not due: nothing at all.
  std::optional<std::string> skipped = UpdateInSameSecond(false, 5);
  ASSERT_TRUE(skipped.has_value()) << "the clock never held still";
  EXPECT_EQ(*skipped, "");
  // Due (threshold reached zero or below): redrawn with the bar.
  for (int32_t threshold : {0, -1}) {
    SCOPED_TRACE(threshold);
    std::optional<std::string> due = UpdateInSameSecond(false, threshold);
    ASSERT_TRUE(due.has_value());
    EXPECT_NE(due->find(head_), std::string::npos);
    EXPECT_EQ(Count(*due, kFilled), 13);
    EXPECT_EQ(Count(*due, kEmpty), 39);
  }
  // The final update is never skipped.
  std::optional<std::string> last = UpdateInSameSecond(true, 5);
  ASSERT_TRUE(last.has_value());
  EXPECT_NE(last->find(head_), std::string::npos);
}

TEST_F(ProgressBar, ForcedRedrawWithinTheSameSecond) {
  Place(300, 100, 50);
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint8_t second = GetTime().second;
    progress.LastSecond = second;
    progress.ProgressThreshold = 5;
    progress.LastDrawn = 0;
    long from = EndOf(con_);
    FullRedraw();
    UpdateProgress(false);
    std::string written = ReadFrom(con_, from);
    if (GetTime().second != second) continue;
    EXPECT_NE(written.find(head_), std::string::npos);
    EXPECT_EQ(Count(written, kFilled), 13);
    EXPECT_EQ(Count(written, kEmpty), 39);
    return;
  }
  FAIL() << "the clock never held still";
}

TEST_F(ProgressBar, FullRedrawDrawsAtOnce) {
  // After a diagnostic the progress line is redrawn in full right away,
  // unless it was drawn less than 40 ms ago.
  Place(300, 100, 50);
  progress.LastSecond = GetTime().second;
  progress.ProgressThreshold = 5;
  progress.LastDrawn = 0;
  long from = EndOf(con_);
  FullRedraw();
  std::string written = ReadFrom(con_, from);
  EXPECT_NE(written.find(head_), std::string::npos);
  EXPECT_EQ(Count(written, kFilled), 13);
  EXPECT_EQ(Count(written, kEmpty), 39);
}

TEST_F(ProgressBar, FinalUpdateRemovesBarAndMemory) {
  run.RunFlags |= ShowMemory;
  Place(300, 100, 50);
  progress.LastSecond = 60;
  ScreenRow row(80);
  row.Feed(Update(false));
  ASSERT_EQ(row.Text(24, 36), Repeat(kFilled, 13));
  src.CurrentFrame->LinesRead = 9;
  std::string written = Update(true);
  EXPECT_EQ(Count(written, kFilled) + Count(written, kEmpty), 0);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), '\r');
  EXPECT_EQ(written.back(), '\r');
  row.Feed(written);
  EXPECT_EQ(row.Text(1, 23), "        prog.asm(   9) ");
  EXPECT_EQ(row.Text(24, 80), std::string(57, ' '));
  EXPECT_EQ(row.column(), 1);
}

TEST_F(ProgressBar, MemoryFieldInTheLastFiveColumns) {
  run.RunFlags |= ShowMemory;
  Place(300, 100, 50);
  progress.LastSecond = 60;
  std::string written = Update(false);
  ScreenRow row(80);
  row.Feed(written);
  EXPECT_FALSE(row.overflow()) << "the line runs past column 80";
  EXPECT_EQ(row.Text(24, 75), Repeat(kFilled, 13) + Repeat(kEmpty, 39));
  std::string memory = row.Text(76, 79);
  // Kilobytes, or the larger unit whose count fits in the four columns.
  std::string unit = row.Text(80, 80);
  EXPECT_TRUE(unit == "K" || unit == "M" || unit == "G" || unit == "T") << unit;
  // The right-aligned count in columns 76 to 79.
  size_t first = memory.find_first_not_of(' ');
  ASSERT_NE(first, std::string::npos) << memory;
  EXPECT_EQ(memory.find_first_not_of("0123456789", first), std::string::npos) << memory;
  EXPECT_EQ(row.column(), 1);
}

TEST_F(ProgressBar, NothingWrittenOffATerminalOrWithoutAFile) {
  console.terminal = false;
  Place(300, 100, 50);
  progress.LastSecond = 60;
  EXPECT_EQ(Update(false), "");
  EXPECT_EQ(Update(true), "");
  FullRedraw();
  EXPECT_EQ(Update(false), "");
  EXPECT_EQ(ReadFrom(con_), "");

  console.terminal = true;
  ResetSourceInput();
  progress.LastSecond = 60;
  EXPECT_EQ(Update(false), "");
  EXPECT_EQ(Update(true), "");
}

TEST_F(ProgressBar, AtMostOneRedrawIn40Milliseconds) {
  Place(300, 100, 50);
  progress.LastSecond = 60;
  ASSERT_NE(Update(false).find(head_), std::string::npos);
  // Drawn just now: even a forced redraw waits, but the final state does not.
  long from = EndOf(con_);
  FullRedraw();
  UpdateProgress(false);
  EXPECT_EQ(ReadFrom(con_, from), "");
  from = EndOf(con_);
  UpdateProgress(true);
  EXPECT_NE(ReadFrom(con_, from).find(head_), std::string::npos);
  // 40 ms on, the forced redraw is drawn.
  progress.LastDrawn = MonotonicMillis() - 40;
  from = EndOf(con_);
  FullRedraw();
  std::string written = ReadFrom(con_, from);
  EXPECT_EQ(Count(written, kFilled), 13);
  EXPECT_EQ(Count(written, kEmpty), 39);
}

TEST_F(ProgressBar, OnlyWhenBothStreamsAreTerminals) {
  Place(300, 100, 50);
  progress.LastSecond = 60;
  console.outTerminal = false;  // | tee log
  EXPECT_EQ(Update(false), "");
  EXPECT_EQ(Update(true), "");
  console.outTerminal = true;
  EXPECT_NE(Update(false), "");
}

TEST_F(ProgressBar, ALaterTextErasesTheLineFirst) {
  Place(300, 100, 50);
  for (bool toConsole : {true, false}) {
    SCOPED_TRACE(toConsole ? "console" : "standard output");
    progress.LastSecond = 60;
    ASSERT_EQ(Count(Update(false), kFilled), 13);
    long from = EndOf(con_);
    if (toConsole)
      Con("abc\n");
    else
      Out("abc\n");
    FlushOut();
    // The erase comes before the text (which went to its own stream).
    EXPECT_EQ(ReadFrom(con_, from), toConsole ? "\r\x1b[Kabc\n" : "\r\x1b[K");
    // The next redraw draws the whole bar again, not only what changed.
    progress.ProgressThreshold = 60;
    progress.LastSecond = 60;
    std::string redraw = Update(false);
    EXPECT_EQ(Count(redraw, kFilled), 13);
  }
}

TEST_F(ProgressBar, NotDrawnOverATextThatHasNotEndedItsLine) {
  Place(300, 100, 50);
  progress.LastSecond = 60;
  Con("*** partial");
  EXPECT_EQ(Update(false), "");
  Con("\n");
  EXPECT_NE(Update(false), "");
}

TEST_F(ProgressBar, BarWidthFollowsTheScreen) {
  for (int columns : {80, 40, 132}) {
    console.columns = columns;
    InitProgress();
    EXPECT_EQ(progress.BarWidth, columns - 28);
  }
  // A 40-column screen: a 12-cell bar, 250 of 1000 bytes -> 3 cells.
  console.columns = 40;
  InitProgress();
  progress.ProgressName = "prog.asm";
  Place(300, 100, 50);
  std::string written = Update(false);
  EXPECT_EQ(Count(written, kFilled), 3);
  EXPECT_EQ(Count(written, kEmpty), 9);
  // 1000 / 12 * 3.5 - 250 = 41.67
  EXPECT_EQ(progress.ProgressThreshold, 42);
}

// ---------------------------------------------------------------------------
// The banner line.

struct BannerCase {
  int columns;
  const char* left;
  const char* middle;
  const char* right;
  const char* line;
};

using ProgressBanner = ProgressFixture;

TEST_F(ProgressBanner, SpreadOverTheScreenLine) {
  const std::string title = "MC6800 Assembler v4.00.06\u00df.";
  const std::string maker(34, 'm');
  const std::string mark = "[6800]";
  ASSERT_EQ(Columns(title), 27);
  struct Case {
    int columns;
    std::string blanks;
  };
  // (columns - 1 - 67) / 2, truncated toward zero; negative: one blank.
  const Case cases[] = {{80, std::string(6, ' ')},
                        {81, std::string(6, ' ')},
                        {82, std::string(7, ' ')},
                        {69, std::string(0, ' ')},
                        {67, std::string(0, ' ')},
                        {66, " "},
                        {40, " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    console.columns = c.columns;
    long from = EndOf(out_);
    BannerLine(title, maker, mark);
    std::string line = ReadFrom(out_, from);
    EXPECT_EQ(line, title + c.blanks + maker + c.blanks + mark + "\n");
  }
  console.columns = 80;
  long from = EndOf(out_);
  BannerLine(title, maker, mark);
  std::string line = ReadFrom(out_, from);
  EXPECT_EQ(Columns(line), 80);  // 79 characters and the line end
  // Off a terminal there is no carriage return on the console.
  EXPECT_EQ(ReadFrom(con_), "");
}

TEST_F(ProgressBanner, SmallTexts) {
  const BannerCase table[] = {
      {80, "", "", "", ""},                    // three empty texts: nothing at all
      {10, "ab", "cd", "ef", "ab cd ef\n"},    // (9 - 6) / 2 = 1
      {12, "ab", "cd", "ef", "ab  cd  ef\n"},  // (11 - 6) / 2 = 2
      {7, "ab", "cd", "ef", "abcdef\n"},       // (6 - 6) / 2 = 0
      {6, "ab", "cd", "ef", "abcdef\n"},       // -1 / 2 = 0
      {5, "ab", "cd", "ef", "ab cd ef\n"},     // -2 / 2 = -1
  };
  for (const BannerCase& c : table) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, '" << c.left << "'");
    console.columns = c.columns;
    long from = EndOf(out_);
    BannerLine(c.left, c.middle, c.right);
    EXPECT_EQ(ReadFrom(out_, from), c.line);
  }
  // One text alone: (79 - 1) / 2 = 39 blanks on each side of the empty one.
  console.columns = 80;
  long from = EndOf(out_);
  BannerLine("a", "", "");
  EXPECT_EQ(ReadFrom(out_, from), "a" + std::string(78, ' ') + "\n");
}

TEST_F(ProgressBanner, CarriageReturnOnATerminalConsole) {
  console.terminal = true;
  BannerLine("ab", "cd", "ef");
  EXPECT_EQ(ReadFrom(con_), "\r");
  long from = EndOf(con_);
  BannerLine("", "", "");
  EXPECT_EQ(ReadFrom(con_, from), "");
}

}  // namespace
}  // namespace mc6800
