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
constexpr uint8_t kSourceScanOptions =
    ScanHighUnclassified | ScanFoldAsciiWord | ScanFoldAsciiMatch;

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
namespace source_classes {

constexpr uint8_t S = ClassSpace;
constexpr uint8_t T = ClassSingle;
constexpr uint8_t D = ClassSingle | ClassWordACont;      // digits
constexpr uint8_t L = ClassWordAStart | ClassWordACont;  // letters and '_'

// clang-format off
inline constexpr uint8_t kTable[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, S, T, 0, S, T, 0, 0,   // 0x00: tab, FF; LF and CR end a line
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, T, 0, 0, 0, 0, 0,   // 0x10: end-of-file mark 26
    S, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,   // blank ! " # $ % & ' ( ) * + , - . /
    D, D, D, D, D, D, D, D, D, D, T, T, T, T, T, 0,   // 0-9 : ; < = > ?
    0, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,   // @ A-O
    L, L, L, L, L, L, L, L, L, L, L, T, T, T, T, L,   // P-Z [ \ ] ^ _
    0, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,   // ` a-o
    L, L, L, L, L, L, L, L, L, L, L, 0, T, 0, 0, 0,   // p-z { | } ~ DEL
};
// clang-format on

// The classic Motorola syntax: the same, but for '@', which begins an octal
// number there.
struct MotorolaTable {
  uint8_t of[128] = {};
  constexpr MotorolaTable() {
    for (int c = 0; c < 128; ++c) of[c] = kTable[c];
    of['@'] = T;
  }
};
inline constexpr MotorolaTable kMotorola;

// The tables of the other assemblers' dialects: the native one with '~' a
// token, and '@' (octal numbers) and '.' (in names) as each dialect has them.
struct DialectTable {
  uint8_t of[128] = {};
  constexpr DialectTable(bool octalSign, uint8_t dot) {
    for (int c = 0; c < 128; ++c) of[c] = kTable[c];
    of['~'] = T;
    if (octalSign) of['@'] = T;
    of['.'] = dot;
  }
};
// crasm: names hold '.' anywhere, a leading one making a local name.
inline constexpr DialectTable kCrasm(false, L);
// TASM: '.' continues a name and begins a directive; '@' begins octal.
inline constexpr DialectTable kTasm(true, D);
// as02: '@' begins octal.
inline constexpr DialectTable kAs02(true, T);

}  // namespace source_classes

inline constexpr const uint8_t (&kSourceClassTable)[128] = source_classes::kTable;
inline constexpr const uint8_t (&kMotorolaClassTable)[128] = source_classes::kMotorola.of;
inline constexpr const uint8_t (&kCrasmClassTable)[128] = source_classes::kCrasm.of;
inline constexpr const uint8_t (&kTasmClassTable)[128] = source_classes::kTasm.of;
inline constexpr const uint8_t (&kAs02ClassTable)[128] = source_classes::kAs02.of;

// A source class table extended to all byte values (the high ones are
// unclassified under the source options), and the word folding of those
// options as a table.
struct SourceTables {
  uint8_t classOf[256] = {};
  uint8_t foldWord[256] = {};
  constexpr explicit SourceTables(const uint8_t (&table)[128]) {
    for (int c = 0; c < 256; ++c) {
      classOf[c] = c < 128 ? table[c] : 0;
      foldWord[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
  }
};
inline constexpr SourceTables kSourceTables(kSourceClassTable);
inline constexpr SourceTables kMotorolaTables(kMotorolaClassTable);
inline constexpr SourceTables kCrasmTables(kCrasmClassTable);
inline constexpr SourceTables kTasmTables(kTasmClassTable);
inline constexpr SourceTables kAs02Tables(kAs02ClassTable);

// The extended tables of a source syntax's class table, or nullptr for any
// other table.
inline const SourceTables* SourceTablesOf(const uint8_t* classTable) {
  if (classTable == kSourceClassTable) return &kSourceTables;
  if (classTable == kMotorolaClassTable) return &kMotorolaTables;
  if (classTable == kCrasmClassTable) return &kCrasmTables;
  if (classTable == kTasmClassTable) return &kTasmTables;
  if (classTable == kAs02ClassTable) return &kAs02Tables;
  return nullptr;
}

// True when the scanner runs with a source syntax's table and the source
// options and no keyword lists, the assembler's own configuration.
inline bool ScansSource(const ScanState& s) {
  return SourceTablesOf(s.ClassTable) && !s.SymbolKeywords && !s.KeywordsA &&
         (s.ScanOptions & ~ScanReachedFill) == kSourceScanOptions;
}

ScanKind ScanToken(ScanState& s);

}  // namespace mc6800
