// Symbol tables: five unbalanced binary search trees per table, one for
// each packed length of a name, keyed by the bytes of the packed words.
#pragma once

#include <cstdint>

#include "source/packing.h"

namespace mc6800 {

struct PendingRef;
struct SymbolEntry;

enum SymbolKind : uint8_t {
  KindInvalid = 0,
  KindForward = 1,
  KindDeferred = 2,
  KindWord = 7,
  KindNegWord = 8,
  KindLong = 9,
  KindDefine = 11,
};

constexpr uint8_t FlagGlobal = 0x01;
constexpr uint8_t FlagReferenced = 0x02;

struct SymbolValue {
  uint8_t flags = 0;
  uint8_t kind = KindInvalid;
  uint16_t word = 0;     // Word, and the low 16 bits of a NegWord
  int32_t longValue = 0;  // Long
  // Forward and Deferred: the references that wait for the name, newest
  // first, and the entry that holds this value.
  PendingRef* pending = nullptr;
  SymbolEntry* backLink = nullptr;
};

struct SymbolEntry {
  SymbolEntry* Left;
  SymbolEntry* Right;
  uint8_t words;           // packed length k
  bool isDefine;           // a Define entry stores no value
  uint8_t key[2 * kMaxPackedWords];  // the k words, each low byte first
  SymbolValue value;       // not stored for Define entries
};

struct SymbolTable {
  SymbolEntry* roots[kMaxPackedWords] = {};
};

struct SymbolState {
  SymbolTable GlobalTable;
  SymbolTable DeferredTable;
  SymbolTable DefineTable;
  SymbolTable InitialDefineTable;
};

extern SymbolState symbols;

// Empties every table (releasing all entries).
void InitSymbols();

SymbolValue* FindInTable(int words, const PackedName& name, const SymbolTable& table);
// Adds an entry; when the name is already there, reports 119 unless the
// value is a Define, and yields the existing entry's value.
SymbolValue* InsertSymbol(int words, const PackedName& name, const SymbolValue& value,
                          SymbolTable& table);
// Releases every entry of the table.
void ReleaseTable(SymbolTable& table);

}  // namespace mc6800
