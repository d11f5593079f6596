/*
 * Moves bytes through POSIX read, write, pread and pwrite, repeating any call that fails with
 * EINTR. The exact forms loop because one call may transfer fewer bytes than asked for. They
 * return true at once for n = 0, and on false part of the data may already have been moved. The At
 * forms take an explicit offset and leave the descriptor's own file position unchanged.
 */
#include "core/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace mc6800 {

ssize_t ReadSome(int fd, void* buffer, size_t n) {
  ssize_t got;
  do {
    got = ::read(fd, buffer, n);
  } while (got < 0 && errno == EINTR);
  return got;
}

ssize_t ReadSomeAt(int fd, uint64_t offset, void* buffer, size_t n) {
  ssize_t got;
  do {
    got = ::pread(fd, buffer, n, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

bool ReadExact(int fd, void* buffer, size_t n) {
  auto* out = static_cast<unsigned char*>(buffer);
  while (n > 0) {
    ssize_t got = ReadSome(fd, out, n);
    // Zero means end of file; without this test a short file would loop here for ever.
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool ReadExactAt(int fd, uint64_t offset, void* buffer, size_t n) {
  auto* out = static_cast<unsigned char*>(buffer);
  while (n > 0) {
    ssize_t got = ReadSomeAt(fd, offset, out, n);
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t n) {
  auto* in = static_cast<const unsigned char*>(data);
  while (n > 0) {
    ssize_t put = ::write(fd, in, n);
    // Nothing was transferred, so pointer and count stay as they are for the retry.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    in += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool WriteAllAt(int fd, uint64_t offset, const void* data, size_t n) {
  auto* in = static_cast<const unsigned char*>(data);
  while (n > 0) {
    ssize_t put = ::pwrite(fd, in, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    in += put;
    offset += static_cast<uint64_t>(put);
    n -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace mc6800
