// Definitions of labels and equates by the definition rule of the symbol
// table: a new name is entered, a name only used so far is completed.
#pragma once

#include "asm/pass_state.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

// Gives the line's pending label the address of the location record.
void DefineLabel(PassState& ps, const LocationState& location);

// The definition rule for a new value of the pending label; `local` is the
// LocalLabel flag. A Deferred value is handled by the equate directive.
void DefineSymbol(PassState& ps, SymbolValue value, bool local);

// Reports 119 for the pending label.
void ReportRedefined(const PassState& ps);

}  // namespace mc6800
