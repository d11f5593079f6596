/*
 * Reads an infix expression from the token stream by recursive descent and leaves a number, a
 * string, no value or a waiting tree in expr.ExprResult. EvaluateExpression clears the shared
 * state in expr, then picks either the built-in term, sum and relation rules or the table-driven
 * grammar set earlier by UseGrammar. Operand readers write into ExprResult; an operator moves that
 * value aside as its left side, reads the right side into ExprResult, and has FoldOperator compute
 * the result or builds a node. The first undefined name creates a RefSite that later names in the
 * same expression share. At the end the finished tree moves from the value to that site.
 */
#include "asm/expr.h"

#include <climits>
#include <vector>

#include "asm/forward.h"
#include "asm/labels.h"
#include "asm/pass_state.h"
#include "asm/syntax.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/file_numbers.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

// One evaluation at a time uses this: starting another expression resets the result, the site
// pointer and both counters.
ExprState expr;
RecordPool<ExprNode> nodePool;

namespace {

// GrammarOperand and GrammarExpression dereference this without a test, so they may be entered
// only while it is set.
const ExprGrammar* grammar = nullptr;

// Counts against the current expression; folded constants cost nothing, because nodes are made
// only for waiting parts and the constants joined to them.
ExprNode* NewNode(uint8_t code) {
  if (++expr.nodes > kMaxExpressionNodes) Report(Msg::ExpressionTooDeep);
  return nodePool.New(code, 0, nullptr, nullptr, 0u);
}

ExprValue Number(int32_t v) {
  ExprValue r;
  r.code = ValNumber;
  r.number = v;
  return r;
}

ExprValue Unresolved(ExprNode* tree) {
  ExprValue r;
  r.code = ValUnresolved;
  r.tree = tree;
  return r;
}

// The binary operators by precedence level: the tokens of term, sum and
// relation operators.
enum OperatorLevel : uint8_t {
  NoOperator = 0,
  TermOperator = 1,
  SumOperator = 2,
  RelationOperator = 3
};

// Indexed by the token code as an unsigned byte, so 256 entries cover any int8_t; a token that is
// not listed keeps level 0 and ends the operand loops.
struct OperatorLevels {
  uint8_t of[256] = {};
  constexpr OperatorLevels() {
    for (int t : {TokStar, TokSlash, TokBackslash, TokAmpersand}) of[t] = TermOperator;
    for (int t : {TokPlus, TokMinus, TokBar, TokCaret}) of[t] = SumOperator;
    for (int t : {TokLess, TokGreater, TokLessEqual, TokGreaterEqual, TokNotEqual, TokEqual})
      of[t] = RelationOperator;
  }
};
constexpr OperatorLevels kOperatorLevels;

uint8_t LevelOf(int8_t t) {
  return kOperatorLevels.of[static_cast<uint8_t>(t)];
}

// The token must already have a level from LevelOf: the default case stands for '&', the one
// levelled token not listed here.
uint8_t OperatorOf(int8_t t) {
  switch (t) {
    case TokLess:
      return OpLess;
    case TokGreater:
      return OpGreater;
    case TokLessEqual:
      return OpLessEqual;
    case TokGreaterEqual:
      return OpGreaterEqual;
    case TokNotEqual:
      return OpNotEqual;
    case TokEqual:
      return OpEqual;
    case TokPlus:
      return OpAdd;
    case TokMinus:
      return OpSub;
    case TokBar:
      return OpOr;
    case TokCaret:
      return OpXor;
    case TokStar:
      return OpMul;
    case TokSlash:
      return OpDiv;
    case TokBackslash:
      return OpMod;
    default:
      return OpAnd;
  }
}

// A string of no or several characters in an operation: 123, and the item
// has no value.
[[gnu::noinline]] void StringInOperation(ExprValue& left, ExprValue& right) {
  Report(Msg::StringNotAllowed);
  // Either side may own a tree. With "XY"+A, A undefined, the right tree is released here, and
  // EvaluateExpression then finds a site without a waiting result and marks it dead.
  DiscardValue(left);
  DiscardValue(right);
  right = ExprValue{};
}

// The right operand is taken from ExprResult and the outcome is put back there, so the caller
// keeps only the left one.
void BinaryStep(ExprValue& left, uint8_t op) {
  ExprValue& right = expr.ExprResult;
  if (IsNotNumber(left.code) || IsNotNumber(right.code)) [[unlikely]] {
    StringInOperation(left, right);
    return;
  }
  ExprValue result;
  Operand r = OperandOf(right);
  if (FoldOperator(OperandOf(left), op, &r, result)) {
    // A successful fold can still leave a tree behind: when one side has no value and the other
    // waits, the result has no value and the waiting tree is released here. This must precede the
    // assignment, which would overwrite the last pointer to it.
    DiscardValue(left);
    DiscardValue(right);
    right = result;
    return;
  }
  ExprNode* node = NewNode(op);
  // Reaching this point means both sides have a value and at least one waits, so neither child is
  // null. MakeNode moves a waiting tree out of its value, leaving the node as its owner.
  node->a = MakeNode(left);
  node->b = MakeNode(right);
  right = Unresolved(node);
}

void UnaryStep(uint8_t op) {
  ExprValue& operand = expr.ExprResult;
  if (IsNotNumber(operand.code)) [[unlikely]] {
    ExprValue none;
    StringInOperation(none, operand);
    return;
  }
  ExprValue result;
  if (FoldOperator(OperandOf(operand), op, nullptr, result)) {
    DiscardValue(operand);
    operand = result;
    return;
  }
  ExprNode* node = NewNode(op);
  node->a = MakeNode(operand);
  operand = Unresolved(node);
}

void Relation(bool stringsAllowed);
void GrammarExpression(int level, bool stringsAllowed);
void NoteUsedEarly();
bool NameIsCalled(int words, const PackedName& name);

// What follows an operand: an operator where one is expected, which the
// token reader of a syntax's own grammar is told (it may read '%' so).
template <bool Grammar>
inline void NextAfterOperand() {
  // Set around this one read only, so that the token beginning the next operand is read with the
  // flag off.
  if constexpr (Grammar) tok.OperatorPosition = true;
  NextToken();
  if constexpr (Grammar) tok.OperatorPosition = false;
}

// A primary; under a syntax's own grammar (Grammar) also its local names,
// names used before their definition, and its parentheses.
template <bool Grammar>
void PrimaryOf(bool stringsAllowed) {
  // The value is emptied first, so an error exit leaves an operand without a value, which
  // FoldOperator carries through the rest of the expression.
  DiscardValue(expr.ExprResult);
  expr.ExprResult = ExprValue{};
  std::string text;
  if (tok.TokenCode == TokApostrophe && tok.Rules->charConstants) {
    ReadCharConstant();
  } else if (tok.TokenCode == TokDoubleQuote || tok.TokenCode == TokApostrophe) {
    ReadString(text);
  } else if (tok.TokenCode != TokIdentifier && tok.TokenCode != TokNumber &&
             tok.TokenCode != TokLeftParen && tok.TokenCode != TokStar) {
    // '!' too: this language has no logical not (a syntax's own grammar
    // reads its prefixes before it comes here).
    Report(Msg::BadOperand);
    return;
  }
  // The token's contents are copied out because NextAfterOperand below reads the following token
  // into the same tok; from there on tok.TokenCode is what follows the operand.
  int8_t token = tok.TokenCode;
  int32_t number = tok.CurrentNumber;
  bool tooBig = run.RunFlags & NumberTooBig;
  if constexpr (Grammar) {
    if (token == TokIdentifier && tok.CurrentIdentifier.text[0] == activeSyntax->localPrefix)
      LocalizeName();
  }
  PackedName name = tok.Packed;
  int words = tok.PackedLength;
  NextAfterOperand<Grammar>();
  switch (token) {
    case TokString:
      if (!stringsAllowed) {
        Report(Msg::StringNotAllowed);
      } else {
        expr.ExprResult.code = ValString;
        if (expr.stringsUsed == expr.strings.size())
          expr.strings.push_back(std::make_unique<std::string>());
        // Each string is allocated separately, so pointers held by earlier values stay good when
        // the vector grows.
        std::string* kept = expr.strings[expr.stringsUsed++].get();
        kept->swap(text);
        expr.ExprResult.string = kept;
      }
      break;
    case TokIdentifier: {
      // A reported call returns with ExprResult still empty and its argument list consumed.
      if (tok.TokenCode == TokLeftParen && NameIsCalled(words, name)) return;
      SymbolValue* v = FindSymbol(words, name);
      // In this mode the name gets no table entry, no reference flag and no RefSite, so the
      // expression stays constant. EvaluateExpression does not clear tookZero.
      if (Grammar && expr.unknownIsZero && (!v || IsPendingKind(v->kind))) {
        expr.ExprResult = Number(0);
        expr.tookZero = true;
        break;
      }
      // The entry must exist before the name is defined, since ReadSymbolValue hangs the waiting
      // references on it.
      if (!v) {
        SymbolValue forward;
        forward.kind = KindForward;
        if (Grammar && activeSyntax->stickyForward) forward.flags = FlagUsedEarly;
        v = InsertSymbol(words, name, forward, CurrentTable(true));
      }
      v->flags |= FlagReferenced;
      if (Grammar && (v->flags & FlagUsedEarly)) NoteUsedEarly();
      ReadSymbolValue(*v, expr.ExprResult);
      break;
    }
    case TokStar:
      if (pass.LineStartLocation.AddressKind != AddressAbsolute) Report(Msg::NoOrigin);
      expr.ExprResult = Number(pass.LineStartLocation.Address);
      break;
    case TokNumber:
      if (tooBig)
        Report(Msg::RealTooBig);
      else
        expr.ExprResult = Number(number);
      break;
    case TokLeftParen:
      // Shares its counter with the prefixes of GrammarOperand, so a mixture of both is bounded as
      // a whole.
      if (++expr.depth > kMaxExpressionDepth) Report(Msg::ExpressionTooDeep);
      if constexpr (Grammar)
        GrammarExpression(1, false);
      else
        Relation(false);
      --expr.depth;
      if (tok.TokenCode == TokRightParen)
        NextAfterOperand<Grammar>();
      else
        Report(Msg::MissingParen);
      break;
    default:
      break;
  }
}

void Primary(bool stringsAllowed) {
  PrimaryOf<false>(stringsAllowed);
}

// A name followed by '(': written right after it, a function's call, which
// no syntax here has (165, and its argument is passed over); after a blank,
// the name is the operand and the '(' what follows it.
[[gnu::noinline]] bool NameIsCalled(int words, const PackedName& name) {
  // The current token is the '(' itself, so the byte before it tells whether a blank separates it
  // from the name.
  if (scan.TokenStart > 0) {
    const uint8_t before = src.SourceBuffer[scan.TokenStart - 1];
    if (before == ' ' || before == '\t') return false;
  }
  std::string text;
  UnpackName(words, name, text);
  Report(Msg::UnknownFunction, Subject::Name(text));
  int depth = 0;
  // The scan starts on the opening parenthesis: for F(A,(B)) the depth goes 1, 2, 1, 0 and the
  // token after the last ')' becomes current. An unclosed list ends at the first token code not
  // above TokComment.
  while (tok.TokenCode > TokComment) {
    if (tok.TokenCode == TokLeftParen) ++depth;
    if (tok.TokenCode == TokRightParen && --depth == 0) {
      NextToken();
      break;
    }
    NextToken();
  }
  return true;
}

// A name used before its definition was read, where the syntax keeps such
// operands extended: no known value of this expression takes the direct
// form.
[[gnu::noinline]] void NoteUsedEarly() {
  // One below directLow leaves the direct range empty. EvaluateExpression restores the bound at
  // the next expression, and ExpressionUsedEarly recognises the difference by comparison.
  expr.directHigh = activeSyntax->directLow - 1;
}

// Combines the value so far with the operator at the current token and the
// right operand that `readRight` reads.
template <typename ReadOperand>
void CombineWith(ReadOperand readRight) {
  // The left value is moved into a local and ExprResult emptied because Primary begins by
  // discarding ExprResult, which would otherwise release the left tree.
  ExprValue left = expr.ExprResult;
  expr.ExprResult = ExprValue{};
  // Must be taken before NextToken replaces the operator token.
  uint8_t op = OperatorOf(tok.TokenCode);
  NextToken();
  readRight();
  BinaryStep(left, op);
}

// Term and Sum are inlined where they are used, so that an operand costs
// one call, not three; only a parenthesis or a prefix in Primary recurses.

// term: primary { ("*" | "/" | "\" | "&") primary }
[[gnu::always_inline]] inline void Term(bool stringsAllowed) {
  // The loop groups from the left: 8/2*3 folds to 4 first and then to 12.
  Primary(stringsAllowed);
  while (LevelOf(tok.TokenCode) == TermOperator) CombineWith([] { Primary(false); });
}

// sum: [ "+" | "-" ] term { ("+" | "-" | "|" | "^") term }; the sign applies
// to the first term only.
[[gnu::always_inline]] inline void Sum(bool stringsAllowed) {
  bool negate = false;
  // A sign is accepted only at the start of a sum, so 5+-3 is reported by Primary, while the right
  // side of a relation, a sum itself, may begin with one.
  if (tok.TokenCode == TokPlus || tok.TokenCode == TokMinus) {
    negate = tok.TokenCode == TokMinus;
    NextToken();
  }
  Term(stringsAllowed);
  // Negation waits for the complete term: -5&3 is -(5&3), which is -1, not (-5)&3, which would be
  // 3.
  if (negate) UnaryStep(OpNegate);
  while (LevelOf(tok.TokenCode) == SumOperator) CombineWith([] { Term(false); });
}

// relation: sum [ relation-operator sum ]; one relation at most.
void Relation(bool stringsAllowed) {
  Sum(stringsAllowed);
  // A second relation is left unread: in 1<2<3 the last '<' reaches EvaluateExpression and is
  // reported there.
  if (LevelOf(tok.TokenCode) == RelationOperator) CombineWith([] { Sum(false); });
}

// Under a syntax's own grammar: prefixes, then a primary.
void GrammarOperand(bool stringsAllowed) {
  // Prefixes bind tighter than any binary operator here and apply from the inside out: -~5 first
  // gives -6, then 6.
  uint8_t op = 0;
  switch (tok.TokenCode) {
    case TokMinus:
      op = OpNegate;
      break;
    case TokPlus:
      break;
    case TokTilde:
      if (grammar->complement) op = OpComplement;
      break;
    case TokBang:
      if (grammar->logicalNot) op = OpLogicalNot;
      break;
    default:
      PrimaryOf<true>(stringsAllowed);
      return;
  }
  if (op == 0 && tok.TokenCode != TokPlus) {
    PrimaryOf<true>(stringsAllowed);  // reports the token that begins no operand
    return;
  }
  if (++expr.depth > kMaxExpressionDepth) Report(Msg::ExpressionTooDeep);
  NextToken();
  GrammarOperand(false);
  --expr.depth;
  if (op) UnaryStep(op);
}

// Depends on the relation codes being consecutive, from OpLess to OpEqual.
bool IsRelation(uint8_t op) {
  return op >= OpLess && op <= OpEqual;
}

// Operators of this level and above, by precedence climbing: each level
// is read left to right.
void GrammarExpression(int level, bool stringsAllowed) {
  GrammarOperand(stringsAllowed);
  for (;;) {
    const uint8_t t = static_cast<uint8_t>(tok.TokenCode);
    // Negative token codes become 128 or more through the cast, so they fail the bound and count
    // as no operator.
    const int found = t < kGrammarTokens ? grammar->level[t] : 0;
    // Callers pass a level of at least 1, so a token with level 0 ends the expression at this
    // test.
    if (found < level) return;
    const uint8_t op = grammar->operation[t];
    ExprValue left = expr.ExprResult;
    expr.ExprResult = ExprValue{};
    NextToken();
    // Asking for one level higher keeps equal operators left-associative: in 10-4-3 the right side
    // returns just 4, the loop makes 6, then 3.
    GrammarExpression(found + 1, false);
    BinaryStep(left, op);
    // BinaryStep yields -1 for true, and negating makes it 1. If the relation waits for a name,
    // the negation becomes a node too, so the later result has the same form.
    if (IsRelation(op) && grammar->relationsGiveOne) UnaryStep(OpNegate);
  }
}

}  // namespace

