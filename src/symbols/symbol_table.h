// Symbol tables: five unbalanced binary search trees per table, one for
// each packed length of a name, keyed by the bytes of the packed words; a
// table per open PROC scope, a table for equates still waiting when their
// scope closed, and the two tables of conditional-assembly names.
//
// A tree's shape follows from the order in which its names arrived, and
// only the walks over whole trees (closing a table, the end-of-pass
// reports, the cross reference) see that shape. So a table keeps each
// tree's entries in arrival order with a hash index in front for the
// lookups, and builds the tree itself when a walk asks for it: lookups stay
// constant time however long a chain the names would make.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// Used before it was defined, or defined from such a name (where that makes
// every operand with it extended, as crasm does).
constexpr uint8_t FlagUsedEarly = 0x04;
// Defined by an equate (where an equate may define a name again).
constexpr uint8_t FlagEquate = 0x08;

inline bool IsPendingKind(uint8_t kind) {
  return kind == KindInvalid || kind == KindForward || kind == KindDeferred;
}

struct SymbolValue {
  uint8_t flags = 0;
  uint8_t kind = KindInvalid;
  uint16_t word = 0;      // Word, and the low 16 bits of a NegWord
  int32_t longValue = 0;  // Long
  // Forward and Deferred: the references that wait for the name, newest
  // first, and a serial number that names the entry for the references that
  // wait for it, valid even after the entry has been replaced and released.
  // (The entry that holds a value is found from the value's address.)
  PendingRef* pending = nullptr;
  uint32_t serial = 0;
};

// The tree links live in the table, not in the entries: only the walks over
// whole trees need them, and an entry without them keeps more names in the
// caches. For the same reason an entry holds neither its hash (made again
// from the name when the index grows) nor an id (its place in the pool).
struct SymbolEntry {
  // The k words in the name order: from the one holding the first
  // characters, each contributing its low byte, then its high byte, read as
  // one big-endian number (first 8 bytes, last 2), so that the name order
  // is two integer comparisons.
  uint64_t order1;
  uint32_t arrival;  // place in its tree's arrival order
  uint16_t order2;
  uint8_t words;      // packed length k
  bool isDefine;      // a Define entry stores no value
  SymbolValue value;  // not stored for Define entries
};

struct SymbolTable {
  // Each tree's entries (their ids) in the order they joined it.
  std::vector<uint32_t> arrivals[kMaxPackedWords];
  // Open addressing over all entries (a power of two of slots, at most half
  // full); of equal names (only the deferred table has them) the first.
  // Four bytes hold a slot: the entry's id (low 24 bits; 0: empty) and eight
  // bits of its hash that the slot's place does not use, so that a probe
  // reads an entry only when they match.
  using IndexSlot = uint32_t;
  std::vector<IndexSlot> index;
  uint32_t indexed = 0;
  // The built trees, valid for the trees whose bit is set: for each entry
  // (by its place in the arrival order) its left and right child, and the
  // root, each as a place + 1 (0: none).
  mutable std::vector<uint32_t> links[kMaxPackedWords];
  mutable uint32_t roots[kMaxPackedWords] = {};
  mutable uint8_t built = 0;
};

struct Scope {
  Scope* Outer = nullptr;
  SymbolTable table;
  std::string Name;
};

struct SymbolState {
  SymbolTable GlobalTable;
  SymbolTable DeferredTable;
  SymbolTable DefineTable;
  SymbolTable InitialDefineTable;
  Scope* ScopeChain = nullptr;
  Scope* FoundScope = nullptr;
  uint32_t nextSerial = 0;
  // Whether any local name (behind its scope's number) was entered.
  bool localNames = false;
};

extern SymbolState symbols;

// What the tables do with a name's pending list, whose records the assembly
// pass owns and installs these for: give the records back, and report the
// number at each place where the list waits, with the name as subject.
struct PendingListHooks {
  void (*Release)(PendingRef* list) = nullptr;
  void (*ReportPlaces)(const PendingRef* list, int16_t number, std::string_view name) = nullptr;
};
void SetPendingListHooks(const PendingListHooks& hooks);

// Empties every table and closes every scope (releasing all entries).
void ResetSymbols();

SymbolValue* FindInTable(int words, const PackedName& name, const SymbolTable& table);
// The innermost visible entry: the open scopes outward, then the global
// table; sets FoundScope.
SymbolValue* FindSymbol(int words, const PackedName& name);
// Adds an entry; when the name is already there, reports 119 unless the
// value is a Define, and yields the existing entry's value.
SymbolValue* InsertSymbol(int words, const PackedName& name, const SymbolValue& value,
                          SymbolTable& table);
// Puts an entry with the new value in the place of the entry holding the old
// value (kind Invalid, Forward or Deferred) and releases the old entry.
SymbolValue* ReplaceSymbol(SymbolValue* oldValue, const SymbolValue& newValue);
// Takes a name out of a table of conditional-assembly names; false when it
// is not there.
bool RemoveDefine(int words, const PackedName& name, SymbolTable& table);

// Empties a table: with releaseAll every entry goes; otherwise entries of
// names defined global, of names only used and of waiting equates move on
// (to the global table, the outer scope and the deferred table).
void CloseTable(SymbolTable& table, Scope* outer, bool releaseAll);
// Errors 136 (and, with the switch, 137) at every place of use of a name left
// undefined at the end of the assembly pass.
void ReportUnresolved(bool withDeferred);

// The table new local names go into: the innermost scope's, else global.
SymbolTable& CurrentTable(bool local);

// The entries of tree k (packed length k+1) of a table in post-order (left
// subtree, right subtree, entry), building the tree's links from the
// arrival order first if they are not current; gathered without recursion:
// trees are never balanced.
void TreeInPostOrder(const SymbolTable& table, int k, std::vector<SymbolEntry*>& order);

// The entries of tree k in the order they joined it.
size_t ArrivalCount(const SymbolTable& table, int k);
SymbolEntry* ArrivalAt(const SymbolTable& table, int k, size_t i);

// The entry whose value this is (a value the tables gave out, not a Define's).
SymbolEntry* EntryHolding(SymbolValue* value);

// A tree as the walks see it: the root of tree k and an entry's children
// (nullptr: none), building the links first if they are not current.
SymbolEntry* TreeRoot(const SymbolTable& table, int k);
SymbolEntry* LeftOf(const SymbolTable& table, const SymbolEntry* e);
SymbolEntry* RightOf(const SymbolTable& table, const SymbolEntry* e);

// The text of an entry's name (a local name without its scope's number).
std::string NameOf(const SymbolEntry* entry);
// Whether an entry's name is a local one, kept behind its scope's number.
bool IsLocalName(const SymbolEntry* entry);

}  // namespace mc6800
