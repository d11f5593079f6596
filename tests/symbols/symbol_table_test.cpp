// The symbol tables: one unbalanced tree per packed length, the byte order
// of names, scopes, the moves of CloseTable, and how definitions, uses and
// the end-of-pass reports behave in whole runs.
#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "source/packing.h"
#include "support/assemble.h"

namespace mc6800 {
namespace {

struct Name {
  int words = 0;
  PackedName packed;
};

Name N(const char* text) {
  Name n;
  n.words = PackName(text, static_cast<int>(std::strlen(text)), n.packed);
  return n;
}

SymbolValue Value(uint8_t kind, uint8_t flags = 0, uint16_t word = 0) {
  SymbolValue v;
  v.kind = kind;
  v.flags = flags;
  v.word = word;
  return v;
}

SymbolValue* Insert(const char* text, const SymbolValue& v, SymbolTable& table) {
  Name n = N(text);
  return InsertSymbol(n.words, n.packed, v, table);
}

SymbolValue* Find(const char* text, const SymbolTable& table) {
  Name n = N(text);
  return FindInTable(n.words, n.packed, table);
}

std::string NameAt(const SymbolEntry* e) {
  return e ? NameOf(e) : "-";
}

bool Empty(const SymbolTable& t) {
  for (const auto& arrivals : t.arrivals)
    if (!arrivals.empty()) return false;
  return true;
}

// Every table starts and ends empty.
class SymbolsTable : public ::testing::Test {
 protected:
  void SetUp() override { ResetSymbols(); }
  void TearDown() override { ResetSymbols(); }
};

// Scopes made by a test live on its stack; this takes them off the chain
// and releases their entries before the fixture empties the tables.
struct ScopeGuard {
  std::vector<Scope*> scopes;
  ~ScopeGuard() {
    symbols.ScopeChain = nullptr;
    symbols.FoundScope = nullptr;
    for (Scope* s : scopes) CloseTable(s->table, nullptr, true);
  }
};

// The children of an entry, in whichever table holds it.
const SymbolTable& TableHolding(const SymbolEntry* e) {
  std::vector<const SymbolTable*> tables = {&symbols.GlobalTable, &symbols.DeferredTable,
                                            &symbols.DefineTable, &symbols.InitialDefineTable};
  for (const Scope* s = symbols.ScopeChain; s; s = s->Outer) tables.push_back(&s->table);
  for (const SymbolTable* t : tables) {
    if (e->arrival < ArrivalCount(*t, e->words - 1) && ArrivalAt(*t, e->words - 1, e->arrival) == e)
      return *t;
  }
  ADD_FAILURE() << "an entry in no table";
  return symbols.GlobalTable;
}
SymbolEntry* LeftOf_(const SymbolEntry* e) {
  return e ? LeftOf(TableHolding(e), e) : nullptr;
}
SymbolEntry* RightOf_(const SymbolEntry* e) {
  return e ? RightOf(TableHolding(e), e) : nullptr;
}

TEST_F(SymbolsTable, EmptyTableFindsNothingAndTheFirstEntryIsTheRoot) {
  EXPECT_EQ(Find("A", symbols.GlobalTable), nullptr);
  Name a = N("A");
  EXPECT_EQ(FindSymbol(a.words, a.packed), nullptr);
  EXPECT_EQ(symbols.FoundScope, nullptr);

  SymbolValue* v = Insert("A", Value(KindWord, 0, 5), symbols.GlobalTable);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(TreeRoot(symbols.GlobalTable, 0), nullptr);
  EXPECT_EQ(NameOf(TreeRoot(symbols.GlobalTable, 0)), "A");
  EXPECT_EQ(LeftOf(symbols.GlobalTable, TreeRoot(symbols.GlobalTable, 0)), nullptr);
  EXPECT_EQ(RightOf(symbols.GlobalTable, TreeRoot(symbols.GlobalTable, 0)), nullptr);
  for (int k = 1; k < kMaxPackedWords; ++k) EXPECT_EQ(TreeRoot(symbols.GlobalTable, k), nullptr);

  SymbolValue* found = Find("A", symbols.GlobalTable);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, KindWord);
  EXPECT_EQ(found->word, 5);
  EXPECT_EQ(Find("B", symbols.GlobalTable), nullptr);
}

// One-character names: the low byte of the word decides first (G $3F,
// C $3F, A $BF, E $BF, B $FF), the high byte next (C $51 < G $6A,
// A $44 < E $5D).
TEST_F(SymbolsTable, NamesAreOrderedByTheBytesOfTheirWords) {
  for (const char* name : {"A", "B", "G", "C", "E"})
    Insert(name, Value(KindWord), symbols.GlobalTable);
  const SymbolTable& t = symbols.GlobalTable;
  SymbolEntry* root = TreeRoot(t, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameAt(root), "A");
  SymbolEntry* left = LeftOf(t, root);
  SymbolEntry* right = RightOf(t, root);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(NameAt(left), "G");
  EXPECT_EQ(NameAt(right), "B");
  EXPECT_EQ(NameAt(LeftOf(t, left)), "C");
  EXPECT_EQ(NameAt(RightOf(t, left)), "-");
  EXPECT_EQ(NameAt(LeftOf(t, right)), "E");
  EXPECT_EQ(NameAt(RightOf(t, right)), "-");

  std::vector<SymbolEntry*> order;
  TreeInPostOrder(t, 0, order);
  std::string names;
  for (SymbolEntry* e : order) names += NameOf(e);
  EXPECT_EQ(names, "CGEBA");
}

// Of a two-word name the word with the first characters is compared first:
// "A" ($BF) before "B" ($FF), whatever the last three characters.
TEST_F(SymbolsTable, TheFirstWordOfALongerNameDecidesFirst) {
  Insert("AZZZ", Value(KindWord), symbols.GlobalTable);
  Insert("BAAA", Value(KindWord), symbols.GlobalTable);
  SymbolEntry* root = TreeRoot(symbols.GlobalTable, 1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameAt(root), "AZZZ");
  EXPECT_EQ(NameAt(LeftOf(symbols.GlobalTable, root)), "-");
  EXPECT_EQ(NameAt(RightOf(symbols.GlobalTable, root)), "BAAA");
}

TEST_F(SymbolsTable, EachPackedLengthHasItsOwnTree) {
  const char* names[] = {"ABC", "ABCD", "ABCDEFG", "ABCDEFGHIJ", "ABCDEFGHIJKLMNO"};
  for (const char* name : names) Insert(name, Value(KindWord), symbols.GlobalTable);
  for (int k = 0; k < kMaxPackedWords; ++k) {
    SCOPED_TRACE(names[k]);
    ASSERT_NE(TreeRoot(symbols.GlobalTable, k), nullptr);
    EXPECT_EQ(NameOf(TreeRoot(symbols.GlobalTable, k)), names[k]);
    EXPECT_EQ(LeftOf(symbols.GlobalTable, TreeRoot(symbols.GlobalTable, k)), nullptr);
    EXPECT_EQ(RightOf(symbols.GlobalTable, TreeRoot(symbols.GlobalTable, k)), nullptr);
    EXPECT_NE(Find(names[k], symbols.GlobalTable), nullptr);
  }
  EXPECT_EQ(Find("ABCDE", symbols.GlobalTable), nullptr);
}

TEST_F(SymbolsTable, AValueLeadsBackToItsEntry) {
  for (uint8_t kind : {KindForward, KindDeferred, KindInvalid}) {
    SymbolTable& t = symbols.GlobalTable;
    const char* name = kind == KindForward ? "FW" : kind == KindDeferred ? "DF" : "IV";
    SymbolValue* v = Insert(name, Value(kind), t);
    ASSERT_NE(v, nullptr);
    SymbolEntry* e = EntryHolding(v);
    EXPECT_EQ(&e->value, v);
    EXPECT_EQ(NameOf(e), name);
    EXPECT_EQ(ArrivalAt(t, e->words - 1, e->arrival), e);
  }
}

TEST_F(SymbolsTable, DefineNamesMayBeEnteredTwice) {
  Insert("DEBUG", Value(KindDefine), symbols.DefineTable);
  SymbolValue* again = Insert("DEBUG", Value(KindDefine), symbols.DefineTable);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->kind, KindDefine);
  EXPECT_NE(Find("DEBUG", symbols.DefineTable), nullptr);
  EXPECT_EQ(LeftOf_(TreeRoot(symbols.DefineTable, 1)), nullptr);
  EXPECT_EQ(RightOf_(TreeRoot(symbols.DefineTable, 1)), nullptr);
}

