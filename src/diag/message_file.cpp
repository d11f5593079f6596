#include "diag/message_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "core/fd_io.h"

namespace mc6800 {

namespace {

constexpr off_t kHeaderOffset = 32;
constexpr size_t kHeaderSize = 24;
constexpr uint16_t kFormatWord = 100;

uint16_t Get16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadAt(int fd, off_t offset, void* buffer, size_t size) {
  return ::lseek(fd, offset, SEEK_SET) == offset && ReadExact(fd, buffer, size);
}

// Header fields the lookup needs, taken from the 24 bytes at offset 32.
struct Header {
  uint32_t indexOffset;
  uint32_t textBase;
};

bool ReadHeader(int fd, Header& header) {
  unsigned char raw[kHeaderSize];
  if (!ReadAt(fd, kHeaderOffset, raw, sizeof raw)) return false;
  // Offsets below are relative to file offset 32.
  if (raw[0] != 3 || raw[1] != 'K' || raw[2] != 'D' || raw[3] != 'X') {
    return false;
  }
  if (Get16(raw + 4) != kFormatWord) return false;
  header.indexOffset = Get32(raw + 8);
  header.textBase = Get32(raw + 20);
  return true;
}

// Scans the index linearly; stores the text offset of the first entry
// carrying `number`. The index is read in one piece.
bool FindEntry(int fd, uint32_t indexOffset, int16_t number, uint16_t& textOffset) {
  unsigned char raw[2];
  if (!ReadAt(fd, static_cast<off_t>(indexOffset), raw, 2)) return false;
  std::vector<unsigned char> index(4 * static_cast<size_t>(Get16(raw)));
  if (!ReadExact(fd, index.data(), index.size())) return false;
  for (size_t at = 0; at < index.size(); at += 4) {
    if (static_cast<int16_t>(Get16(&index[at])) == number) {
      textOffset = Get16(&index[at + 2]);
      return true;
    }
  }
  return false;
}

bool ReadText(int fd, uint32_t at, std::string& text) {
  unsigned char length = 0;
  if (!ReadAt(fd, static_cast<off_t>(at), &length, 1)) return false;
  char bytes[255];
  if (!ReadExact(fd, bytes, length)) return false;
  text.assign(bytes, length);
  return true;
}

bool Lookup(int fd, int16_t number, std::string& text) {
  Header header{};
  uint16_t textOffset = 0;
  return ReadHeader(fd, header) && FindEntry(fd, header.indexOffset, number, textOffset) &&
         ReadText(fd, header.textBase + textOffset, text);
}

// A descriptor held back for the message file: when the run has used up
// every file handle (deeply nested include files), it is given up for the
// moment of the lookup, so that the diagnostic that says so has its text.
int reserveFd = -1;

}  // namespace

void ReserveMessageFileHandle() {
  if (reserveFd < 0) reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool LookupMessageText(const std::string& path, int16_t number, std::string& text) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) && reserveFd >= 0) {
    ::close(reserveFd);
    reserveFd = -1;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    ReserveMessageFileHandle();
    return false;
  }
  const bool found = Lookup(fd, number, text);
  ::close(fd);
  ReserveMessageFileHandle();
  return found;
}

}  // namespace mc6800
