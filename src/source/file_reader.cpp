/*
 * Serves a file's bytes from one 32 KiB block that FillBlock replaces when it is used up. The
 * logical position is blockStart_ + blockPos_, which differs from the descriptor's own offset, as
 * that already stands past the block. End and failure are remembered in eof_ and failed_ until a
 * seek clears them.
 */
#include "source/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/fd_io.h"

namespace mc6800 {

bool FileReader::Open(const std::string& path) {
  Close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    // Set after the close, which may itself change errno.
    errno = EISDIR;
    return false;
  }
  fd_ = fd;
  // Pipes and devices have no useful length, so their size is given as 0.
  size_ = S_ISREG(st.st_mode) ? st.st_size : 0;
  // Not cleared: only bytes a read has put there are ever used.
  if (!block_) block_.reset(new uint8_t[kBlockSize]);
  blockStart_ = 0;
  blockLen_ = blockPos_ = 0;
  eof_ = failed_ = false;
  SkipByteOrderMark();
  return true;
}

void FileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  block_.reset();
}

bool FileReader::FillBlock() {
  if (eof_ || failed_) return false;
  ssize_t n = ReadSome(fd_, block_.get(), kBlockSize);
  if (n < 0) {
    failed_ = true;
    return false;
  }
  // Adds the old block's length before it is overwritten, which keeps Position() unchanged over
  // the refill: 0 + 32768 becomes 32768 + 0.
  blockStart_ += blockLen_;
  blockLen_ = static_cast<int>(n);
  blockPos_ = 0;
  if (n == 0) eof_ = true;
  return n > 0;
}

void FileReader::SkipByteOrderMark() {
  // AtEnd is called for its side effect too: it loads the first block that the comparison reads.
  if (AtEnd()) return;
  // The first read delivers the file's first bytes; a mark split over two
  // reads (a pipe) is not looked for.
  if (blockLen_ >= 3 && std::memcmp(block_.get(), "\xEF\xBB\xBF", 3) == 0) blockPos_ = 3;
}

bool FileReader::NextBlockEmpty() {
  // Answering "not at the end" makes the caller go on to Read, which returns -1.
  if (failed_) return false;  // the next Read reports the failure
  return !FillBlock() && !failed_;
}

int FileReader::Read(uint8_t* dst, int n) {
  int done = 0;
  while (done < n) {
    if (blockPos_ >= blockLen_ && !FillBlock()) {
      if (failed_) return -1;
      break;
    }
    int take = blockLen_ - blockPos_;
    if (take > n - done) take = n - done;
    std::memcpy(dst + done, block_.get() + blockPos_, take);
    blockPos_ += take;
    done += take;
  }
  return done;
}

bool FileReader::SeekBack(int n) {
  // After the end was met the block is empty, so a real step back takes the seek below, which also
  // clears eof_.
  if (n <= blockPos_) {
    blockPos_ -= n;
    return true;
  }
  // The target is absolute because the descriptor is ahead of the logical position. With
  // blockStart_ 32768, blockPos_ 10 and n 50 it is 32728. Where seeking is impossible, as on a
  // pipe, this returns false.
  int64_t target = Position() - n;
  if (target < 0 || ::lseek(fd_, target, SEEK_SET) != target) return false;
  blockStart_ = target;
  blockLen_ = blockPos_ = 0;
  eof_ = failed_ = false;
  return true;
}

bool FileReader::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
  blockStart_ = 0;
  blockLen_ = blockPos_ = 0;
  eof_ = failed_ = false;
  SkipByteOrderMark();
  return true;
}

}  // namespace mc6800