TEST_F(SymbolsTable, ReplaceKeepsThePlaceInTheTree) {
  SymbolValue* a = Insert("A", Value(KindForward), symbols.GlobalTable);
  Insert("G", Value(KindWord), symbols.GlobalTable);
  Insert("B", Value(KindWord), symbols.GlobalTable);
  ReplaceSymbol(a, Value(KindWord, FlagGlobal, 7));
  SymbolEntry* root = TreeRoot(symbols.GlobalTable, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameAt(root), "A");
  EXPECT_EQ(root->value.kind, KindWord);
  EXPECT_EQ(root->value.word, 7);
  EXPECT_EQ(NameAt(LeftOf_(root)), "G");
  EXPECT_EQ(NameAt(RightOf_(root)), "B");
}

TEST_F(SymbolsTable, FindSymbolLooksFromTheInnermostScopeOutward) {
  Scope outer, inner;
  inner.Outer = &outer;
  ScopeGuard guard{{&inner, &outer}};
  Insert("X", Value(KindWord, 0, 1), symbols.GlobalTable);
  Insert("W", Value(KindWord, 0, 4), symbols.GlobalTable);
  Insert("X", Value(KindWord, 0, 2), outer.table);
  Insert("Y", Value(KindWord, 0, 3), inner.table);
  symbols.ScopeChain = &inner;

  struct Case {
    const char* name;
    int word;  // -1: not found
    Scope* scope;
  };
  const Case cases[] = {{"Y", 3, &inner}, {"X", 2, &outer}, {"W", 4, nullptr}, {"Z", -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Name n = N(c.name);
    SymbolValue* v = FindSymbol(n.words, n.packed);
    if (c.word < 0) {
      EXPECT_EQ(v, nullptr);
    } else {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->word, c.word);
    }
    EXPECT_EQ(symbols.FoundScope, c.scope);
  }
}

