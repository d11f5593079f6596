#include "symbols/symbol_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "diag/msg.h"
#include "source/source_report.h"

namespace mc6800 {

SymbolState symbols;

namespace {

// Installed by the assembly pass, kept from run to run.
PendingListHooks pendingHooks;

// A name as the tables compare it: its words in the name order, the words
// from the one holding the first characters, each contributing its low
// byte, then its high byte, read as one big-endian number (first 8 bytes,
// last 2), so that the name order is two integer comparisons.
struct Key {
  int words;
  uint64_t order1;
  uint16_t order2;
  uint32_t hash;
};

void SetHash(Key& k) {
  // Every bit of the name reaches the low bits the index uses.
  uint64_t x = k.order1 ^ ((static_cast<uint64_t>(k.order2) << 8 | static_cast<uint64_t>(k.words)) *
                           0x9E3779B97F4A7C15ull);
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  k.hash = static_cast<uint32_t>(x);
}

// A packed word with its two bytes exchanged: its part of the name order.
inline uint64_t Swapped(uint16_t x) {
  return static_cast<uint16_t>(x << 8 | x >> 8);
}

// Both run for every name of the source: kept inlined where they serve.
[[gnu::always_inline]] inline Key KeyOf(int words, const PackedName& name) {
  // All five words as one 80-bit number in the name order, shifted so that
  // the name's words come first and the ones before them fall off the top.
  const uint16_t* w = name.w;
  unsigned __int128 all =
      (static_cast<unsigned __int128>(Swapped(w[0]) << 48 | Swapped(w[1]) << 32 |
                                      Swapped(w[2]) << 16 | Swapped(w[3]))
       << 16) |
      Swapped(w[4]);
  all <<= 16 * (kMaxPackedWords - words);
  Key k;
  k.words = words;
  k.order1 = static_cast<uint64_t>(all >> 16);
  k.order2 = static_cast<uint16_t>(all);
  SetHash(k);
  return k;
}

// An entry keeps no hash: it is made again from the name when needed.
Key KeyOf(const SymbolEntry* e) {
  Key k{e->words, e->order1, e->order2, 0};
  SetHash(k);
  return k;
}

// The hashes are compared already, in the index slot.
bool SameName(const Key& key, const SymbolEntry* e) {
  return e->order1 == key.order1 && e->order2 == key.order2 && e->words == key.words;
}

// Entries come from one run-long region, and released entries wait on a
// free list for the next: a symbol costs no call to the allocator, and an
// entry's id is its place in the region. The region is reserved as address
// space only and made usable a step at a time; every step after the first
// is filled in when it is made usable, in one call, rather than page by
// page as each is first touched: a program that needs a second step is
// large, and one page fault costs more than the page.
// Entry ids fit in 24 bits: an index slot keeps 8 bits of hash beside one.
constexpr int kEntryIdBits = 24;

static_assert(sizeof(SymbolEntry) == 40, "a step of the pool is whole pages");

struct EntryPool {
  // A step is a whole number of pages of 4, 16 and 64 KiB.
  static constexpr size_t kStepEntries = 8192;
  static constexpr size_t kStepBytes = kStepEntries * sizeof(SymbolEntry);
  static constexpr size_t kMostSteps = ((size_t{1} << kEntryIdBits) - 1) / kStepEntries;
  SymbolEntry* base = nullptr;
  size_t reserved = 0;  // entries the region holds, whole steps
  size_t usable = 0;    // entries made usable
  size_t used = 0;      // entries handed out
  // Released entries, linked by id through their arrival field (0: none).
  uint32_t freeList = 0;

