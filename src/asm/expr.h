// The expression evaluator: reads one expression from the token stream into
// ExprResult. Constant parts are folded operator by operator; only the parts
// that wait for undefined names become a tree, held by the expression's
// RefSite until the names are defined.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "asm/record_pool.h"

namespace mc6800 {

struct RefSite;
struct SymbolValue;

enum ValueKind : uint8_t {
  ValUndefined = 1,
  ValNumber = 5,
  ValString = 7,
  ValUnresolved = 32,
};

enum NodeCode : uint8_t {
  NodeConstByte = 2,
  NodeConstWord = 3,
  NodeConstNegWord = 4,
  NodeConstLong = 5,
  OpAdd = 10,
  OpSub = 11,
  OpMul = 12,
  OpDiv = 13,
  OpMod = 14,
  OpAnd = 15,
  OpOr = 16,
  OpXor = 17,
  OpLess = 18,
  OpGreater = 19,
  OpLessEqual = 20,
  OpGreaterEqual = 21,
  OpNotEqual = 22,
  OpEqual = 23,
  // The C operators of the other dialects.
  OpShiftLeft = 24,
  OpShiftRight = 25,
  OpLogicalAnd = 26,
  OpLogicalOr = 27,
  OpNegate = 28,
  OpHighByte = 29,
  OpComplement = 30,
  OpLogicalNot = 31,
  NodeSymbolRef = 33,
};

// Value kinds and node codes share one numbering, in ranges: 0 and 1 no
// value, 2 to 5 constants, 6 to 9 values that are not numbers (a string),
// 10 to 27 binary and 28 to 31 unary operators, 32 and above waiting for a
// name.
constexpr uint8_t kLastNoValue = ValUndefined;
constexpr uint8_t kFirstNotNumber = 6;
constexpr uint8_t kLastNotNumber = 9;
constexpr uint8_t kFirstOperator = OpAdd;
constexpr uint8_t kLastBinaryOperator = OpLogicalOr;
constexpr uint8_t kFirstUnaryOperator = OpNegate;
constexpr uint8_t kLastOperator = OpLogicalNot;

// The operators of a syntax whose expressions are not this assembler's own:
// each token's binary operation and its level (a higher level binds
// tighter; 0: no binary operator), and the prefixes it knows. A relation
// gives 1 for true where relationsGiveOne is set (else -1, as here).
constexpr int kGrammarTokens = 64;
struct ExprGrammar {
  uint8_t operation[kGrammarTokens] = {};
  uint8_t level[kGrammarTokens] = {};
  bool relationsGiveOne = true;
  bool complement = true;   // ~x
  bool logicalNot = false;  // !x
};
constexpr uint8_t kFirstWaiting = ValUnresolved;

inline bool HasNoValue(uint8_t code) {
  return code <= kLastNoValue;
}
inline bool IsNotNumber(uint8_t code) {
  return code >= kFirstNotNumber && code <= kLastNotNumber;
}
inline bool IsOperator(uint8_t code) {
  return code >= kFirstOperator && code <= kLastOperator;
}
inline bool IsUnaryOperator(uint8_t code) {
  return code >= kFirstUnaryOperator && code <= kLastOperator;
}

struct ExprNode {
  uint8_t code;
  int32_t value;  // constant leaves
  ExprNode* a;    // operands of an operator
  ExprNode* b;
  uint32_t serial;  // SymbolRef: the serial number of the name's entry
};

struct ExprValue {
  uint8_t code = ValUndefined;
  int32_t number = 0;
  std::string* string = nullptr;  // a String value, owned by the line's strings
  ExprNode* tree = nullptr;       // Unresolved, while the expression is read
  RefSite* site = nullptr;        // Unresolved, once it has been read
};

struct ExprState {
  ExprValue ExprResult;
  // The String values of the current line; they live until the line ends.
  // The first stringsUsed are this line's; the rest keep their storage for
  // the lines to come.
  std::vector<std::unique_ptr<std::string>> strings;
  size_t stringsUsed = 0;
  RefSite* CurrentRefSite = nullptr;
  int depth = 0;  // nesting of parentheses and prefixes
  int nodes = 0;  // tree nodes made by the expression being read
  // The highest known value the direct form takes: the syntax's, but for
  // an expression that read a name used before its definition where the
  // syntax keeps those extended.
  int32_t directHigh = 254;
  // A name not defined yet is 0 (as02's IF), and whether one was.
  bool unknownIsZero = false;
  bool tookZero = false;
};

extern ExprState expr;
extern RecordPool<ExprNode> nodePool;

// Forgets the strings of the line just finished.
void ReleaseLineStrings();
// Gives back every expression and reference record (at the start of a run).
void ResetExpressionModule();

// Reads one expression starting at the current token; strings are allowed
// only for DB and LSB.
void EvaluateExpression(bool stringsAllowed);

// The expression read last waits for names (its tree is its RefSite's):
// it stands for its high byte from now on.
void HighByteOfWaiting();

// The grammar the expressions are read by: nullptr for this assembler's
// own (the native and the classic syntax); and the highest known value that
// takes the direct form.
void UseGrammar(const ExprGrammar* grammar, int32_t directHigh);

// Whether the last expression read a name used before its definition,
// where the syntax keeps those extended.
inline bool ExpressionUsedEarly(int32_t directHigh) {
  return expr.directHigh != directHigh;
}

// An operand as the folding sees it: a value's kind or a node's code, with
// its constant field.
struct Operand {
  uint8_t code;
  int32_t value;
};
inline Operand OperandOf(const ExprValue& v) {
  return {v.code, v.number};
}
inline Operand OperandOf(const ExprNode* n) {
  return {n->code, n->value};
}

// Computes the operator when its operands are constant (or one has no
// value); false when a node has to be built.
bool FoldOperator(Operand left, uint8_t op, const Operand* right, ExprValue& result);
int32_t ConstantOf(Operand operand);
ExprNode* MakeNode(ExprValue& value);
void ReleaseNode(ExprNode*& node);
// Releases a whole tree (without recursion).
void ReleaseTree(ExprNode*& node);
// The operand value of a name.
void ReadSymbolValue(SymbolValue& value, ExprValue& result);
// Gives back the heap parts of a value that is dropped.
void DiscardValue(ExprValue& value);

// Bounds on the nesting and size of one expression, so that no walk over
// the grammar or a tree can exhaust the stack.
constexpr int kMaxExpressionDepth = 256;
constexpr int kMaxExpressionNodes = 4096;

}  // namespace mc6800