TEST_F(SymbolsTable, ClosingAScopeMovesWhatMustSurvive) {
  for (bool withOuter : {true, false}) {
    SCOPED_TRACE(withOuter ? "with an outer scope" : "at top level");
    ResetSymbols();
    Scope outer, scope;
    ScopeGuard guard{{&scope, &outer}};
    Insert("GL", Value(KindWord, FlagGlobal, 1), scope.table);
    Insert("FG", Value(KindForward, FlagGlobal), scope.table);
    Insert("FW", Value(KindForward), scope.table);
    Insert("DF", Value(KindDeferred), scope.table);
    Insert("LC", Value(KindWord, 0, 2), scope.table);
    CloseTable(scope.table, withOuter ? &outer : nullptr, false);

    EXPECT_TRUE(Empty(scope.table));
    SymbolTable& forwards = withOuter ? outer.table : symbols.GlobalTable;
    ASSERT_NE(Find("GL", symbols.GlobalTable), nullptr);
    EXPECT_EQ(Find("GL", symbols.GlobalTable)->word, 1);
    EXPECT_NE(Find("FG", symbols.GlobalTable), nullptr);  // flagged beats forward
    EXPECT_EQ(Find("FG", outer.table), nullptr);
    EXPECT_NE(Find("FW", forwards), nullptr);
    EXPECT_NE(Find("DF", symbols.DeferredTable), nullptr);
    EXPECT_EQ(Find("DF", symbols.GlobalTable), nullptr);
    EXPECT_EQ(Find("LC", symbols.GlobalTable), nullptr);
    EXPECT_EQ(Find("LC", outer.table), nullptr);
    EXPECT_EQ(Find("LC", symbols.DeferredTable), nullptr);
    if (withOuter) {
      EXPECT_EQ(Find("FW", symbols.GlobalTable), nullptr);
    }
  }
}

TEST_F(SymbolsTable, ReleaseAllAndTheGlobalTableMoveNothing) {
  Scope scope;
  ScopeGuard guard{{&scope}};
  Insert("GL", Value(KindWord, FlagGlobal), scope.table);
  Insert("FW", Value(KindForward), scope.table);
  Insert("DF", Value(KindDeferred), scope.table);
  CloseTable(scope.table, nullptr, true);
  EXPECT_TRUE(Empty(scope.table));
  EXPECT_TRUE(Empty(symbols.GlobalTable));
  EXPECT_TRUE(Empty(symbols.DeferredTable));

  Insert("GL", Value(KindWord, FlagGlobal), symbols.GlobalTable);
  Insert("FW", Value(KindForward), symbols.GlobalTable);
  Insert("DF", Value(KindDeferred), symbols.GlobalTable);
  CloseTable(symbols.GlobalTable, nullptr, false);
  EXPECT_TRUE(Empty(symbols.GlobalTable));
  EXPECT_TRUE(Empty(symbols.DeferredTable));
}

