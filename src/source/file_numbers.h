// Small numbers for source file names, so that a diagnostic raised later (a
// forward reference resolved in another file, an undefined name found at the
// end) can still name the file and line where the item stood.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mc6800 {

struct FileNameEntry {
  uint16_t RefCount = 0;
  std::string Name;
};

struct FileNamePage {
  std::unique_ptr<FileNameEntry> slots[16];
};

// Number n lives in page n / 16, slot n % 16; numbers 1 to 255 are used.
struct FileNameTable {
  std::unique_ptr<FileNamePage> pages[16];
};

extern FileNameTable fileNames;

// The name of a number still in the table, or nullptr.
const std::string* FileNameOf(uint8_t number);

uint8_t CurrentFileNumber();
void HoldFileNumber();
void ReleaseFileNumber(uint8_t number, bool atClose);
uint32_t CurrentLineCount();

}  // namespace mc6800
