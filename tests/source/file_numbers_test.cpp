// File numbers: given lazily, held by stored places, released at close.
#include "source/file_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "console/console.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "diag/report.h"
#include "source/source_input.h"
#include "source/source_stack.h"
#include "support/temp_dir.h"

namespace mc6800 {
namespace {

class FileNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = tmpfile();
    con_ = tmpfile();
    InitConsole(out_, con_, nullptr);
    run = {};
    ResetDiagnostics();
    ResetSourceModule();
    dir_.Write("main.asm", " NOP\n");
    OpenSourceFile(dir_.File("main.asm"), std::nullopt);
  }
  void TearDown() override {
    ResetSourceInput();
    fileNames = {};
    fclose(out_);
    fclose(con_);
  }
  test::TempDir dir_;
  FILE* out_ = nullptr;
  FILE* con_ = nullptr;
};

TEST_F(FileNumberTest, NumberIsGivenOnceAndNamesTheFile) {
  EXPECT_EQ(src.CurrentFrame->FileNumber, 0);
  uint8_t n = CurrentFileNumber();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(CurrentFileNumber(), 1);
  ASSERT_NE(FileNameOf(1), nullptr);
  EXPECT_EQ(*FileNameOf(1), dir_.File("main.asm"));
  EXPECT_EQ(FileNameOf(2), nullptr);
}

TEST_F(FileNumberTest, HeldNumberOutlivesItsFileUntilLastRelease) {
  uint8_t n = CurrentFileNumber();
  HoldFileNumber();            // a stored place
  HoldFileNumber();            // another one
  ReleaseFileNumber(n, true);  // the file closes and forgets its number
  src.CurrentFrame->FileNumber = 0;
  EXPECT_NE(FileNameOf(n), nullptr);
  ReleaseFileNumber(n, false);
  EXPECT_NE(FileNameOf(n), nullptr);
  ReleaseFileNumber(n, false);
  EXPECT_EQ(FileNameOf(n), nullptr);
  EXPECT_EQ(fileNames.pages[0], nullptr);  // the empty page is released too
}

TEST_F(FileNumberTest, OpenFileKeepsItsNumberWhenLastPlaceIsSettled) {
  uint8_t n = CurrentFileNumber();
  HoldFileNumber();
  ReleaseFileNumber(n, false);  // the place is settled; the file is still open
  EXPECT_NE(FileNameOf(n), nullptr);
  ReleaseFileNumber(n, true);
  EXPECT_EQ(FileNameOf(n), nullptr);
}

TEST_F(FileNumberTest, TheNumberAfterAllAreHeldIsFatal) {
  // Every file that needs a number while earlier ones are held gets the next.
  for (int expected = 1; expected <= 255; ++expected) {
    src.CurrentFrame->FileNumber = 0;
    ASSERT_EQ(CurrentFileNumber(), expected);
    HoldFileNumber();
  }
  ASSERT_NE(FileNameOf(255), nullptr);
  EXPECT_EQ(FileNameOf(255 - 16)->size(), dir_.File("main.asm").size());
  src.CurrentFrame->FileNumber = 0;
  EXPECT_THROW(CurrentFileNumber(), RunStop);
  EXPECT_EQ(run.ErrorCount, 1);
}

TEST_F(FileNumberTest, ReleasedNumberIsGivenAgain) {
  src.CurrentFrame->FileNumber = 0;
  ASSERT_EQ(CurrentFileNumber(), 1);
  HoldFileNumber();
  src.CurrentFrame->FileNumber = 0;
  ASSERT_EQ(CurrentFileNumber(), 2);
  ReleaseFileNumber(1, false);
  src.CurrentFrame->FileNumber = 0;
  EXPECT_EQ(CurrentFileNumber(), 1);
}

}  // namespace
}  // namespace mc6800
