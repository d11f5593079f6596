/*
 * Presents stored lines as one byte stream, making each line's text only when reading reaches it.
 * NextLine appends to text_, Read and AtEnd call it when pos_ has reached the end, and SeekBack
 * moves within what text_ still holds.
 */
#include "source/memory_source.h"

#include <cstring>

namespace mc6800 {

namespace {
// Text already read is dropped once this much has piled up; what a step
// back may need (one window) always stays.
constexpr size_t kKeepBehind = 4096;
// Dropping in large steps avoids an erase for every line.
constexpr size_t kDropAt = 65536;
}  // namespace

MemorySource::MemorySource(std::shared_ptr<const StoredLines> lines, Transform transform)
    : lines_(std::move(lines)), transform_(std::move(transform)) {
  // Counts stored lengths plus one line feed each, so a transform that changes a length makes
  // Size() an estimate.
  for (const std::string& line : *lines_) size_ += static_cast<int64_t>(line.size()) + 1;
}

bool MemorySource::NextLine() {
  if (next_ >= lines_->size()) return false;
  // With pos_ at 70000, 65904 bytes go and pos_ becomes 4096; adding the 65904 to consumed_ keeps
  // Position() at 70000.
  if (pos_ >= kDropAt) {
    size_t drop = pos_ - kKeepBehind;
    text_.erase(0, drop);
    pos_ -= drop;
    consumed_ += static_cast<int64_t>(drop);
  }
  const std::string& stored = (*lines_)[next_++];
  if (transform_)
    text_ += transform_(stored);
  else
    text_ += stored;
  text_ += '\n';
  return true;
}

bool MemorySource::AtEnd() {
  while (pos_ >= text_.size())
    if (!NextLine()) return true;
  return false;
}

int MemorySource::Read(uint8_t* dst, int n) {
  int done = 0;
  while (done < n) {
    if (pos_ >= text_.size() && !NextLine()) break;
    size_t take = std::min(text_.size() - pos_, static_cast<size_t>(n - done));
    std::memcpy(dst + done, text_.data() + pos_, take);
    pos_ += take;
    done += static_cast<int>(take);
  }
  return done;
}

bool MemorySource::SeekBack(int n) {
  if (n < 0 || static_cast<size_t>(n) > pos_) return false;
  pos_ -= static_cast<size_t>(n);
  return true;
}

// The lines are made anew, so the transform runs again for each one read.
bool MemorySource::Rewind() {
  next_ = 0;
  text_.clear();
  pos_ = 0;
  consumed_ = 0;
  return true;
}

}  // namespace mc6800
