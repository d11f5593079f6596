// make_message_file INPUT.txt OUTPUT.err [BUILTIN.inc]
//
// Turns the plain-text diagnostic catalogue into the binary message file
// the assembler reads at run time. Input lines are "NUMBER TEXT"; lines
// starting with '#' and blank lines are skipped. Output layout (all
// numbers little-endian):
//   0..31   zeros
//   32      signature: length byte 3, then "KDX"
//   36      format word 100 (16 bits)
//   38      two zero bytes
//   40      index offset (32 bits)
//   44      eight zero bytes
//   52      text base (32 bits)
//   56      index: 16-bit count, then per entry a 16-bit signed number and a
//           16-bit text offset relative to the text base
//   ...     texts: a length byte, then the bytes
// Entries keep the order of the input file. The output is written to a
// temporary file beside the target and renamed into place. With a third
// argument the same image is also written as the initializer of a C++
// byte array, the texts built into the program.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr uint32_t kHeaderEnd = 56;
constexpr uint16_t kFormatWord = 100;
constexpr size_t kMaxTextLength = 255;

struct Entry {
  int16_t number;
  std::string text;
};

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// Parses "NUMBER TEXT". On failure returns false and sets `error`.
bool ParseLine(const std::string& line, Entry& entry, std::string& error) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos || blank == 0) {
    error = "expected a number, one blank and a text";
    return false;
  }
  const char* first = line.data();
  const char* last = line.data() + blank;
  long value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    error = "number out of range";
    return false;
  }
  if (ec != std::errc() || end != last) {
    error = "malformed number";
    return false;
  }
  if (value < INT16_MIN || value > INT16_MAX) {
    error = "number outside -32768..32767";
    return false;
  }
  std::string text = line.substr(blank + 1);
  if (text.empty() || text.front() == ' ' || text.front() == '\t') {
    error = "text missing or not separated by exactly one blank";
    return false;
  }
  if (text.size() > kMaxTextLength) {
    error = "text longer than 255 bytes";
    return false;
  }
  entry.number = static_cast<int16_t>(value);
  entry.text = std::move(text);
  return true;
}

bool ReadCatalogue(const std::string& path, std::vector<Entry>& entries) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot open\n";
    return false;
  }
  std::set<int16_t> seen;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsBlank(line) || line.front() == '#') continue;
    Entry entry{};
    std::string error;
    if (!ParseLine(line, entry, error)) {
      std::cerr << path << ":" << lineNumber << ": " << error << "\n";
      return false;
    }
    if (!seen.insert(entry.number).second) {
      std::cerr << path << ":" << lineNumber << ": duplicate number " << entry.number << "\n";
      return false;
    }
    entries.push_back(std::move(entry));
  }
  if (in.bad()) {
    std::cerr << path << ": read error\n";
    return false;
  }
  return true;
}

void Put16(std::string& out, size_t at, uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

void Append16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Lays out header, index and texts. Fails when the index or the text
// offsets would not fit their 16-bit fields.
bool BuildImage(const std::vector<Entry>& entries, std::string& image) {
  if (entries.size() > UINT16_MAX) {
    std::cerr << "too many entries\n";
    return false;
  }
  const uint32_t indexOffset = kHeaderEnd;
  const uint32_t textBase = indexOffset + 2 + 4 * static_cast<uint32_t>(entries.size());

  image.assign(kHeaderEnd, '\0');
  image[32] = 3;
  image[33] = 'K';
  image[34] = 'D';
  image[35] = 'X';
  Put16(image, 36, kFormatWord);
  Put32(image, 40, indexOffset);
  Put32(image, 52, textBase);

  std::string texts;
  Append16(image, static_cast<uint16_t>(entries.size()));
  for (const Entry& entry : entries) {
    if (texts.size() > UINT16_MAX) {
      std::cerr << "texts too large for 16-bit offsets\n";
      return false;
    }
    Append16(image, static_cast<uint16_t>(entry.number));
    Append16(image, static_cast<uint16_t>(texts.size()));
    texts.push_back(static_cast<char>(entry.text.size()));
    texts += entry.text;
  }
  image += texts;
  return true;
}

bool WriteAtomically(const std::string& path, const std::string& image) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      std::cerr << temp << ": cannot create\n";
      return false;
    }
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
      std::cerr << temp << ": write failed\n";
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::cerr << path << ": cannot rename " << temp << " into place\n";
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

// The image as the bytes of an array initializer, 16 to a line.
std::string ArrayInitializer(const std::string& image) {
  std::string text = "// Generated from the diagnostic catalogue; do not edit.\n";
  char buf[8];
  for (size_t i = 0; i < image.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%u,", static_cast<unsigned char>(image[i]));
    text += buf;
    text += (i % 16 == 15) ? "\n" : " ";
  }
  text += "\n";
  return text;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: make_message_file INPUT.txt OUTPUT.err [BUILTIN.inc]\n";
    return 2;
  }
  std::vector<Entry> entries;
  if (!ReadCatalogue(argv[1], entries)) return 1;
  std::string image;
  if (!BuildImage(entries, image)) return 1;
  if (!WriteAtomically(argv[2], image)) return 1;
  if (argc == 4 && !WriteAtomically(argv[3], ArrayInitializer(image))) return 1;
  return 0;
}
