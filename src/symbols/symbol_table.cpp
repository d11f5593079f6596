#include "symbols/symbol_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "asm/forward.h"
#include "diag/msg.h"
#include "diag/report.h"
#include "source/scanner.h"
#include "source/token.h"

namespace mc6800 {

SymbolState symbols;

namespace {

struct Key {
  int words;
  uint8_t bytes[2 * kMaxPackedWords];
  uint64_t order1;
  uint16_t order2;
};

void SetOrder(Key& k) {
  k.order1 = 0;
  k.order2 = 0;
  for (int i = 0; i < 8; ++i) k.order1 = (k.order1 << 8) | (i < 2 * k.words ? k.bytes[i] : 0);
  for (int i = 8; i < 10; ++i)
    k.order2 = static_cast<uint16_t>((k.order2 << 8) | (i < 2 * k.words ? k.bytes[i] : 0));
}

// The name order: the packed words from the one holding the first
// characters, each contributing its low byte, then its high byte.
Key KeyOf(int words, const PackedName& name) {
  Key k{words, {}, 0, 0};
  for (int i = 0; i < words; ++i) {
    uint16_t w = name.w[kMaxPackedWords - words + i];
    k.bytes[2 * i] = static_cast<uint8_t>(w & 0xFF);
    k.bytes[2 * i + 1] = static_cast<uint8_t>(w >> 8);
  }
  SetOrder(k);
  return k;
}

Key KeyOf(const SymbolEntry* e) {
  Key k{e->words, {}, e->order1, e->order2};
  std::memcpy(k.bytes, e->key, 2 * e->words);
  return k;
}

// How the key compares with an entry's name: 0 equal, <0 before, >0 after.
int Compare(const Key& key, const SymbolEntry* e) {
  // Equal to comparing the bytes up to the first difference, unsigned.
  if (key.order1 != e->order1) return key.order1 < e->order1 ? -1 : 1;
  if (key.order2 != e->order2) return key.order2 < e->order2 ? -1 : 1;
  return 0;
}

struct Slot {
  SymbolEntry* entry;  // where the search ended; nullptr for an empty tree
  int direction;       // 0 found, -1 attach as Left, +1 attach as Right
};

Slot LocateSlot(const Key& key, const SymbolTable& table) {
  SymbolEntry* e = table.roots[key.words - 1];
  Slot slot{nullptr, +1};
  while (e) {
    slot.entry = e;
    slot.direction = Compare(key, e);
    if (slot.direction == 0) return slot;
    e = slot.direction < 0 ? e->Left : e->Right;
  }
  return slot;
}

// Define entries store no value; lookups that find one yield this.
SymbolValue defineValue{0, KindDefine};

SymbolValue* ValueOf(SymbolEntry* e) { return e->isDefine ? &defineValue : &e->value; }

// An entry holds exactly its name and, except for Define, its value.
SymbolEntry* NewEntry(const Key& key, const SymbolValue& value) {
  size_t size = value.kind == KindDefine ? offsetof(SymbolEntry, value) : sizeof(SymbolEntry);
  void* block = std::calloc(1, size);
  if (!block) throw std::bad_alloc();
  auto* e = static_cast<SymbolEntry*>(block);
  e->words = static_cast<uint8_t>(key.words);
  e->isDefine = value.kind == KindDefine;
  std::memcpy(e->key, key.bytes, 2 * key.words);
  e->order1 = key.order1;
  e->order2 = key.order2;
  if (!e->isDefine) {
    e->value = value;
    if (IsPendingKind(value.kind)) {
      e->value.backLink = e;
      e->value.serial = ++symbols.nextSerial;
    }
  }
  return e;
}

void ReleaseEntry(SymbolEntry* e) {
  if (!e->isDefine && IsPendingKind(e->value.kind)) ReleasePendingList(e->value.pending);
  std::free(e);
}

// The link (a root or a child link) that holds exactly this entry, or
// nullptr. Names are unique in a table except in the deferred table, where
// an equal name lies to the right.
SymbolEntry** LinkTo(SymbolTable& table, const SymbolEntry* target) {
  Key key = KeyOf(target);
  SymbolEntry** link = &table.roots[key.words - 1];
  while (*link) {
    if (*link == target) return link;
    int c = Compare(key, *link);
    link = c < 0 ? &(*link)->Left : &(*link)->Right;
  }
  return nullptr;
}

// Joins an entry to a table as a leaf.
void Merge(SymbolEntry* e, SymbolTable& table) {
  e->Left = e->Right = nullptr;
  Key key = KeyOf(e);
  bool duplicatesAllowed = &table == &symbols.DeferredTable;
  SymbolEntry** link = &table.roots[key.words - 1];
  while (*link) {
    int c = Compare(key, *link);
    if (c == 0 && !duplicatesAllowed) Report(Msg::MergeDuplicate);
    link = c < 0 ? &(*link)->Left : &(*link)->Right;
  }
  *link = e;
}

void CloseScopes() {
  while (Scope* s = symbols.ScopeChain) {
    symbols.ScopeChain = s->Outer;
    CloseTable(s->table, nullptr, true);
    delete s;
  }
}

}  // namespace

void PostOrder(SymbolEntry* root, std::vector<SymbolEntry*>& order) {
  // Reverse of a pre-order that visits the right subtree first.
  size_t start = order.size();
  std::vector<SymbolEntry*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    SymbolEntry* e = stack.back();
    stack.pop_back();
    order.push_back(e);
    if (e->Left) stack.push_back(e->Left);
    if (e->Right) stack.push_back(e->Right);
  }
  std::reverse(order.begin() + static_cast<std::ptrdiff_t>(start), order.end());
}

