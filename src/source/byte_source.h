// Where a source frame's bytes come from: a file, or text in memory (a
// macro's body with its arguments put in, a REPT block). The window, line
// counting and listing capture work the same on either.
#pragma once

#include <cstdint>

namespace mc6800 {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The size in bytes as far as known (the progress bar's scale).
  virtual int64_t Size() const = 0;
  virtual int64_t Position() const = 0;
  // True when no byte remains.
  virtual bool AtEnd() = 0;
  // Reads up to n bytes (fewer only at the end); -1 on failure.
  virtual int Read(uint8_t* dst, int n) = 0;
  // Steps back n bytes from the current position (at most the window's
  // size: the bytes an include left unread).
  virtual bool SeekBack(int n) = 0;
  // Back to the start.
  virtual bool Rewind() = 0;
};

}  // namespace mc6800