// The walk is post-order and each entry goes to the front of its list, so
// the receiving empty tree gets the same shape: the chain G, A, B (each the
// right child of the one before) arrives as that chain again.
TEST_F(SymbolsTable, MovedEntriesKeepTheShapeOfTheirTree) {
  Scope scope;
  ScopeGuard guard{{&scope}};
  for (const char* name : {"G", "A", "B"}) Insert(name, Value(KindWord, FlagGlobal), scope.table);
  CloseTable(scope.table, nullptr, false);
  SymbolEntry* root = TreeRoot(symbols.GlobalTable, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameAt(root), "G");
  EXPECT_EQ(NameAt(LeftOf_(root)), "-");
  ASSERT_NE(RightOf_(root), nullptr);
  EXPECT_EQ(NameAt(RightOf_(root)), "A");
  EXPECT_EQ(NameAt(LeftOf_(RightOf_(root))), "-");
  EXPECT_EQ(NameAt(RightOf_(RightOf_(root))), "B");
}

TEST_F(SymbolsTable, MovedEntriesJoinAsLeaves) {
  Insert("A", Value(KindWord), symbols.GlobalTable);
  Scope scope;
  ScopeGuard guard{{&scope}};
  Insert("B", Value(KindWord, FlagGlobal), scope.table);
  Insert("G", Value(KindWord, FlagGlobal), scope.table);  // left child of B there
  CloseTable(scope.table, nullptr, false);
  SymbolEntry* root = TreeRoot(symbols.GlobalTable, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameAt(root), "A");
  ASSERT_NE(LeftOf_(root), nullptr);
  ASSERT_NE(RightOf_(root), nullptr);
  EXPECT_EQ(NameAt(LeftOf_(root)), "G");
  EXPECT_EQ(NameAt(RightOf_(root)), "B");
  EXPECT_EQ(LeftOf_(RightOf_(root)), nullptr);
  EXPECT_EQ(RightOf_(RightOf_(root)), nullptr);
  EXPECT_EQ(LeftOf_(LeftOf_(root)), nullptr);
  EXPECT_EQ(RightOf_(LeftOf_(root)), nullptr);
}

// The links built from the arrival order are those that inserting the
// names one by one into a plain search tree gives, for random orders and
// for the orders that make one long chain.
TEST_F(SymbolsTable, BuiltTreesHaveTheShapeOfPlainInsertion) {
  struct Node {
    const SymbolEntry* entry;
    int left = -1, right = -1;
  };
  auto less = [](const SymbolEntry* a, const SymbolEntry* b) {
    return a->order1 != b->order1 ? a->order1 < b->order1 : a->order2 < b->order2;
  };
  uint32_t seed = 12345;
  auto random = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int pattern = 0; pattern < 4; ++pattern) {
    SCOPED_TRACE(pattern);
    ResetSymbols();
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
      std::string name = "N" + std::to_string(pattern == 3 ? random() % 5000 : i);
      names.push_back(name);
    }
    if (pattern == 1) std::reverse(names.begin(), names.end());
    if (pattern == 2)
      for (size_t i = names.size(); i > 1; --i) std::swap(names[i - 1], names[random() % i]);
    // The tree every lookup and insertion sees is the plain one.
    std::vector<Node> plain;
    int plainRoot[kMaxPackedWords] = {-1, -1, -1, -1, -1};
    for (const std::string& name : names) {
      if (Find(name.c_str(), symbols.GlobalTable)) continue;
      Insert(name.c_str(), Value(KindWord), symbols.GlobalTable);
      Name n = N(name.c_str());
      SymbolValue* v = Find(name.c_str(), symbols.GlobalTable);
      ASSERT_NE(v, nullptr);
      const SymbolEntry* e = nullptr;
      for (size_t i = 0; i < ArrivalCount(symbols.GlobalTable, n.words - 1); ++i) {
        SymbolEntry* candidate = ArrivalAt(symbols.GlobalTable, n.words - 1, i);
        if (&candidate->value == v) e = candidate;
      }
      ASSERT_NE(e, nullptr);
      int* link = &plainRoot[n.words - 1];
      while (*link >= 0)
        link = less(e, plain[*link].entry) ? &plain[*link].left : &plain[*link].right;
      *link = static_cast<int>(plain.size());
      plain.push_back(Node{e});
    }
    for (int k = 0; k < kMaxPackedWords; ++k) {
      std::vector<std::pair<const SymbolEntry*, int>> stack;
      stack.push_back({TreeRoot(symbols.GlobalTable, k), plainRoot[k]});
      while (!stack.empty()) {
        auto [built, node] = stack.back();
        stack.pop_back();
        ASSERT_EQ(built == nullptr, node < 0);
        if (!built) continue;
        ASSERT_EQ(built, plain[node].entry);
        stack.push_back({LeftOf_(built), plain[node].left});
        stack.push_back({RightOf_(built), plain[node].right});
      }
    }
  }
}