// Call only after EvaluateExpression has left an unresolved result, when site is set. The node is
// taken straight from the pool and does not count towards the node limit.
void HighByteOfWaiting() {
  RefSite* site = expr.ExprResult.site;
  site->SiteTree = nodePool.New(uint8_t{OpHighByte}, 0, site->SiteTree, nullptr, 0u);
}

// The bound passed here lasts only with a null grammar; otherwise EvaluateExpression reloads it
// from activeSyntax for each expression.
void UseGrammar(const ExprGrammar* g, int32_t directHigh) {
  grammar = g;
  expr.directHigh = directHigh;
}

void EvaluateExpression(bool stringsAllowed) {
  DiscardValue(expr.ExprResult);
  expr.ExprResult = ExprValue{};
  // The previous site is only forgotten, not released, because the pending records of its names
  // still refer to it.
  expr.CurrentRefSite = nullptr;
  expr.depth = 0;
  expr.nodes = 0;
  MarkTokenStart();
  if (grammar) {
    expr.directHigh = activeSyntax->directHigh;
    GrammarExpression(1, stringsAllowed);
  } else if (tok.TokenCode == TokSlash) {
    // The slash covers the whole relation, not its first operand: /255+1 takes the high byte of
    // 256, which is 1.
    NextToken();
    Relation(false);
    UnaryStep(OpHighByte);
  } else {
    Relation(stringsAllowed);
  }
  RefSite* site = expr.CurrentRefSite;
  if (expr.ExprResult.code == ValUnresolved) {
    // The site exists whenever the result waits, since each waiting leaf comes from
    // ReadSymbolValue. Clearing the value's tree pointer keeps the next DiscardValue from
    // releasing a tree the site now owns.
    site->SiteTree = expr.ExprResult.tree;
    expr.ExprResult.tree = nullptr;
    expr.ExprResult.site = site;
    site->PatchCode = FixByte | FixNoWrite;
  } else if (site) {
    // An error dropped the part that waited: the names it used no longer
    // lead anywhere.
    site->dead = true;
  }
  // The token that ended the expression stays current for the caller. A backslash gets this far
  // only where the grammar did not take it as an operator.
  int8_t t = tok.TokenCode;
  if (t != TokEndOfLine && t != TokEndOfInput && t != TokComment && t != TokComma &&
      t != TokLeftBracket && t != TokRightBracket &&
      !(t == TokBackslash && activeSyntax->backslashSeparates))
    Report(Msg::BadAfterExpression);
}