  EntryPool() = default;
  EntryPool(const EntryPool&) = delete;
  EntryPool& operator=(const EntryPool&) = delete;
  // The region of the last run goes with the process.
  ~EntryPool() { Release(); }
  void Release() {
    if (base) munmap(base, reserved * sizeof(SymbolEntry));
    base = nullptr;
    reserved = usable = used = 0;
    freeList = 0;
  }
};

EntryPool pool;

// The entry an index slot names (ids count from 1), and the id of an entry.
SymbolEntry* EntryOf(uint32_t id) {
  return pool.base + (id - 1);
}

uint32_t IdOf(const SymbolEntry* e) {
  return static_cast<uint32_t>(e - pool.base) + 1;
}

// Reserves the region: as large as ids allow, or, where the address space
// is limited, the largest a halving of its steps finds.
void ReservePool() {
  for (size_t steps = EntryPool::kMostSteps; steps >= 1; steps /= 2) {
    void* region = mmap(nullptr, steps * EntryPool::kStepBytes, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region != MAP_FAILED) {
      pool.base = static_cast<SymbolEntry*>(region);
      pool.reserved = steps * EntryPool::kStepEntries;
      return;
    }
  }
  throw std::bad_alloc();
}

void GrowPool() {
  if (!pool.base) ReservePool();
  if (pool.usable + EntryPool::kStepEntries > pool.reserved) throw std::bad_alloc();
  SymbolEntry* step = pool.base + pool.usable;
  if (mprotect(step, EntryPool::kStepBytes, PROT_READ | PROT_WRITE) != 0) throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
  // Without it (older systems) the pages come as they are touched.
  if (pool.usable != 0) madvise(step, EntryPool::kStepBytes, MADV_POPULATE_WRITE);
#endif
  pool.usable += EntryPool::kStepEntries;
}

SymbolEntry* AllocateEntry() {
  if (pool.freeList) {
    SymbolEntry* e = EntryOf(pool.freeList);
    pool.freeList = e->arrival;
    return e;
  }
  if (pool.used == pool.usable) GrowPool();
  return pool.base + pool.used++;
}

void FreeEntry(SymbolEntry* e) {
  e->arrival = pool.freeList;
  pool.freeList = IdOf(e);
}

void ReleasePool() {
  pool.Release();
}

size_t SlotOf(const SymbolTable& table, uint32_t hash) {
  return hash & (table.index.size() - 1);
}

constexpr uint32_t kSlotIdMask = (1u << kEntryIdBits) - 1;

SymbolTable::IndexSlot SlotFor(uint32_t id, uint32_t hash) {
  return id | (hash & ~kSlotIdMask);
}

[[gnu::always_inline]] inline SymbolEntry* Lookup(const SymbolTable& table, const Key& key) {
  if (table.index.empty()) return nullptr;
  size_t mask = table.index.size() - 1;
  const uint32_t tag = key.hash & ~kSlotIdMask;
  for (size_t i = SlotOf(table, key.hash);; i = (i + 1) & mask) {
    const SymbolTable::IndexSlot slot = table.index[i];
    if (!slot) return nullptr;
    if ((slot & ~kSlotIdMask) == tag) {
      SymbolEntry* e = EntryOf(slot & kSlotIdMask);
      if (SameName(key, e)) return e;
    }
  }
}

void PlaceInIndex(std::vector<SymbolTable::IndexSlot>& index, uint32_t id, uint32_t hash) {
  size_t mask = index.size() - 1;
  size_t i = hash & mask;
  while (index[i]) i = (i + 1) & mask;
  index[i] = SlotFor(id, hash);
}

void AddToIndex(SymbolTable& table, SymbolEntry* e, uint32_t hash) {
  if (4 * (static_cast<size_t>(table.indexed) + 1) > 3 * table.index.size()) {
    std::vector<SymbolTable::IndexSlot> larger(std::max<size_t>(16, 2 * table.index.size()));
    for (const SymbolTable::IndexSlot old : table.index)
      if (old) PlaceInIndex(larger, old & kSlotIdMask, KeyOf(EntryOf(old & kSlotIdMask)).hash);
    table.index.swap(larger);
  }
  PlaceInIndex(table.index, IdOf(e), hash);
  ++table.indexed;
}

// Puts an entry at the end of its tree's arrival order; the tree's links
// are built again when next asked for.
void Arrive(SymbolTable& table, SymbolEntry* e) {
  std::vector<uint32_t>& arrivals = table.arrivals[e->words - 1];
  e->arrival = static_cast<uint32_t>(arrivals.size());
  arrivals.push_back(IdOf(e));
  table.built &= static_cast<uint8_t>(~(1u << (e->words - 1)));
}

// Links tree k as inserting its entries one by one in arrival order would.
// An entry's parent is its neighbour in name order among the entries that
// arrived before it, the one of the two that arrived last, so taking the
// entries out of the name-ordered list from the last arrival back gives
// every parent without walking the tree.
void BuildTree(const SymbolTable& table, int k) {
  const std::vector<uint32_t>& arrivals = table.arrivals[k];
  size_t n = arrivals.size();
  std::vector<uint32_t>& links = table.links[k];
  links.assign(2 * n, 0);
  table.roots[k] = 0;
  table.built |= static_cast<uint8_t>(1u << k);
  if (n == 0) return;
  // The keys are sorted as copies side by side: the entries themselves lie
  // scattered over the pool, and sorting them would reach two at every
  // comparison.
  struct Sorted {
    uint64_t order1;
    uint32_t arrival;
    uint16_t order2;
  };
  std::vector<Sorted> sorted(n);
  for (size_t a = 0; a < n; ++a) {
    const SymbolEntry* e = EntryOf(arrivals[a]);
    sorted[a] = {e->order1, static_cast<uint32_t>(a), e->order2};
  }
  // Of equal names (deferred table) the earlier arrival comes first, as an
  // equal name joins a tree to the right.
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& x, const Sorted& y) {
    if (x.order1 != y.order1) return x.order1 < y.order1;
    if (x.order2 != y.order2) return x.order2 < y.order2;
    return x.arrival < y.arrival;
  });
  std::vector<uint32_t> place(n), prev(n), next(n);
  constexpr uint32_t kNone = UINT32_MAX;
  for (size_t p = 0; p < n; ++p) {
    place[sorted[p].arrival] = static_cast<uint32_t>(p);
    prev[p] = p == 0 ? kNone : static_cast<uint32_t>(p - 1);
    next[p] = p + 1 == n ? kNone : static_cast<uint32_t>(p + 1);
  }
  for (size_t a = n; a-- > 0;) {
    uint32_t p = place[a];
    const uint32_t below = prev[p] == kNone ? kNone : sorted[prev[p]].arrival;
    const uint32_t above = next[p] == kNone ? kNone : sorted[next[p]].arrival;
    const uint32_t link = static_cast<uint32_t>(a) + 1;
    if (below != kNone && (above == kNone || below > above))
      links[2 * below + 1] = link;
    else if (above != kNone)
      links[2 * above] = link;
    else
      table.roots[k] = link;
    if (prev[p] != kNone) next[prev[p]] = next[p];
    if (next[p] != kNone) prev[next[p]] = prev[p];
  }
}