// Equal names meet only in the deferred table: the later one joins to the
// right of the earlier, and a lookup finds the earlier.
TEST_F(SymbolsTable, EqualNamesInTheDeferredTableGoRight) {
  for (uint16_t word : {1, 2}) {
    Scope scope;
    ScopeGuard guard{{&scope}};
    SymbolValue v = Value(KindDeferred);
    v.word = word;
    Insert("DF", v, scope.table);
    CloseTable(scope.table, nullptr, false);
  }
  SymbolEntry* root = TreeRoot(symbols.DeferredTable, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->value.word, 1);
  EXPECT_EQ(LeftOf_(root), nullptr);
  ASSERT_NE(RightOf_(root), nullptr);
  EXPECT_EQ(RightOf_(root)->value.word, 2);
  ASSERT_NE(Find("DF", symbols.DeferredTable), nullptr);
  EXPECT_EQ(Find("DF", symbols.DeferredTable)->word, 1);
  // Completing the second keeps its place.
  ReplaceSymbol(&RightOf_(root)->value, Value(KindWord, 0, 9));
  root = TreeRoot(symbols.DeferredTable, 0);
  ASSERT_NE(RightOf_(root), nullptr);
  EXPECT_EQ(RightOf_(root)->value.kind, KindWord);
  EXPECT_EQ(RightOf_(root)->value.word, 9);
  EXPECT_EQ(Find("DF", symbols.DeferredTable)->word, 1);
}

