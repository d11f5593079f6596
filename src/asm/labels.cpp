#include "asm/labels.h"

#include <cstring>

#include "asm/forward.h"
#include "diag/msg.h"
#include "diag/report.h"
#include "driver/run_state.h"
#include "source/token.h"

namespace mc6800 {

void ReportRedefined(const PassState& ps) {
  tok.CurrentIdentifier.length = ps.labelLength;
  std::memcpy(tok.CurrentIdentifier.text, ps.labelText, ps.labelLength);
  diag.ReportSubject = TokIdentifier;
  Report(Msg::Redefined);
}

void DefineSymbol(PassState& ps, SymbolValue value, bool local) {
  int words = ps.PendingLabelWords;
  SymbolValue* found = FindSymbol(words, ps.PendingLabel);
  if (!found) {
    InsertSymbol(words, ps.PendingLabel, value, CurrentTable(local));
    return;
  }
  bool completable = found->kind == KindInvalid || found->kind == KindForward;
  if (!completable || (local && symbols.FoundScope != symbols.ScopeChain)) {
    ReportRedefined(ps);
    return;
  }
  if (!local) value.flags |= FlagGlobal;
  ResolveSymbol(value, found);
}

void DefineLabel(PassState& ps, const LocationState& location) {
  if (location.AddressKind != AddressAbsolute) {
    if (!(run.RunFlags & AnyFormOrSection)) Report(Msg::NoOrigin);
    StopNotImplemented("not absolute address");
  }
  SymbolValue value;
  value.kind = KindWord;
  value.word = location.Address;
  DefineSymbol(ps, value, ps.LocalLabel);
}

}  // namespace mc6800