// ValNumber and NodeConstLong share code 5, so a plain value and a long leaf use the same case. A
// negative word holds the low 16 bits: 65534 stands for -2 and 0 for -65536.
int32_t ConstantOf(Operand o) {
  switch (o.code) {
    case NodeConstLong:
      return o.value;
    case NodeConstByte:
      return o.value & 0xFF;
    case NodeConstWord:
      return o.value & 0xFFFF;
    case NodeConstNegWord:
      return (o.value & 0xFFFF) - 65536;
    default:
      return 0;
  }
}

namespace {

// The exact value of a sum, difference, product or left shift of two
// 32-bit operands is outside 32 bits.
bool LeavesThirtyTwoBits(uint8_t op, int32_t l, int32_t r) {
  // Sixty-four bits hold any of these results exactly; the largest magnitude, from multiplying or
  // shifting INT32_MIN, is 2 to the 62nd.
  int64_t exact = 0;
  switch (op) {
    case OpAdd:
      exact = int64_t{l} + r;
      break;
    case OpSub:
      exact = int64_t{l} - r;
      break;
    case OpMul:
      exact = int64_t{l} * r;
      break;
    case OpShiftLeft:
      if (l == 0 || r <= 0) return false;
      // With a non-zero left side, even -1 shifted by 32 no longer fits, and returning here keeps
      // the 64-bit shift count below 32.
      if (r >= 32) return true;
      exact = int64_t{l} * (int64_t{1} << r);
      break;
    default:
      return false;
  }
  return exact < INT32_MIN || exact > INT32_MAX;
}

}  // namespace

