#include "symbols/symbol_table.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "diag/msg.h"
#include "diag/report.h"
#include "source/token.h"

namespace mc6800 {

SymbolState symbols;

namespace {

struct Key {
  int words;
  uint8_t bytes[2 * kMaxPackedWords];
};

// The name order: the packed words from the one holding the first
// characters, each contributing its low byte, then its high byte.
Key KeyOf(int words, const PackedName& name) {
  Key k{words, {}};
  for (int i = 0; i < words; ++i) {
    uint16_t w = name.w[kMaxPackedWords - words + i];
    k.bytes[2 * i] = static_cast<uint8_t>(w & 0xFF);
    k.bytes[2 * i + 1] = static_cast<uint8_t>(w >> 8);
  }
  return k;
}

struct Slot {
  SymbolEntry* entry;  // where the search ended; nullptr for an empty tree
  int direction;       // 0 found, -1 attach as Left, +1 attach as Right
};

Slot LocateSlot(const Key& key, const SymbolTable& table) {
  SymbolEntry* e = table.roots[key.words - 1];
  Slot slot{nullptr, +1};
  int n = 2 * key.words;
  while (e) {
    int same = CommonPrefix(n, key.bytes, 0, e->key, 0);
    slot.entry = e;
    if (same == n) {
      slot.direction = 0;
      return slot;
    }
    if (key.bytes[same] < e->key[same]) {
      slot.direction = -1;
      e = e->Left;
    } else {
      slot.direction = +1;
      e = e->Right;
    }
  }
  return slot;
}

// An entry holds exactly its name and, except for Define, its value.
SymbolEntry* NewEntry(const Key& key, const SymbolValue& value) {
  size_t size = value.kind == KindDefine ? offsetof(SymbolEntry, value) : sizeof(SymbolEntry);
  void* block = std::calloc(1, size);
  if (!block) throw std::bad_alloc();
  auto* e = static_cast<SymbolEntry*>(block);
  e->words = static_cast<uint8_t>(key.words);
  e->isDefine = value.kind == KindDefine;
  std::memcpy(e->key, key.bytes, 2 * key.words);
  if (value.kind != KindDefine) e->value = value;
  return e;
}

// Define entries store no value; lookups that find one yield this.
SymbolValue defineValue{0, KindDefine};

SymbolValue* ValueOf(SymbolEntry* e) { return e->isDefine ? &defineValue : &e->value; }

}  // namespace

void InitSymbols() {
  ReleaseTable(symbols.GlobalTable);
  ReleaseTable(symbols.DeferredTable);
  ReleaseTable(symbols.DefineTable);
  ReleaseTable(symbols.InitialDefineTable);
}

SymbolValue* FindInTable(int words, const PackedName& name, const SymbolTable& table) {
  Slot slot = LocateSlot(KeyOf(words, name), table);
  return slot.entry && slot.direction == 0 ? ValueOf(slot.entry) : nullptr;
}

SymbolValue* InsertSymbol(int words, const PackedName& name, const SymbolValue& value,
                          SymbolTable& table) {
  Key key = KeyOf(words, name);
  Slot slot = LocateSlot(key, table);
  if (slot.entry && slot.direction == 0) {
    if (value.kind != KindDefine) Report(Msg::Redefined);
    return ValueOf(slot.entry);
  }
  SymbolEntry* e = NewEntry(key, value);
  if (!slot.entry)
    table.roots[words - 1] = e;
  else if (slot.direction < 0)
    slot.entry->Left = e;
  else
    slot.entry->Right = e;
  if (value.kind == KindInvalid || value.kind == KindForward || value.kind == KindDeferred)
    e->value.backLink = e;
  return ValueOf(e);
}

void ReleaseTable(SymbolTable& table) {
  // Trees are never balanced and may be one long chain: walk with a stack.
  std::vector<SymbolEntry*> stack;
  for (SymbolEntry*& root : table.roots) {
    if (root) stack.push_back(root);
    root = nullptr;
    while (!stack.empty()) {
      SymbolEntry* e = stack.back();
      stack.pop_back();
      if (e->Left) stack.push_back(e->Left);
      if (e->Right) stack.push_back(e->Right);
      std::free(e);
    }
  }
}

}  // namespace mc6800
