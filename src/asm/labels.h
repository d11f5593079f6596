// Definitions of labels and equates by the definition rule of the symbol
// table: a new name is entered, a name only used so far is completed.
#pragma once

#include "asm/pass_state.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

// Gives the line's pending label the address of the location record.
void DefineLabel(PassState& ps, const LocationState& location);

struct RefSite;

// The definition rule for a new value of the pending label; `local` is the
// LocalLabel flag. A Deferred value (an equate that waits for undefined
// names) comes with the reference whose expression will give it.
void DefineSymbol(PassState& ps, SymbolValue value, bool local, RefSite* site = nullptr);

// Code or data is placed: without an absolute origin that is fatal 213,
// reported at the end of the pass at the first such line (ReportUnplaced-
// Code), after what the lines between find.
void NoteUnplacedCode(PassState& ps);
void ReportUnplacedCode(const PassState& ps);

// Reports 119 for the pending label.
void ReportRedefined(const PassState& ps);

// The current identifier begins with the syntax's local prefix: its
// packing becomes that of the name in the current frame's scope of local
// names (the scope's number before the name, which no name of the source
// can begin with).
void LocalizeName();

}  // namespace mc6800