// Define entries store no value; lookups that find one yield this.
SymbolValue defineValue{0, KindDefine};

SymbolValue* ValueOf(SymbolEntry* e) {
  return e->isDefine ? &defineValue : &e->value;
}

SymbolEntry* NewEntry(const Key& key, const SymbolValue& value) {
  SymbolEntry* e = AllocateEntry();
  e->arrival = 0;
  e->words = static_cast<uint8_t>(key.words);
  e->isDefine = value.kind == KindDefine;
  e->order1 = key.order1;
  e->order2 = key.order2;
  e->value = e->isDefine ? SymbolValue{} : value;
  if (!e->isDefine && IsPendingKind(value.kind)) {
    e->value.serial = ++symbols.nextSerial;
  }
  return e;
}

void ReleaseEntry(SymbolEntry* e) {
  if (!e->isDefine && IsPendingKind(e->value.kind) && e->value.pending && pendingHooks.Release)
    pendingHooks.Release(e->value.pending);
  FreeEntry(e);
}

bool Holds(const SymbolTable& table, const SymbolEntry* e) {
  const std::vector<uint32_t>& arrivals = table.arrivals[e->words - 1];
  return e->arrival < arrivals.size() && arrivals[e->arrival] == IdOf(e);
}

// Joins an entry to a table as a leaf.
void Merge(SymbolEntry* e, SymbolTable& table) {
  bool duplicatesAllowed = &table == &symbols.DeferredTable;
  const Key key = KeyOf(e);
  bool known = Lookup(table, key) != nullptr;
  if (known && !duplicatesAllowed) Report(Msg::MergeDuplicate);
  Arrive(table, e);
  if (!known) AddToIndex(table, e, key.hash);
}

void CloseScopes() {
  while (Scope* s = symbols.ScopeChain) {
    symbols.ScopeChain = s->Outer;
    CloseTable(s->table, nullptr, true);
    delete s;
  }
}

}  // namespace