bool FoldOperator(Operand left, uint8_t op, const Operand* right, ExprValue& result) {
  if (op < kFirstOperator) Report(Msg::BadOperandKind);
  if (op <= kLastBinaryOperator) {
    // Tested before the waiting case, so an operand in error wins over an undefined name and the
    // expression stops waiting.
    if (!right || HasNoValue(left.code) || HasNoValue(right->code)) {
      result = ExprValue{};
      return true;
    }
    // An operator node or a name: nothing to fold yet.
    if (left.code >= kFirstOperator || right->code >= kFirstOperator) return false;
    if (IsNotNumber(left.code) || IsNotNumber(right->code))
      StopNotImplemented("1 calc op за тез операнди");
    // The unsigned copies let sums and products wrap without signed overflow: 2147483647+1 becomes
    // -2147483648. Division and comparison use the signed copies.
    uint32_t l = static_cast<uint32_t>(ConstantOf(left));
    uint32_t r = static_cast<uint32_t>(ConstantOf(*right));
    int32_t sl = static_cast<int32_t>(l), sr = static_cast<int32_t>(r);
    int32_t v = 0;
    if (activeSyntax->wideArithmetic && LeavesThirtyTwoBits(op, sl, sr)) Report(Msg::WideOperand);
    switch (op) {
      case OpAdd:
        v = static_cast<int32_t>(l + r);
        break;
      case OpSub:
        v = static_cast<int32_t>(l - r);
        break;
      case OpMul:
        v = static_cast<int32_t>(l * r);
        break;
      case OpDiv:
      case OpMod:
        if (activeSyntax->wideArithmetic && (sl < 0 || sr < 0)) Report(Msg::WideOperand);
        // A zero divisor and INT32_MIN divided by -1 are both undefined for C++ division, so they
        // are settled before it is reached.
        if (sr == 0) {
          Report(Msg::DivisionByZero);
          v = 0;
        } else if (sl == INT32_MIN && sr == -1) {
          v = op == OpDiv ? INT32_MIN : 0;  // the quotient wraps
        } else {
          // C++ truncates towards zero and the remainder takes the sign of the left side: -7 and 2
          // give -3 and -1.
          v = op == OpDiv ? sl / sr : sl % sr;
        }
        break;
      case OpAnd:
        v = static_cast<int32_t>(l & r);
        break;
      case OpOr:
        v = static_cast<int32_t>(l | r);
        break;
      case OpXor:
        v = static_cast<int32_t>(l ^ r);
        break;
      case OpLess:
        // True is -1, all bits set, so relations can be combined with the bitwise operators.
        v = sl < sr ? -1 : 0;
        break;
      case OpGreater:
        v = sl > sr ? -1 : 0;
        break;
      case OpLessEqual:
        v = sl <= sr ? -1 : 0;
        break;
      case OpGreaterEqual:
        v = sl >= sr ? -1 : 0;
        break;
      case OpNotEqual:
        v = sl != sr ? -1 : 0;
        break;
      case OpEqual:
        v = sl == sr ? -1 : 0;
        break;
      case OpShiftLeft:
        // Shifting a 32-bit value by 32 or more is undefined in C++, so those counts give 0
        // directly; a negative count is huge as unsigned and lands here too.
        v = r >= 32 ? 0 : static_cast<int32_t>(l << r);
        break;
      case OpShiftRight:
        if (activeSyntax->wideArithmetic && sl < 0) Report(Msg::WideOperand);
        // The sign is kept: -8 shifted by 1 gives -4, and a count of 32 or more leaves only sign
        // bits, -1 or 0.
        v = r >= 32 ? (sl < 0 ? -1 : 0) : sl >> r;
        break;
      case OpLogicalAnd:
        // Gives 1 for true, unlike the relations. There is no short circuit: a right side that
        // waits delays the result even when the left is 0.
        v = l != 0 && r != 0;
        break;
      case OpLogicalOr:
        v = l != 0 || r != 0;
        break;
    }
    result = Number(v);
    return true;
  }
  if (op <= kLastOperator) {
    if (HasNoValue(left.code)) {
      result = ExprValue{};
      return true;
    }
    if (left.code >= kFirstWaiting) return false;
    if (left.code >= kFirstNotNumber) StopNotImplemented("calc op за тоз операнд");
    int32_t v = ConstantOf(left);
    // Unsigned negation leaves INT32_MIN unchanged instead of overflowing. The high byte is bits 8
    // to 15, so 4660 gives 18 and -2 gives 255; the final branch is logical not, 1 only for zero.
    if (op == OpNegate)
      result = Number(static_cast<int32_t>(0u - static_cast<uint32_t>(v)));
    else if (op == OpHighByte)
      result = Number((v >> 8) & 0xFF);
    else if (op == OpComplement)
      result = Number(~v);
    else
      result = Number(v == 0);
    return true;
  }
  StopNotImplemented("calc op за тъз опирациъ");
}