std::string NameOf(const SymbolEntry* entry) {
  PackedName p;
  for (int i = 0; i < entry->words; ++i)
    p.w[kMaxPackedWords - entry->words + i] =
        static_cast<uint16_t>(entry->key[2 * i] | (entry->key[2 * i + 1] << 8));
  std::string text;
  UnpackName(entry->words, p, text);
  return text;
}

void InitSymbols() {
  CloseScopes();
  CloseTable(symbols.GlobalTable, nullptr, true);
  CloseTable(symbols.DeferredTable, nullptr, true);
  CloseTable(symbols.DefineTable, nullptr, true);
  CloseTable(symbols.InitialDefineTable, nullptr, true);
  symbols = {};
  // Records a stopped run left behind are reclaimed with their pools.
  ResetExpressionRecords();
}

SymbolValue* FindInTable(int words, const PackedName& name, const SymbolTable& table) {
  Slot slot = LocateSlot(KeyOf(words, name), table);
  return slot.entry && slot.direction == 0 ? ValueOf(slot.entry) : nullptr;
}

SymbolValue* FindSymbol(int words, const PackedName& name) {
  for (Scope* s = symbols.ScopeChain; s; s = s->Outer) {
    if (SymbolValue* v = FindInTable(words, name, s->table)) {
      symbols.FoundScope = s;
      return v;
    }
  }
  symbols.FoundScope = nullptr;
  return FindInTable(words, name, symbols.GlobalTable);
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
  return ValueOf(e);
}

SymbolTable& CurrentTable(bool local) {
  return local && symbols.ScopeChain ? symbols.ScopeChain->table : symbols.GlobalTable;
}

SymbolValue* ReplaceSymbol(SymbolValue* oldValue, const SymbolValue& newValue) {
  SymbolEntry* old = oldValue->backLink;
  SymbolEntry** link = nullptr;
  for (Scope* s = symbols.ScopeChain; s && !link; s = s->Outer) link = LinkTo(s->table, old);
  if (!link) link = LinkTo(symbols.GlobalTable, old);
  // An equate moved out of its closed scope is completed where it now lies.
  if (!link) link = LinkTo(symbols.DeferredTable, old);
  if (!link) Report(Msg::ReplaceNotFound);
  SymbolEntry* e = NewEntry(KeyOf(old), newValue);
  e->Left = old->Left;
  e->Right = old->Right;
  *link = e;
  std::free(old);  // its pending list has been taken over by the caller
  return ValueOf(e);
}

void CloseTable(SymbolTable& table, Scope* outer, bool releaseAll) {
  std::vector<SymbolEntry*> flagged[kMaxPackedWords], forward[kMaxPackedWords],
      deferred[kMaxPackedWords];
  std::vector<SymbolEntry*> order;
  for (int k = 0; k < kMaxPackedWords; ++k) {
    order.clear();
    PostOrder(table.roots[k], order);
    table.roots[k] = nullptr;
    for (SymbolEntry* e : order) {
      if (releaseAll || e->isDefine)
        ReleaseEntry(e);
      else if (e->value.flags & FlagGlobal)
        flagged[k].push_back(e);
      else if (e->value.kind == KindForward)
        forward[k].push_back(e);
      else if (e->value.kind == KindDeferred)
        deferred[k].push_back(e);
      else
        ReleaseEntry(e);
    }
  }
  if (releaseAll) return;
  if (&table == &symbols.GlobalTable) {
    for (auto* lists : {flagged, forward, deferred})
      for (int k = 0; k < kMaxPackedWords; ++k)
        for (SymbolEntry* e : lists[k]) ReleaseEntry(e);
    return;
  }
  // Each list holds the walk in reverse: entries were put at its front.
  auto mergeAll = [](std::vector<SymbolEntry*>* lists, SymbolTable& into) {
    for (int k = 0; k < kMaxPackedWords; ++k)
      for (auto it = lists[k].rbegin(); it != lists[k].rend(); ++it) Merge(*it, into);
  };
  mergeAll(deferred, symbols.DeferredTable);
  mergeAll(flagged, symbols.GlobalTable);
  mergeAll(forward, outer ? outer->table : symbols.GlobalTable);
}

void ReportUnresolved(bool withDeferred) {
  auto reportTable = [](SymbolTable& table, bool deferredToo) {
    std::vector<SymbolEntry*> order;
    for (int k = 0; k < kMaxPackedWords; ++k) {
      order.clear();
      PostOrder(table.roots[k], order);
      for (SymbolEntry* e : order) {
        if (e->isDefine) continue;
        SymbolValue& v = e->value;
        int16_t number;
        if (v.kind == KindForward) {
          number = Msg::UndefinedName;
          v.kind = KindInvalid;
        } else if (v.kind == KindDeferred && deferredToo) {
          number = Msg::UnresolvedEquate;
        } else {
          continue;
        }
        std::string name = NameOf(e);
        for (PendingRef* p = v.pending; p; p = p->next) {
          tok.CurrentIdentifier.length = static_cast<uint8_t>(name.size());
          std::memcpy(tok.CurrentIdentifier.text, name.data(), name.size());
          diag.ReportSubject = TokIdentifier;
          ReportAt(p->site->SiteFile, p->site->SiteLine, number, true);
        }
      }
    }
  };
  reportTable(symbols.GlobalTable, withDeferred);
  if (withDeferred) reportTable(symbols.DeferredTable, true);
}

}  // namespace mc6800
