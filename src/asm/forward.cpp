#include "asm/forward.h"

#include <vector>

#include "asm/mode_choices.h"
#include "asm/value_checks.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "output/code_file.h"
#include "source/file_numbers.h"
#include "source/source_report.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

RecordPool<RefSite> sitePool;
RecordPool<PendingRef> pendingPool;

namespace {

// The walk of one tree for the name being defined.
struct Substitution {
  uint32_t oldSerial;    // identity of the entry the name had
  SymbolValue newValue;  // the name's value now
  bool NotFound = true;
  bool JustResolved = false;
};

void CheckBackward(const ExprValue& v) {
  if (v.code == 0) StopNotImplemented("error backword");
}

void SubstituteName(Substitution& s, ExprNode*& n) {
  if (!n) return;
  ExprValue& result = expr.ExprResult;
  if (n->code == NodeSymbolRef) {
    if (n->serial == s.oldSerial) {
      ReadSymbolValue(s.newValue, result);
      ReleaseNode(n);
      s.JustResolved = true;
      s.NotFound = false;
    }
    return;
  }
  if (n->code < kFirstOperator) return;
  ExprValue folded;
  if (IsUnaryOperator(n->code)) {
    SubstituteName(s, n->a);
    if (!s.JustResolved) return;
    if (FoldOperator(OperandOf(result), n->code, nullptr, folded)) {
      result = folded;
      ReleaseNode(n);
    } else {
      CheckBackward(result);
      n->a = MakeNode(result);
      s.JustResolved = false;
    }
    return;
  }
  SubstituteName(s, n->a);
  if (s.JustResolved) {
    Operand right = OperandOf(n->b);
    if (FoldOperator(OperandOf(result), n->code, &right, folded)) {
      result = folded;
      ReleaseNode(n->b);
      ReleaseNode(n);
      return;
    }
    CheckBackward(result);
    n->a = MakeNode(result);
    s.JustResolved = false;
  }
  if (!s.NotFound) return;
  SubstituteName(s, n->b);
  if (s.JustResolved) {
    Operand right = OperandOf(result);
    if (FoldOperator(OperandOf(n->a), n->code, &right, folded)) {
      result = folded;
      ReleaseNode(n->a);
      ReleaseNode(n);
      return;
    }
    CheckBackward(result);
    n->b = MakeNode(result);
    s.JustResolved = false;
  }
}

SymbolValue ValueFromNumber(int32_t v) {
  SymbolValue t;
  if (v >= 0 && v <= 65535) {
    t.kind = KindWord;
    t.word = static_cast<uint16_t>(v);
  } else if (v >= -65536 && v <= -1) {
    t.kind = KindNegWord;
    t.word = static_cast<uint16_t>(v & 0xFFFF);
  } else {
    t.kind = KindLong;
    t.longValue = v;
  }
  return t;
}

void ReportAtSite(const RefSite* site, int16_t number, const Subject& subject = {}) {
  ReportAt(StoredPlace(site->SiteFile, site->SiteLine), number, subject);
}

// The items of a waiting data list get their value, each in its form.
void PatchItems(const RefSite* site, uint8_t kind, int32_t v) {
  const auto value = static_cast<uint32_t>(v);
  const uint32_t swappedWord = (value & 0xFF) << 8 | ((value >> 8) & 0xFF);
  const uint32_t swappedLong =
      (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
  uint32_t at = site->SiteTarget;
  for (uint32_t i = 0; i < site->count; ++i) {
    switch (kind) {
      case FixBytes:
        PatchByte(at++, static_cast<uint8_t>(value));
        break;
      case FixWords:
      case FixWordsSwapped:
        PatchWord(at, static_cast<uint16_t>(kind == FixWords ? value : swappedWord));
        at += 2;
        break;
      default: {
        const uint32_t item = kind == FixLongs ? value : swappedLong;
        PatchWord(at, static_cast<uint16_t>(item >> 16));
        PatchWord(at + 2, static_cast<uint16_t>(item));
        at += 4;
        break;
      }
    }
  }
}

// Substitutes the new value into one waiting expression; once the tree has
// become a constant it is applied. Yields the equate that this expression
// defines, now complete, with its value in `equateValue`.
SymbolValue* SettleReference(RefSite* site, Substitution& s, SymbolValue& equateValue) {
  expr.CurrentRefSite = site;
  --site->pendingCount;
  if (site->dead) {
    if (site->pendingCount == 0) ReleaseSite(site);
    return nullptr;
  }
  SubstituteName(s, site->SiteTree);
  if (s.NotFound) Report(Msg::StillPending);
  if (!s.JustResolved) return nullptr;
  const ExprValue& result = expr.ExprResult;
  bool isNumber = result.code == ValNumber;
  int32_t v = result.number;
  uint8_t check = site->PatchCode & CheckMask;
  bool write = !(site->PatchCode & FixNoWrite);
  SymbolValue* equate = nullptr;
  // The listing pass completes waiting equates only: code patches were made
  // and checked when the code was written.
  uint8_t kind = site->PatchCode & FixKindMask;
  if (ListingPassRunning() && kind != FixDefine) kind = FixNone;
  switch (kind) {
    case FixNone:
      break;
    case FixDefine:
      if (!isNumber) StopNotImplemented("correction identifier decl");
      equate = site->TargetValue;
      equateValue = ValueFromNumber(v);
      break;
    case FixBranch:
      if (!isNumber) StopNotImplemented("non cnst when branch patch");
      // A branch the passes chose stands for a jump the next pass takes.
      if (site->Choice) ChoiceResolved(site->Choice, v);
      if (v > 127 || v < -128) {
        if (!site->Choice) ReportAtSite(site, Msg::BranchRange);
      } else if (write) {
        PatchByte(site->SiteTarget, static_cast<uint8_t>(v));
      }
      break;
    case FixByte:
      if (!isNumber) StopNotImplemented("non cnst when byte patch");
      if (write) PatchByte(site->SiteTarget, static_cast<uint8_t>(v));
      if (site->Choice) ChoiceResolved(site->Choice, v);
      if (check && check != CheckChosenDirect && !CheckedValueFits(check, v))
        ReportAtSite(site, CheckMessage(check, v));
      break;
    case FixWord:
      if (!isNumber) StopNotImplemented("non cnst when word patch");
      if (write) PatchWord(site->SiteTarget, static_cast<uint16_t>(v));
      if (site->Choice) ChoiceResolved(site->Choice, v);
      if (check && !CheckedValueFits(check, v)) ReportAtSite(site, CheckMessage(check, v));
      break;
    case FixBytes:
    case FixWords:
    case FixWordsSwapped:
    case FixLongs:
    case FixLongsSwapped:
      if (!isNumber) StopNotImplemented("non cnst when words patch");
      if (write) PatchItems(site, kind, v);
      if (check && !CheckedValueFits(check, v)) ReportAtSite(site, CheckMessage(check, v));
      break;
    case FixZeroCheck:
      if (v != 0) ReportAtSite(site, Msg::ErrorDirective);
      break;
    default:
      StopNotImplemented("patch case");
  }
  // Any reference still waiting on this site was for a name of this tree.
  if (site->pendingCount == 0) ReleaseSite(site);
  return equate;
}

struct ResolveFrame {
  PendingRef* next;  // the rest of the list being settled
  Substitution substitution;
};

// Steps 1 to 3 of a resolution: flags carried over, the list taken, the
// entry replaced.
ResolveFrame BeginResolve(SymbolValue newValue, SymbolValue* found) {
  newValue.flags |= found->flags;
  ResolveFrame frame{found->pending, {found->serial, {}}};
  found->pending = nullptr;
  SymbolValue* stored = ReplaceSymbol(found, newValue);
  frame.substitution.newValue = *stored;
  return frame;
}

}  // namespace

void ResolveSymbol(const SymbolValue& newValue, SymbolValue* found) {
  // The settling of an equate's references comes before the rest of the
  // list that defined it; a stack keeps that order without recursion, as
  // chains of equates can be long.
  ExprValue savedResult = expr.ExprResult;
  RefSite* savedSite = expr.CurrentRefSite;
  expr.ExprResult = ExprValue{};
  // The stack keeps its storage from one resolution to the next; a
  // resolution never starts inside another.
  static std::vector<ResolveFrame> stack;
  stack.clear();
  stack.push_back(BeginResolve(newValue, found));
  while (!stack.empty()) {
    ResolveFrame& top = stack.back();
    PendingRef* p = top.next;
    if (!p) {
      stack.pop_back();
      continue;
    }
    top.next = p->next;
    Substitution s = top.substitution;
    expr.ExprResult = ExprValue{};
    SymbolValue equateValue;
    SymbolValue* equate = SettleReference(p->site, s, equateValue);
    pendingPool.Delete(p);
    if (equate) stack.push_back(BeginResolve(equateValue, equate));
  }
  expr.ExprResult = savedResult;
  expr.CurrentRefSite = savedSite;
}

void ReleaseSite(RefSite* site) {
  ReleaseTree(site->SiteTree);
  ReleaseFileNumber(site->SiteFile, false);
  sitePool.Delete(site);
}

void ReportPendingPlaces(const PendingRef* list, int16_t number, std::string_view name) {
  for (const PendingRef* p = list; p; p = p->next)
    ReportAtSite(p->site, number, Subject::Name(name));
}

void ReleasePendingList(PendingRef* list) {
  while (PendingRef* p = list) {
    list = p->next;
    if (--p->site->pendingCount == 0) ReleaseSite(p->site);
    pendingPool.Delete(p);
  }
}

}  // namespace mc6800