// Turns an operand into a node the caller owns. Null comes back for a value in error, so callers
// outside BinaryStep and UnaryStep have to expect it.
ExprNode* MakeNode(ExprValue& value) {
  switch (value.code) {
    case 0:
    case ValUndefined:
      return nullptr;
    case ValNumber: {
      int32_t v = value.number;
      ExprNode* n;
      // The leaf code records the range so that ConstantOf can restore the number: 300 becomes a
      // word, -2 a negative word holding 65534, and -70000 a long.
      if (v >= 0 && v <= 255) {
        n = NewNode(NodeConstByte);
        n->value = v;
      } else if (v >= 256 && v <= 65535) {
        n = NewNode(NodeConstWord);
        n->value = v;
      } else if (v >= -65536 && v <= -1) {
        n = NewNode(NodeConstNegWord);
        n->value = v & 0xFFFF;
      } else {
        n = NewNode(NodeConstLong);
        n->value = v;
      }
      return n;
    }
    case ValUnresolved: {
      ExprNode* tree = value.tree;
      // Ownership passes to the caller; a later DiscardValue of this value then releases nothing.
      value.tree = nullptr;
      value.code = ValUndefined;
      return tree;
    }
    default:
      StopNotImplemented("make op");
  }
}

// Frees the one node and leaves its operands alone, so they must already be held elsewhere.
void ReleaseNode(ExprNode*& node) {
  nodePool.Delete(node);
  node = nullptr;
}

