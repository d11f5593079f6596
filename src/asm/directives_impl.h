// The directive handlers of the assembly pass.
#pragma once

#include <cstdint>

#include "asm/pass_state.h"

namespace mc6800 {

// How a data directive writes each item.
enum ItemForm : uint8_t {
  FormByte = 0,         // DB: a byte, range checked
  FormLowByte = 1,      // LSB
  FormHighByte = 2,     // MSB
  FormWord = 3,         // DW, DWP: high byte first
  FormWordSwapped = 4,  // DWN
  FormLong = 5,         // DD, DDP
  FormLongSwapped = 6,  // DDN
};

// Data: DB, LSB, MSB (size 1), DW, DWP, DWN (2), DD, DDP, DDN (4); with
// `emptyItems` (FCB) an empty item between commas is a zero byte.
void EmitDataList(PassState& ps, ItemForm form, int size, bool emptyItems = false);
void EmitCharacters(PassState& ps);  // FCC
void ReserveStorage(PassState& ps);  // DS
void MarkChecksum(PassState& ps);    // CHECKSUM

// Control.
void SetOrigin(PassState& ps);     // ORG
void DefineEquate(PassState& ps);  // EQU, = and ==
void OpenSection(PassState& ps);
void CloseSection(PassState& ps);
void OpenProc(PassState& ps);
void CloseProc(PassState& ps);
void ErrorDirective(PassState& ps);
void NameProgram(PassState& ps);   // NAM
void EndSource(PassState& ps);     // END where it ends the source
void StartAddress(PassState& ps);  // its operand, the start address of the S9 record
void DefineName(PassState& ps);
void UndefineName(PassState& ps);  // UNDEF: the name is no longer defined
void SetListing(PassState& ps);
void SetTruncation(PassState& ps);
// CPU: a processor that runs MC6800 code; any other is refused.
void SelectProcessor(PassState& ps);

// The other dialects.
void SetOutputForm(PassState& ps);               // OUTPUT HEX|SCODE
void SetDummy(PassState& ps, bool dummy);        // DUMMY, CODE
void SwitchSegment(PassState& ps, uint8_t seg);  // code, data, bss
void EndDialectParts(PassState& ps);             // at the end of the pass
void NewLocalScope(PassState& ps);               // .MODULE, and CODE and DUMMY
void EmitText(PassState& ps);                    // ASC, .TEXT
void AlignLocation(PassState& ps);               // ALIGN
void FailDirective(PassState& ps);               // FAIL
void RedefineEquate(PassState& ps);              // EQU in crasm, .SET, set
void FillBytes(PassState& ps);                   // .FILL
void SumOfRange(PassState& ps);                  // .CHK

// IFDEF and IFNDEF conditions, and the IF expression: true when the block
// is to be assembled.
bool DefinedCondition();
bool IfCondition();

}  // namespace mc6800
