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

bool ReadText(int fd, uint32_t at, std::string& text) {
  unsigned char length = 0;
  if (!ReadAt(fd, static_cast<off_t>(at), &length, 1)) return false;
  char bytes[255];
  if (!ReadExact(fd, bytes, length)) return false;
  text.assign(bytes, length);
  return true;
}

// Reads the index in one piece and, for the first entry of each number,
// its text.
void ReadAllTexts(int fd, const Header& header, MessageTexts& texts) {
  unsigned char raw[2];
  if (!ReadAt(fd, static_cast<off_t>(header.indexOffset), raw, 2)) return;
  std::vector<unsigned char> index(4 * static_cast<size_t>(Get16(raw)));
  if (!ReadExact(fd, index.data(), index.size())) return;
  for (size_t at = 0; at < index.size(); at += 4) {
    const auto number = static_cast<int16_t>(Get16(&index[at]));
    if (texts.byNumber.count(number)) continue;  // the first entry wins
    std::string text;
    if (ReadText(fd, header.textBase + Get16(&index[at + 2]), text))
      texts.byNumber[number] = text;
    else
      texts.byNumber[number] = std::nullopt;
  }
}

// A descriptor held back for the message file: when the run has used up
// every file handle (deeply nested include files), it is given up for the
// moment of the reading, so that the diagnostic that says so has its text.
int reserveFd = -1;

}  // namespace

void ReserveMessageFileHandle() {
  if (reserveFd < 0) reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool MessageTexts::Find(int16_t number, std::string& text) const {
  text.clear();
  auto it = byNumber.find(number);
  if (it == byNumber.end() || !it->second) return false;
  text = *it->second;
  return true;
}

void LoadMessageTexts(const std::string& path, MessageTexts& texts) {
  texts = MessageTexts{};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) && reserveFd >= 0) {
    ::close(reserveFd);
    reserveFd = -1;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    ReserveMessageFileHandle();
    return;
  }
  Header header{};
  if (ReadHeader(fd, header)) ReadAllTexts(fd, header, texts);
  ::close(fd);
  ReserveMessageFileHandle();
}

bool LookupMessageText(const std::string& path, int16_t number, std::string& text) {
  MessageTexts texts;
  LoadMessageTexts(path, texts);
  return texts.Find(number, text);
}

}  // namespace mc6800