void ReleaseTree(ExprNode*& node) {
  // An explicit stack is used because long chains such as A+1+1+1 nest once per operator on the
  // left side.
  std::vector<ExprNode*> stack;
  if (node) stack.push_back(node);
  node = nullptr;
  while (!stack.empty()) {
    ExprNode* n = stack.back();
    stack.pop_back();
    // The operand pointers are followed for operators only, and read before the node is deleted.
    if (IsOperator(n->code)) {
      if (n->a) stack.push_back(n->a);
      if (n->b) stack.push_back(n->b);
    }
    nodePool.Delete(n);
  }
}

// Strings belong to expr.strings and are merely let go. The kind is left as it was, so the value
// must be assigned again before it is read.
void DiscardValue(ExprValue& value) {
  if (value.code == ValUnresolved && value.tree) ReleaseTree(value.tree);
  value.string = nullptr;
  value.tree = nullptr;
}

void ReadSymbolValue(SymbolValue& value, ExprValue& result) {
  switch (value.kind) {
    case KindInvalid:
      result = ExprValue{};
      return;
    case KindForward:
    case KindDeferred: {
      // The site is made at the first waiting name and records the line and file at that moment;
      // further names in the expression reuse it.
      RefSite* site = expr.CurrentRefSite;
      if (!site) {
        site = sitePool.New();
        site->SiteLine = CurrentLineCount();
        site->SiteFile = CurrentFileNumber();
        HoldFileNumber();
        expr.CurrentRefSite = site;
      }
      // The record goes to the front of the name's chain. A+A adds two records for the same site
      // and raises its count to 2, one for each leaf.
      value.pending = pendingPool.New(site, value.pending);
      ++site->pendingCount;
      ExprNode* leaf = NewNode(NodeSymbolRef);
      // The leaf remembers the name by serial number, not by a pointer to its table entry.
      leaf->serial = value.serial;
      result = Unresolved(leaf);
      return;
    }
    case KindWord:
      result = Number(value.word);
      return;
    case KindNegWord:
      result = Number(static_cast<int32_t>(value.word) - 65536);
      return;
    case KindLong:
      result = Number(value.longValue);
      return;
    default:
      StopNotImplemented("id_type_in_expr");
  }
}

}  // namespace mc6800

namespace mc6800 {

void ReleaseLineStrings() {
  // Only the count goes back to zero, so a string value kept beyond its line would see its text
  // replaced by a later one.
  expr.stringsUsed = 0;
}

void ResetExpressionModule() {
  // The syntax's choice of the direct form is a setting, not a record.
  const int32_t directHigh = expr.directHigh;
  // Drops the result and site pointers before the pools they point into are reset. The chosen
  // grammar is kept, as it lives outside ExprState.
  expr = ExprState{};
  expr.directHigh = directHigh;
  // The three pools are reset together because their records refer to each other: sites hold trees
  // and pending records hold sites.
  nodePool.Reset();
  sitePool.Reset();
  pendingPool.Reset();
}

}  // namespace mc6800
