/*
 * Holds the table of source syntaxes and makes one of its rows the active one. The expression
 * grammars are built at compile time and the rows point to them. BuildSyntaxVocabularies has to
 * register the rows' vocabularies before UseSyntax selects one, because the position of a row in
 * the table is also its vocabulary number. UseSyntax then passes the row's rules on to the lexer,
 * the keyword tables and the expression reader, while other code reads single rules through
 * activeSyntax.
 */
#include "asm/syntax.h"

#include <initializer_list>

#include "asm/mode_choices.h"
#include "asm/vocabulary/keywords.h"
#include "source/source_input.h"
#include "source/token.h"

namespace mc6800 {

namespace {

// Bits 1 and 2, so the mask is 3. Both rows carry it, so a macro name refused in one of these two
// syntaxes is refused in the other as well.
constexpr uint8_t kNativeAndClassic = SyntaxBit(SyntaxId::Native) | SyntaxBit(SyntaxId::Motorola);

// The two lists run in parallel: the first token means the first operation, and so on. They must
// be equally long and in the same order, since MakeGrammar walks the operations without checking
// for their end. Two tokens may share an operation, as TokEqual and TokEqualEqual do with OpEqual.
struct Level {
  std::initializer_list<int8_t> tokens;
  std::initializer_list<uint8_t> operations;
};

// A grammar from its levels of binary operators, the loosest first.
constexpr ExprGrammar MakeGrammar(std::initializer_list<Level> levels, bool logicalNot) {
  // Operators that stand in no level keep the defaults of ExprGrammar; for crasm that is the case
  // with TokPercent, '&&' and '||'.
  ExprGrammar g;
  uint8_t n = 0;
  for (const Level& level : levels) {
    // Counted up before use, so the loosest level is 1 and a higher number binds tighter. In the
    // crasm grammar '+' gets 2 and '*' gets 3, so 2+3*4 is 14; in TASM's single level both get 1
    // and the same text, read left to right, is 20.
    ++n;
    auto op = level.operations.begin();
    for (int8_t t : level.tokens) {
      // Token codes are signed bytes and are made unsigned to serve as an index; a code of -1
      // would land at 255. The level below must use the same index, or an operator would be paired
      // with another one's precedence.
      g.operation[static_cast<uint8_t>(t)] = *op++;
      g.level[static_cast<uint8_t>(t)] = n;
    }
  }
  g.logicalNot = logicalNot;
  return g;
}

// crasm, as crasm 1.8 reads: one relation loosest, then one level for
// each operator: '+' '-', '*', '/', '|', '&', '^', '<<', and '>>'
// tightest (so 2*3/4 is 0 and 6&3^1 is 2).
constexpr ExprGrammar kCrasmGrammar = MakeGrammar(
    {
        {{TokLess, TokGreater, TokLessEqual, TokGreaterEqual, TokEqual, TokEqualEqual, TokNotEqual},
         {OpLess, OpGreater, OpLessEqual, OpGreaterEqual, OpEqual, OpEqual, OpNotEqual}},
        {{TokPlus, TokMinus}, {OpAdd, OpSub}},
        {{TokStar}, {OpMul}},
        {{TokSlash}, {OpDiv}},
        {{TokBar}, {OpOr}},
        {{TokAmpersand}, {OpAnd}},
        {{TokCaret}, {OpXor}},
        {{TokShiftLeft}, {OpShiftLeft}},
        {{TokShiftRight}, {OpShiftRight}},
    },
    false);

// TASM: no precedence at all, every operator left to right.
constexpr ExprGrammar kTasmGrammar = MakeGrammar(
    {
        {{TokPlus, TokMinus, TokStar, TokSlash, TokPercent, TokShiftLeft, TokShiftRight, TokEqual,
          TokEqualEqual, TokNotEqual, TokLess, TokGreater, TokLessEqual, TokGreaterEqual,
          TokAmpersand, TokBar, TokCaret},
         {OpAdd, OpSub, OpMul, OpDiv, OpMod, OpShiftLeft, OpShiftRight, OpEqual, OpEqual,
          OpNotEqual, OpLess, OpGreater, OpLessEqual, OpGreaterEqual, OpAnd, OpOr, OpXor}},
    },
    false);

// as02: the C levels, '||' loosest, '*' '/' '%' tightest.
constexpr ExprGrammar kAs02Grammar = MakeGrammar(
    {
        {{TokOrOr}, {OpLogicalOr}},
        {{TokAndAnd}, {OpLogicalAnd}},
        {{TokBar}, {OpOr}},
        {{TokCaret}, {OpXor}},
        {{TokAmpersand}, {OpAnd}},
        {{TokEqual, TokEqualEqual, TokNotEqual}, {OpEqual, OpEqual, OpNotEqual}},
        {{TokLess, TokGreater, TokLessEqual, TokGreaterEqual},
         {OpLess, OpGreater, OpLessEqual, OpGreaterEqual}},
        {{TokShiftLeft, TokShiftRight}, {OpShiftLeft, OpShiftRight}},
        {{TokPlus, TokMinus}, {OpAdd, OpSub}},
        {{TokStar, TokSlash, TokPercent}, {OpMul, OpDiv, OpMod}},
    },
    true);

}  // namespace

// The rows stand in the order of SyntaxId, with the native one first. VocabularyOf counts by
// position while reservedNames goes by id, so a new row needs its enumerator at the same place and
// kSyntaxCount raised with it. The fields must follow the order of their declaration in Syntax.
// Note the direct range: the native row takes -128 to 254, the others 0 to 255, so a known operand
// of -1 is direct only in the native syntax and 255 only in the others.
const Syntax kSyntaxes[kSyntaxCount] = {
    {
        .name = "native",
        .id = SyntaxId::Native,
        .lexical = &kNativeRules,
        .directives = kDirectives,
        .ownDirectives = {},
        .aliases = kAliases,
        .ownAliases = {},
        .intMnemonic = true,
        .reservedNames = kNativeAndClassic,
        .labelAnyColumn = false,
        .accumulatorField = false,
        .blankEndsOperand = false,
        .storageIsData = false,
        .emptyIndexOffset = false,
        .bareIndex = true,
        .addressLow16 = false,
        .indexRangeError = false,
        .starOrigin = false,
        .hashDirectives = false,
        .redefinableEquates = false,
        .marksEquates = false,
        .localPrefix = 0,
        .keepsRegions = false,
        .argumentCount = 0,
        .questionSuffix = false,
        .directLow = -128,
        .directHigh = 254,
        .originZero = false,
        .stickyForward = false,
        .directJsrWarning = false,
        .wideArithmetic = false,
        .includeNameToComment = false,
        .shortestJumps = false,
        .backslashSeparates = false,
        .parenthesesGroupArguments = false,
        .unknownIfIsFalse = false,
        .grammar = nullptr,
    },
    {
        .name = "motorola",
        .id = SyntaxId::Motorola,
        .lexical = &kMotorolaRules,
        .directives = kDirectives,
        .ownDirectives = kMotorolaDirectives,
        .aliases = kAliases,
        .ownAliases = kClassicAliases,
        .intMnemonic = true,
        .reservedNames = kNativeAndClassic,
        .labelAnyColumn = false,
        .accumulatorField = true,
        .blankEndsOperand = true,
        .storageIsData = false,
        .emptyIndexOffset = true,
        .bareIndex = true,
        .addressLow16 = false,
        .indexRangeError = false,
        .starOrigin = false,
        .hashDirectives = false,
        .redefinableEquates = false,
        .marksEquates = false,
        .localPrefix = 0,
        .keepsRegions = false,
        .argumentCount = 0,
        .questionSuffix = false,
        .directLow = 0,
        .directHigh = 255,
        .originZero = true,
        .stickyForward = false,
        .directJsrWarning = false,
        .wideArithmetic = false,
        .includeNameToComment = false,
        .shortestJumps = false,
        .backslashSeparates = false,
        .parenthesesGroupArguments = false,
        .unknownIfIsFalse = false,
        .grammar = nullptr,
    },
    {
        .name = "crasm",
        .id = SyntaxId::Crasm,
        .lexical = &kCrasmRules,
        .directives = kCrasmDirectives,
        .ownDirectives = {},
        .aliases = {},
        .ownAliases = {},
        .intMnemonic = false,
        .reservedNames = SyntaxBit(SyntaxId::Crasm),
        .labelAnyColumn = true,
        .accumulatorField = false,
        .blankEndsOperand = false,
        .storageIsData = true,
        .emptyIndexOffset = true,
        .bareIndex = false,
        .addressLow16 = true,
        .indexRangeError = true,
        .starOrigin = true,
        .hashDirectives = false,
        .redefinableEquates = true,
        .marksEquates = true,
        .localPrefix = '.',
        .keepsRegions = true,
        .argumentCount = '#',
        .questionSuffix = false,
        .directLow = 0,
        .directHigh = 255,
        .originZero = false,
        .stickyForward = true,
        .directJsrWarning = true,
        .wideArithmetic = true,
        .includeNameToComment = true,
        .shortestJumps = false,
        .backslashSeparates = false,
        .parenthesesGroupArguments = true,
        .unknownIfIsFalse = false,
        .grammar = &kCrasmGrammar,
    },
    {
        .name = "tasm",
        .id = SyntaxId::Tasm,
        .lexical = &kTasmRules,
        .directives = kTasmDirectives,
        .ownDirectives = {},
        .aliases = kClassicAliases,
        .ownAliases = {},
        .intMnemonic = false,
        .reservedNames = SyntaxBit(SyntaxId::Tasm),
        .labelAnyColumn = false,
        .accumulatorField = false,
        .blankEndsOperand = false,
        .storageIsData = false,
        .emptyIndexOffset = false,
        .bareIndex = false,
        .addressLow16 = false,
        .indexRangeError = false,
        .starOrigin = true,
        .hashDirectives = true,
        .redefinableEquates = false,
        .marksEquates = true,
        .localPrefix = '_',
        .keepsRegions = true,
        .argumentCount = 0,
        .questionSuffix = false,
        .directLow = 0,
        .directHigh = 255,
        .originZero = true,
        .stickyForward = false,
        .directJsrWarning = false,
        .wideArithmetic = false,
        .includeNameToComment = false,
        .shortestJumps = false,
        .backslashSeparates = true,
        .parenthesesGroupArguments = false,
        .unknownIfIsFalse = false,
        .grammar = &kTasmGrammar,
    },
    {
        .name = "as02",
        .id = SyntaxId::As02,
        .lexical = &kAs02Rules,
        .directives = kAs02Directives,
        .ownDirectives = {},
        .aliases = kClassicAliases,
        .ownAliases = {},
        .intMnemonic = false,
        .reservedNames = SyntaxBit(SyntaxId::As02),
        .labelAnyColumn = false,
        .accumulatorField = false,
        .blankEndsOperand = false,
        .storageIsData = true,
        .emptyIndexOffset = true,
        .bareIndex = false,
        .addressLow16 = false,
        .indexRangeError = false,
        .starOrigin = false,
        .hashDirectives = false,
        .redefinableEquates = true,
        .marksEquates = true,
        .localPrefix = 0,
        .keepsRegions = false,
        .argumentCount = '0',
        .questionSuffix = true,
        .directLow = 0,
        .directHigh = 255,
        .originZero = true,
        .stickyForward = false,
        .directJsrWarning = false,
        .wideArithmetic = false,
        .includeNameToComment = false,
        .shortestJumps = true,
        .backslashSeparates = false,
        .parenthesesGroupArguments = false,
        .unknownIfIsFalse = true,
        .grammar = &kAs02Grammar,
    },
};

// Points to the native row from the start, so code that reads a rule through it needs no null
// check. Assigning it directly would leave the lexer, the vocabulary and the grammar on the old
// syntax; UseSyntax changes them together.
const Syntax* activeSyntax = &kSyntaxes[0];

// The comparison is exact: "tasm" finds its row, "TASM" gives nullptr. The pointer returned is
// into the static table, so the caller never frees it and may pass the row on to UseSyntax.
const Syntax* FindSyntax(std::string_view name) {
  for (const Syntax& s : kSyntaxes)
    if (s.name == name) return &s;
  return nullptr;
}

// Each call has to create the vocabulary whose number is the row's index, since VocabularyOf
// relies on that. Skipping or reordering rows here would make UseSyntax select another syntax's
// words.
void BuildSyntaxVocabularies() {
  // The native vocabulary is the keyword tables' own, number 0.
  for (int i = 1; i < kSyntaxCount; ++i)
    AddVocabulary({kSyntaxes[i].directives, kSyntaxes[i].ownDirectives},
                  {kSyntaxes[i].aliases, kSyntaxes[i].ownAliases}, kSyntaxes[i].intMnemonic);
}

// The distance from the start of the table, for example 3 for the tasm row. The argument must
// therefore be a row of kSyntaxes itself; for a copy of one the subtraction has no meaning.
int VocabularyOf(const Syntax& syntax) {
  return static_cast<int>(&syntax - kSyntaxes);
}

// Switches every part that depends on the syntax in one go, so that no line is read by the rules
// of two. Settling is only turned on here: a later switch to a syntax without shortestJumps leaves
// it on, and a ResetModeChoices(false) after this call would turn it off again for as02. A run
// therefore has to reset the mode choices first.
void UseSyntax(const Syntax& syntax) {
  activeSyntax = &syntax;
  UseLexicalRules(*syntax.lexical);
  UseVocabulary(VocabularyOf(syntax));
  // The upper bound of the direct range goes along with the grammar: 254 for the native row, 255
  // for the others. A null grammar is passed on as it is and stands for the assembler's own
  // operators.
  UseGrammar(syntax.grammar, syntax.directHigh);
  // The forms of branches and jumps settle over passes.
  if (syntax.shortestJumps) modeChoices.settling = true;
}

// Goes through all rows, not just the active one, because a syntax may reserve names of another.
// With the native syntax active the mask is 3, so the native and motorola rows are searched; with
// tasm active it is 8, and only its own row counts.
bool IsReservedName(std::string_view name) {
  const Syntax& active = *activeSyntax;
  for (const Syntax& s : kSyntaxes) {
    if (!(active.reservedNames & SyntaxBit(s.id))) continue;
    if (IsOperationNameIn(VocabularyOf(s), name)) return true;
    // Catches names that become an operation only together with a following A or B, such as PSH,
    // which the vocabulary lookup before it need not know. Of the rows only motorola sets
    // accumulatorField, so this matters for the native and motorola masks alone.
    if (s.accumulatorField && TakesAccumulatorField(name)) return true;
  }
  return false;
}

}  // namespace mc6800
