/*
 * Checks that rewriting a path leaves exactly the new text, whatever the old length, and keeps the
 * same inode. One helper opens, writes, finishes and closes; by then no tail of a longer old file
 * may remain. Most tests read the result back from disk.
 */
#include "core/rewrite_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/fd_io.h"
#include "support/temp_dir.h"

namespace mc6800 {
namespace {

using test::TempDir;

// Rewrites path with text the way the listing and cross reference do.
bool Rewrite(const std::string& path, const std::string& text) {
  int fd = OpenForRewrite(path.c_str());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text.data(), text.size()) && FinishRewrite(fd);
  // Closing comes first in the condition, so the descriptor is released even when writing failed.
  return ::close(fd) == 0 && ok;
}

TEST(RewriteFile, NewFileLongerAndShorterOldFiles) {
  TempDir dir;
  const std::string path = dir.File("prog.lst");
  struct Case {
    const char* old;  // nullptr: no file there
    const char* text;
  };
  const Case cases[] = {
      {nullptr, "new\r\n"},
      {"an old listing much longer than the new one\r\n", "short\r\n"},
      {"old\r\n", "a new listing longer than the old one\r\n"},
      {"same length\r\n", "SAME LENGTH\r\n"},
      {"old text\r\n", ""},
  };
  // The unlink gives each case a fresh start; otherwise the nullptr case could find a file.
  for (const Case& c : cases) {
    ::unlink(path.c_str());
    if (c.old) dir.Write("prog.lst", c.old);
    ASSERT_TRUE(Rewrite(path, c.text)) << c.text;
    EXPECT_EQ(dir.Read("prog.lst"), c.text) << (c.old ? c.old : "(none)");
  }
}

TEST(RewriteFile, KeepsTheInodeAndItsLinksAsTruncationDoes) {
  TempDir dir;
  const std::string path = dir.Write("prog.xrf", "old cross reference, long\r\n");
  const std::string link = dir.File("linked.xrf");
  // If the rewrite replaced the file instead of reusing its inode, this second name would still
  // show the old text.
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(Rewrite(path, "new\r\n"));
  EXPECT_EQ(dir.Read("linked.xrf"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_nlink, 2u);
}

TEST(RewriteFile, ADeviceIsWrittenAndNotCut) {
  EXPECT_TRUE(Rewrite("/dev/null", "listing\r\n"));
}

TEST(RewriteFile, ADirectoryCannotBeOpened) {
  TempDir dir;
  EXPECT_LT(OpenForRewrite(dir.path().c_str()), 0);
}

}  // namespace
}  // namespace mc6800