void TreeInPostOrder(const SymbolTable& table, int k, std::vector<SymbolEntry*>& order) {
  if (!(table.built & (1u << k))) BuildTree(table, k);
  const std::vector<uint32_t>& arrivals = table.arrivals[k];
  const std::vector<uint32_t>& links = table.links[k];
  // Reverse of a pre-order that visits the right subtree first.
  size_t start = order.size();
  std::vector<uint32_t> stack;
  if (table.roots[k]) stack.push_back(table.roots[k] - 1);
  while (!stack.empty()) {
    uint32_t a = stack.back();
    stack.pop_back();
    order.push_back(EntryOf(arrivals[a]));
    if (links[2 * a]) stack.push_back(links[2 * a] - 1);
    if (links[2 * a + 1]) stack.push_back(links[2 * a + 1] - 1);
  }
  std::reverse(order.begin() + static_cast<std::ptrdiff_t>(start), order.end());
}

size_t ArrivalCount(const SymbolTable& table, int k) {
  return table.arrivals[k].size();
}

SymbolEntry* ArrivalAt(const SymbolTable& table, int k, size_t i) {
  return EntryOf(table.arrivals[k][i]);
}

SymbolEntry* EntryHolding(SymbolValue* value) {
  return reinterpret_cast<SymbolEntry*>(reinterpret_cast<char*>(value) -
                                        offsetof(SymbolEntry, value));
}

SymbolEntry* TreeRoot(const SymbolTable& table, int k) {
  if (!(table.built & (1u << k))) BuildTree(table, k);
  return table.roots[k] ? EntryOf(table.arrivals[k][table.roots[k] - 1]) : nullptr;
}

namespace {

SymbolEntry* ChildOf(const SymbolTable& table, const SymbolEntry* e, int side) {
  const int k = e->words - 1;
  if (!(table.built & (1u << k))) BuildTree(table, k);
  uint32_t link = table.links[k][2 * e->arrival + side];
  return link ? EntryOf(table.arrivals[k][link - 1]) : nullptr;
}

}  // namespace

SymbolEntry* LeftOf(const SymbolTable& table, const SymbolEntry* e) {
  return ChildOf(table, e, 0);
}

SymbolEntry* RightOf(const SymbolTable& table, const SymbolEntry* e) {
  return ChildOf(table, e, 1);
}

namespace {

PackedName PackedOf(const SymbolEntry* entry) {
  PackedName p;
  for (int i = 0; i < entry->words; ++i) {
    uint16_t inOrder =
        i < 4 ? static_cast<uint16_t>(entry->order1 >> (48 - 16 * i)) : entry->order2;
    p.w[kMaxPackedWords - entry->words + i] = static_cast<uint16_t>(Swapped(inOrder));
  }
  return p;
}

std::string RawNameOf(const SymbolEntry* entry) {
  const PackedName p = PackedOf(entry);
  std::string text;
  UnpackName(entry->words, p, text);
  return text;
}

}  // namespace

bool IsLocalName(const SymbolEntry* entry) {
  const std::string text = RawNameOf(entry);
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

std::string NameOf(const SymbolEntry* entry) {
  std::string text = RawNameOf(entry);
  // A local name is kept behind the number of its scope, which no name of
  // the source begins with; it is shown as written.
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits) text.erase(0, digits);
  return text;
}

void SetPendingListHooks(const PendingListHooks& hooks) {
  pendingHooks = hooks;
}

void ResetSymbols() {
  CloseScopes();
  CloseTable(symbols.GlobalTable, nullptr, true);
  CloseTable(symbols.DeferredTable, nullptr, true);
  CloseTable(symbols.DefineTable, nullptr, true);
  CloseTable(symbols.InitialDefineTable, nullptr, true);
  symbols = {};
  ReleasePool();
}

SymbolValue* FindInTable(int words, const PackedName& name, const SymbolTable& table) {
  SymbolEntry* e = Lookup(table, KeyOf(words, name));
  return e ? ValueOf(e) : nullptr;
}

SymbolValue* FindSymbol(int words, const PackedName& name) {
  const Key key = KeyOf(words, name);
  for (Scope* s = symbols.ScopeChain; s; s = s->Outer) {
    if (SymbolEntry* e = Lookup(s->table, key)) {
      symbols.FoundScope = s;
      return ValueOf(e);
    }
  }
  symbols.FoundScope = nullptr;
  SymbolEntry* e = Lookup(symbols.GlobalTable, key);
  return e ? ValueOf(e) : nullptr;
}

SymbolValue* InsertSymbol(int words, const PackedName& name, const SymbolValue& value,
                          SymbolTable& table) {
  Key key = KeyOf(words, name);
  if (SymbolEntry* known = Lookup(table, key)) {
    if (value.kind != KindDefine) Report(Msg::Redefined);
    return ValueOf(known);
  }
  SymbolEntry* e = NewEntry(key, value);
  Arrive(table, e);
  AddToIndex(table, e, key.hash);
  return ValueOf(e);
}

