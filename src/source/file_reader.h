// A source file read in large blocks. The 100-byte source window is the unit
// of scanning, not of reading; this reader keeps a logical byte position so
// that stepping back to the byte after an INCLUDE line stays exact.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "source/byte_source.h"

namespace mc6800 {

class FileReader final : public ByteSource {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader() override { Close(); }

  // Opens a file for reading; false when it cannot be opened or is a
  // directory. A UTF-8 byte order mark at the start is stepped over.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const override { return size_; }
  int64_t Position() const override { return blockStart_ + blockPos_; }
  // True when no byte remains; may read the next block to find out.
  bool AtEnd() override { return blockPos_ >= blockLen_ && NextBlockEmpty(); }
  // Reads up to n bytes (fewer only at the end of the file); -1 on failure.
  int Read(uint8_t* dst, int n) override;
  // Steps back n bytes from the current position.
  bool SeekBack(int n) override;
  // Back to the start (after the byte order mark).
  bool Rewind() override;
  // The file's first bytes (its first block, after the byte order mark),
  // looked at before anything is read; empty once reading has begun.
  std::string_view Head() const {
    if (blockStart_ != 0 || !block_) return {};
    return {reinterpret_cast<const char*>(block_.get()) + blockPos_,
            static_cast<size_t>(blockLen_ - blockPos_)};
  }

 private:
  bool FillBlock();
  bool NextBlockEmpty();
  void SkipByteOrderMark();

  static constexpr int kBlockSize = 32768;
  int fd_ = -1;
  int64_t size_ = 0;
  std::unique_ptr<uint8_t[]> block_;
  int64_t blockStart_ = 0;  // file offset of block_[0]
  int blockLen_ = 0;
  int blockPos_ = 0;
  bool eof_ = false;
  bool failed_ = false;
};

}  // namespace mc6800
