// Text in memory read as a source: stored lines, each passed through a
// transformation as it is read (a macro's arguments put in), each ended by
// a line feed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "source/byte_source.h"

namespace mc6800 {

using StoredLines = std::vector<std::string>;

class MemorySource : public ByteSource {
 public:
  // `transform` makes the text of a line from the stored one; none: as
  // stored.
  using Transform = std::function<std::string(const std::string& line)>;
  MemorySource(std::shared_ptr<const StoredLines> lines, Transform transform);

  int64_t Size() const override { return size_; }
  int64_t Position() const override { return consumed_ + static_cast<int64_t>(pos_); }
  bool AtEnd() override;
  int Read(uint8_t* dst, int n) override;
  bool SeekBack(int n) override;
  bool Rewind() override;

 private:
  // Makes the next line's text available; false when none is left.
  bool NextLine();

  std::shared_ptr<const StoredLines> lines_;
  Transform transform_;
  size_t next_ = 0;       // the next stored line to make
  std::string text_;      // text made and not yet dropped
  size_t pos_ = 0;        // the reading position in text_
  int64_t consumed_ = 0;  // bytes dropped from the front of text_
  int64_t size_ = 0;
};

}  // namespace mc6800