SymbolTable& CurrentTable(bool local) {
  return local && symbols.ScopeChain ? symbols.ScopeChain->table : symbols.GlobalTable;
}

SymbolValue* ReplaceSymbol(SymbolValue* oldValue, const SymbolValue& newValue) {
  SymbolEntry* old = EntryHolding(oldValue);
  SymbolTable* table = nullptr;
  for (Scope* s = symbols.ScopeChain; s && !table; s = s->Outer)
    if (Holds(s->table, old)) table = &s->table;
  if (!table && Holds(symbols.GlobalTable, old)) table = &symbols.GlobalTable;
  // An equate moved out of its closed scope is completed where it now lies.
  if (!table && Holds(symbols.DeferredTable, old)) table = &symbols.DeferredTable;
  if (!table) Report(Msg::ReplaceNotFound);
  const Key key = KeyOf(old);
  SymbolEntry* e = NewEntry(key, newValue);
  e->arrival = old->arrival;
  table->arrivals[old->words - 1][old->arrival] = IdOf(e);
  table->built &= static_cast<uint8_t>(~(1u << (old->words - 1)));
  // Of equal names in the deferred table only the first is in the index.
  size_t mask = table->index.size() - 1;
  for (size_t i = SlotOf(*table, key.hash); table->index[i]; i = (i + 1) & mask) {
    if ((table->index[i] & kSlotIdMask) == IdOf(old)) {
      table->index[i] = SlotFor(IdOf(e), key.hash);
      break;
    }
  }
  FreeEntry(old);  // its pending list has been taken over by the caller
  return ValueOf(e);
}

bool RemoveDefine(int words, const PackedName& name, SymbolTable& table) {
  SymbolEntry* gone = Lookup(table, KeyOf(words, name));
  if (!gone) return false;
  // The table is made again without it; each tree keeps its arrival order.
  std::vector<std::pair<int, PackedName>> kept;
  for (const auto& arrivals : table.arrivals)
    for (uint32_t id : arrivals)
      if (EntryOf(id) != gone) kept.emplace_back(EntryOf(id)->words, PackedOf(EntryOf(id)));
  CloseTable(table, nullptr, true);
  SymbolValue define;
  define.kind = KindDefine;
  for (const auto& [k, packed] : kept) InsertSymbol(k, packed, define, table);
  return true;
}

void CloseTable(SymbolTable& table, Scope* outer, bool releaseAll) {
  if (releaseAll || &table == &symbols.GlobalTable) {
    // Nothing moves on, so the order of release does not matter.
    for (auto& arrivals : table.arrivals) {
      for (uint32_t id : arrivals) ReleaseEntry(EntryOf(id));
      arrivals = {};
    }
    table = SymbolTable{};
    return;
  }
  std::vector<SymbolEntry*> flagged[kMaxPackedWords], forward[kMaxPackedWords],
      deferred[kMaxPackedWords];
  std::vector<SymbolEntry*> order;
  for (int k = 0; k < kMaxPackedWords; ++k) {
    order.clear();
    TreeInPostOrder(table, k, order);
    table.arrivals[k] = {};
    table.links[k] = {};
    table.roots[k] = 0;
    for (SymbolEntry* e : order) {
      if (e->isDefine)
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
  table.index = {};
  table.indexed = 0;
  table.built = 0;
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
    auto waiting = [deferredToo](const SymbolEntry* e) {
      return !e->isDefine &&
             (e->value.kind == KindForward || (deferredToo && e->value.kind == KindDeferred));
    };
    for (int k = 0; k < kMaxPackedWords; ++k) {
      // The tree is built only when there is something to report.
      const auto& arrivals = table.arrivals[k];
      if (std::none_of(arrivals.begin(), arrivals.end(),
                       [&](uint32_t id) { return waiting(EntryOf(id)); }))
        continue;
      order.clear();
      TreeInPostOrder(table, k, order);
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
        if (v.pending && pendingHooks.ReportPlaces)
          pendingHooks.ReportPlaces(v.pending, number, NameOf(e));
      }
    }
  };
  reportTable(symbols.GlobalTable, withDeferred);
  if (withDeferred) reportTable(symbols.DeferredTable, true);
}

}  // namespace mc6800
