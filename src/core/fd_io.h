// Reading and writing file descriptors. A call interrupted by a signal
// (EINTR) is repeated here, in one place for the whole program.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace mc6800 {

// One read of up to n bytes: the count read, 0 at the end, -1 on failure.
ssize_t ReadSome(int fd, void* buffer, size_t n);
ssize_t ReadSomeAt(int fd, uint64_t offset, void* buffer, size_t n);

// Exactly n bytes, or false (a short file counts as a failure).
bool ReadExact(int fd, void* buffer, size_t n);
bool ReadExactAt(int fd, uint64_t offset, void* buffer, size_t n);

// All n bytes, or false.
bool WriteAll(int fd, const void* data, size_t n);
bool WriteAllAt(int fd, uint64_t offset, const void* data, size_t n);

}  // namespace mc6800
