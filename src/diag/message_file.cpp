#include "diag/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "core/fd_io.h"

namespace mc6800 {

namespace {

constexpr size_t kHeaderOffset = 32;
constexpr size_t kHeaderSize = 24;
constexpr uint16_t kFormatWord = 100;
// A message file is a few kilobytes; a larger one is not read.
constexpr off_t kLargestFile = 1 << 20;

uint16_t Get16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A message file's bytes; a part outside them cannot be read.
struct Image {
  const unsigned char* data;
  size_t size;
  const unsigned char* At(uint64_t offset, uint64_t n) const {
    return offset + n <= size ? data + offset : nullptr;
  }
};

// The header fields the texts need: the index offset and the text base.
bool ReadHeader(const Image& image, uint32_t& indexOffset, uint32_t& textBase) {
  const unsigned char* raw = image.At(kHeaderOffset, kHeaderSize);
  if (!raw) return false;
  // Offsets below are relative to file offset 32.
  if (raw[0] != 3 || raw[1] != 'K' || raw[2] != 'D' || raw[3] != 'X') return false;
  if (Get16(raw + 4) != kFormatWord) return false;
  indexOffset = Get32(raw + 8);
  textBase = Get32(raw + 20);
  return true;
}

// The index is read in one piece; for the first entry of each number, its
// text.
bool ReadTexts(const Image& image, MessageTexts& texts) {
  uint32_t indexOffset = 0, textBase = 0;
  if (!ReadHeader(image, indexOffset, textBase)) return false;
  const unsigned char* count = image.At(indexOffset, 2);
  if (!count) return false;
  const unsigned char* index = image.At(indexOffset + 2, 4 * uint64_t{Get16(count)});
  if (!index) return false;
  for (size_t at = 0; at < 4 * size_t{Get16(count)}; at += 4) {
    const auto number = static_cast<int16_t>(Get16(&index[at]));
    if (texts.byNumber.count(number)) continue;  // the first entry wins
    const uint64_t where = uint64_t{textBase} + Get16(&index[at + 2]);
    const unsigned char* length = image.At(where, 1);
    const unsigned char* text = length ? image.At(where + 1, *length) : nullptr;
    if (text)
      texts.byNumber[number] = std::string(reinterpret_cast<const char*>(text), *length);
    else
      texts.byNumber[number] = std::nullopt;
  }
  return true;
}

// A descriptor held back for the message file: when the run has used up
// every file handle (deeply nested include files), it is given up for the
// moment of the reading, so that the diagnostic that says so has its text.
int reserveFd = -1;

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) && reserveFd >= 0) {
    ::close(reserveFd);
    reserveFd = -1;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  bool read = false;
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestFile) {
    bytes.resize(static_cast<size_t>(st.st_size));
    read = ReadExact(fd, bytes.data(), bytes.size());
  }
  if (fd >= 0) ::close(fd);
  ReserveMessageFileHandle();
  return read;
}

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

bool LoadMessageTexts(const std::string& path, MessageTexts& texts) {
  texts = MessageTexts{};
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  if (ReadTexts(Image{bytes.data(), bytes.size()}, texts)) return true;
  texts = MessageTexts{};
  return false;
}

bool ParseMessageImage(const unsigned char* data, size_t size, MessageTexts& texts) {
  texts = MessageTexts{};
  return ReadTexts(Image{data, size}, texts);
}

bool LookupMessageText(const std::string& path, int16_t number, std::string& text) {
  MessageTexts texts;
  LoadMessageTexts(path, texts);
  return texts.Find(number, text);
}

}  // namespace mc6800
