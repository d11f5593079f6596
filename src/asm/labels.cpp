/*
 * Enters a line's pending label in the symbol table, or completes an entry that was so far only
 * used. DefineLabel makes a word value from the location and passes it to DefineSymbol, which
 * leaves completion to ResolveSymbol so that waiting references are settled. Code without an
 * absolute origin is noted in PassState and reported later from there.
 */
#include "asm/labels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "asm/forward.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"

namespace mc6800 {

void ReportRedefined(const PassState& ps) {
  Report(Msg::Redefined, Subject::Name(std::string_view(ps.labelText, ps.labelLength)));
}

void DefineSymbol(PassState& ps, SymbolValue value, bool local, RefSite* site) {
  int words = ps.PendingLabelWords;
  SymbolValue* found = FindSymbol(words, ps.PendingLabel);
  if (!found) {
    SymbolValue* stored = InsertSymbol(words, ps.PendingLabel, value, CurrentTable(local));
    if (site) {
      site->PatchCode = FixDefine;
      site->TargetValue = stored;
    }
    return;
  }
  bool completable = found->kind == KindInvalid || found->kind == KindForward;
  // A Deferred entry already has its equate, so a second definition is refused like any other. A
  // local definition may complete only an entry found in the scope at ScopeChain.
  if (!completable || (local && symbols.FoundScope != symbols.ScopeChain)) {
    ReportRedefined(ps);
    return;
  }
  if (site) {
    // The name waits in place; a global equate keeps its way to the global
    // table when the scope it was first used in closes.
    site->PatchCode = FixDefine;
    site->TargetValue = found;
    found->kind = KindDeferred;
    // BeginResolve carries this flag over when the equate gets its value.
    if (!local) found->flags |= FlagGlobal;
    return;
  }
  if (!local) value.flags |= FlagGlobal;
  ResolveSymbol(value, found);
}

void NoteUnplacedCode(PassState& ps) {
  if (ps.Location.AddressKind == AddressAbsolute || ps.Unplaced) return;
  const Place at = CurrentPlace();
  ps.Unplaced = true;
  // The name is copied because the report comes later; only the first place is kept.
  ps.UnplacedFile = at.file ? *at.file : std::string();
  ps.UnplacedLine = at.line;
}

void ReportUnplacedCode(const PassState& ps) {
  if (!ps.Unplaced) return;
  Place at;
  if (!ps.UnplacedFile.empty()) at.file = &ps.UnplacedFile;
  at.line = ps.UnplacedLine;
  ReportAt(at, Msg::NoOrigin);
}

void LocalizeName() {
  const WordBuffer& word = tok.CurrentIdentifier;
  char text[kMaxLongNameLength + 12];
  const int digits = std::snprintf(text, sizeof text, "%u", src.CurrentFrame->LocalScope);
  // The name is cut, never the number: scope 12 and LOOP give 12LOOP.
  const int length = std::min<int>(word.length, kMaxLongNameLength - digits);
  std::memcpy(text + digits, word.text, static_cast<size_t>(length));
  tok.PackedLength = static_cast<uint8_t>(PackName(text, digits + length, tok.Packed));
  symbols.localNames = true;
}

void DefineLabel(PassState& ps, const LocationState& location) {
  if (location.AddressKind != AddressAbsolute) Report(Msg::NoOrigin);
  SymbolValue value;
  value.kind = KindWord;
  value.word = location.Address;
  DefineSymbol(ps, value, ps.LocalLabel);
}

}  // namespace mc6800
