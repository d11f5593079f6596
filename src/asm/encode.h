// Instruction encoding: the operand is read, the addressing mode chosen, the
// opcode emitted and the operand handed to an operand writer. The writers
// are shared with the data directives: they emit a value with an optional
// range check, or placeholder bytes for a value that waits for undefined
// names, marking its RefSite with the kind and place of the patch.
#pragma once

#include <cstdint>

#include "asm/pass_state.h"

namespace mc6800 {

void EncodeInstruction(PassState& ps);
void EmitRelative(PassState& ps, const LocationState& location);
void EmitByteOperand(PassState& ps, uint8_t check, int32_t count);
// Words high byte first, or with `swapped` low byte first; 32-bit items
// likewise.
void EmitWordOperand(PassState& ps, uint8_t check, int32_t count, bool swapped = false);
void EmitLongOperand(PassState& ps, int32_t count, bool swapped = false);

}  // namespace mc6800