// Names inserted in their name order make a chain to the right, in the
// opposite order a chain to the left; either is walked without recursion,
// the deepest entry first.
TEST_F(SymbolsTable, PostOrderWalksLongChainsWithoutRecursion) {
  constexpr int kCount = 100000;
  std::vector<std::string> names;
  for (int i = 0; i < kCount; ++i)
    Insert(("C" + std::to_string(i)).c_str(), Value(KindWord), symbols.GlobalTable);
  std::vector<SymbolEntry*> sorted;
  for (int k = 0; k < kMaxPackedWords; ++k)
    for (size_t i = 0; i < ArrivalCount(symbols.GlobalTable, k); ++i)
      sorted.push_back(ArrivalAt(symbols.GlobalTable, k, i));
  std::sort(sorted.begin(), sorted.end(), [](const SymbolEntry* a, const SymbolEntry* b) {
    return a->words != b->words     ? a->words < b->words
           : a->order1 != b->order1 ? a->order1 < b->order1
                                    : a->order2 < b->order2;
  });
  for (const SymbolEntry* e : sorted) names.push_back(NameOf(e));
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right chain" : "left chain");
    ResetSymbols();
    std::vector<std::string> inserted = names;
    if (!right) std::reverse(inserted.begin(), inserted.end());
    for (const std::string& name : inserted)
      Insert(name.c_str(), Value(KindWord), symbols.GlobalTable);
    std::vector<std::string> walked;
    for (int k = 0; k < kMaxPackedWords; ++k) {
      std::vector<SymbolEntry*> order;
      TreeInPostOrder(symbols.GlobalTable, k, order);
      std::vector<std::string> tree;
      for (const SymbolEntry* e : order) tree.push_back(NameOf(e));
      walked.insert(walked.begin(), tree.begin(), tree.end());
    }
    // Per tree the deepest first: the whole walk, tree by tree, reversed.
    std::vector<std::string> expected;
    for (int k = 0; k < kMaxPackedWords; ++k) {
      std::vector<std::string> tree;
      for (const std::string& name : inserted)
        if (N(name.c_str()).words == k + 1) tree.push_back(name);
      std::reverse(tree.begin(), tree.end());
      expected.insert(expected.begin(), tree.begin(), tree.end());
    }
    ASSERT_EQ(walked.size(), static_cast<size_t>(kCount));
    EXPECT_TRUE(walked == expected);
  }
  std::vector<SymbolEntry*> none;
  ResetSymbols();
  TreeInPostOrder(symbols.GlobalTable, 0, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace

namespace test {
namespace {

using Diags = std::vector<std::string>;

struct RunCase {
  const char* source;
  const char* hex;  // nullptr: errors, no code file
  Diags diags;
  std::vector<std::string> args = {".B"};
};

TEST(SymbolsDefinitions, FollowTheDefinitionRule) {
  const RunCase cases[] = {
      {"LOOP NOP\nLOOP NOP\n", nullptr, {"119@2"}},
      {"L NOP\nL DB 2\n ERROR L-$100\n", nullptr, {"119@2"}},  // the first value stays
      {"P PROC\n ENDP\nP PROC\n ENDP\n", nullptr, {"119@3"}},
      // A local name may not hide a global one or one of an enclosing PROC.
      {"L NOP\nP PROC\nL NOP\n ENDP\n", nullptr, {"119@3"}},
      {"P PROC\nL NOP\nQ PROC\nL NOP\n ENDP\n ENDP\n", nullptr, {"119@4"}},
      {"* use\n DW L\nP PROC\nL NOP\n ENDP\nL NOP\n", nullptr, {"119@4"}},
      // The same local name in two successive PROCs.
      {"P PROC\nL NOP\n ENDP\nQ PROC\nL NOP\n ENDP\n", "01 01", {}},
      // A name only used inside a PROC moves outward and is completed there.
      {"P PROC\n DW L\n ENDP\nL NOP\n", "01 02 01", {}},
      {"P PROC\nQ PROC\n DW L\n ENDP\nL NOP\n ENDP\n", "01 02 01", {}},
      // Used, then defined locally in the same PROC.
      {"P PROC\n DW L\nL NOP\n ENDP\n", "01 02 01", {}},
      // Used, then defined with ':' in the PROC: global after ENDP.
      {"P PROC\n DW L\nL: NOP\n ENDP\n DW L\n", "01 02 01 01 02", {}},
      {"ABC NOP\nABCD NOP\nABCDEFGHIJKLMNO NOP\n DW ABC,ABCD,ABCDEFGHIJKLMNO\n",
       "01 01 01 01 00 01 01 01 02",
       {}},
      {" DEFINE FOO\n IFDEF FOO\n DB 1\n ENDIF\n", "01", {}, {".B", "/DFOO", "/DFOO"}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.source);
    AssemblyResult r = Assemble(c.source, c.args);
    EXPECT_EQ(r.diagnostics, c.diags);
    if (c.hex) {
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(Hex(r.code), c.hex);
    } else {
      EXPECT_EQ(r.exitCode, 7);
      EXPECT_FALSE(r.codeFileExists);
    }
  }
}

TEST(SymbolsDefinitions, RedefinitionNamesTheSymbol) {
  AssemblyResult r = Assemble("LOOP NOP\nLOOP NOP\n");
  EXPECT_NE(r.err.find("* Error 119 at prog.asm(2), <LOOP> "), std::string::npos) << r.err;
}

// At the end of the pass: every 136 of the global table, in the post-order
// of its trees, before the first 137. N is the root of the one-character
// tree, U its left child, M the left child of U: M, U, then N.
TEST(SymbolsUnresolved, UndefinedNamesComeBeforeWaitingEquates) {
  AssemblyResult r = Assemble("* order\n DW N\n DW U\nN EQU M+1\n");
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.diagnostics, (Diags{"136@4", "136@3", "137@2"}));
  size_t m = r.err.find("136 at prog.asm(4), <M> ");
  size_t u = r.err.find("136 at prog.asm(3), <U> ");
  size_t n = r.err.find("137 at prog.asm(2), <N> ");
  ASSERT_NE(m, std::string::npos) << r.err;
  ASSERT_NE(u, std::string::npos) << r.err;
  ASSERT_NE(n, std::string::npos) << r.err;
  EXPECT_LT(m, u);
  EXPECT_LT(u, n);
}

TEST(SymbolsUnresolved, EveryUseIsReportedNewestFirst) {
  AssemblyResult r = Assemble("* three\n DW X\n DW X\n DW X\n");
  EXPECT_EQ(r.diagnostics, (Diags{"136@4", "136@3", "136@2"}));
  EXPECT_EQ(r.exitCode, 7);
}

}  // namespace
}  // namespace test
}  // namespace mc6800
