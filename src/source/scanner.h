// Table-driven character scanner: cuts one token at a time out of a byte
// window. What is white space, a one-byte token or a word is decided by
// class bits per byte value, not by code.
#pragma once

#include <cstdint>

namespace mc6800 {

// Class bits of the class table.
constexpr uint8_t ClassSpace = 0x01;
constexpr uint8_t ClassSymbolStart = 0x02;
constexpr uint8_t ClassSingle = 0x04;
constexpr uint8_t ClassWordAStart = 0x08;
constexpr uint8_t ClassWordBStart = 0x10;
constexpr uint8_t ClassWordACont = 0x20;
constexpr uint8_t ClassWordBCont = 0x40;
constexpr uint8_t ClassSymbolCont = 0x80;

// ScanOptions bits.
constexpr uint8_t ScanReachedFill = 0x01;
constexpr uint8_t ScanFoldCyrillicMatch = 0x02;
constexpr uint8_t ScanFoldAsciiMatch = 0x04;
constexpr uint8_t ScanFoldCyrillicWord = 0x08;
constexpr uint8_t ScanFoldAsciiWord = 0x10;
constexpr uint8_t ScanFoldToSmall = 0x20;
constexpr uint8_t ScanHighUnclassified = 0x80;
// The options the assembler scans its source with.
constexpr uint8_t kSourceScanOptions = ScanHighUnclassified | ScanFoldAsciiWord | ScanFoldAsciiMatch;

// Result of one scan.
enum ScanKind : uint8_t {
  ScanUnclassified = 0,
  ScanSingleByte = 1,
  ScanEndOfText = 2,
  ScanWordA = 3,
  ScanWordB = 4,
  ScanKeywordA = 5,
  ScanKeywordB = 6,
  ScanKeywordSymbol = 7,
};

// Receives the characters of a scanned word.
struct WordBuffer {
  uint8_t length = 0;
  char text[256] = {};
};

struct ScanState {
  WordBuffer* WordText = nullptr;  // none: words are not kept
  uint8_t WordMax = 0;
  uint8_t ScanOptions = 0;
  const uint8_t* Text = nullptr;
  int Fill = 0;
  int Pos = 0;
  int TokenStart = 0;
  uint16_t KeywordIndex = 0;
  const uint8_t* ClassTable = nullptr;
  // Keyword lists: length-prefixed strings ended by a length byte 0.
  const uint8_t* KeywordsA = nullptr;
  const uint8_t* KeywordsB = nullptr;
  const uint8_t* SymbolKeywords = nullptr;
};

// The assembler's one scanner over the source window.
extern ScanState scan;

// The class table of the source language (128 entries).
extern const uint8_t kSourceClassTable[128];

ScanKind ScanToken(ScanState& s);

// Offset of the first byte equal to b among count bytes from start (count
// when absent); a negative count searches backward over offsets 0, -1, ...
int FindByte(uint8_t b, const uint8_t* bytes, int start, int count);
// As FindByte, but the length of the run of bytes equal to b.
int SpanByte(uint8_t b, const uint8_t* bytes, int start, int count);
// Number of leading equal bytes of two ranges, at most count.
int CommonPrefix(int count, const uint8_t* a, int aStart, const uint8_t* b, int bStart);

}  // namespace mc6800
