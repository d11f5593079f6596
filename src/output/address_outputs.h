// The outputs that carry addresses, beside the code file: Motorola
// S-records, Intel HEX and a binary ROM image. Each form is one row of a
// table (its option, its extension and its writer); a writer takes the
// memory image the regions load and gives the file's content. Each file is
// written under a temporary name after the checksum, given its final name
// only when the code file gets its own, and removed with it after errors or
// a user break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "output/memory_image.h"
#include "output/rom_image_writer.h"

namespace mc6800 {

// The S0 record's data holds at most this many characters of a name.
constexpr size_t kMaxProgramName = 250;

enum AddressFormIndex : uint8_t { FormSRecords = 0, FormIntelHex = 1, FormRomImage = 2 };
constexpr int kAddressForms = 3;

struct AddressOutput {
  bool wanted = false;
  OptName name;          // as given with =FILE; none: the code file's name
  std::string path;      // the file being written, or written; empty: none
  bool renamed = false;  // path is the final name
};

struct AddressOutputState {
  AddressOutput forms[kAddressForms];
  uint8_t fill = 0xFF;  // the image's gaps
  ImageRange range;     // the image's addresses; outside them code is an error
  // --entry: a value, or a global symbol's name looked up at the end of the
  // pass. `entry` is the start address the S9 record carries.
  bool entryGiven = false;
  bool entryIsName = false;
  std::string entryName;
  uint16_t entry = 0;
  // From the source: the start address an END operand gives (used when no
  // --entry is given), and the program's name (NAM) for the S0 record.
  bool sourceEntryGiven = false;
  uint16_t sourceEntry = 0;
  bool nameGiven = false;
  std::string name;
  // The S-records or Intel HEX form was chosen by the source (crasm's
  // OUTPUT), not by an option.
  bool formFromSource = false;
};

extern AddressOutputState addressOutputs;

struct AddressFormRow {
  std::string_view option;     // the long option that asks for it
  std::string_view extension;  // of the default name
  std::string (*write)(const MemoryImage& memory, const AddressOutputState& state);
};

extern const AddressFormRow kAddressFormRows[kAddressForms];

void ResetAddressOutputs();

// Whether any form is wanted, or a range is given (then code outside it is
// an error whatever is written).
bool AddressOutputsWanted();

// Whether the code a line emitted at these addresses lies in the range; an
// error at the line's place when it does not, naming the first address
// outside.
void CheckRangeOfLine(const Place& line, uint16_t address, uint32_t count);

// At the end of the pass, while the symbol tables still hold the names: the
// value of the --entry name.
void ResolveEntry();

// After the checksum, with the code file complete: when a form is wanted,
// loads the regions, warns of overlaps, and (when no error was counted)
// writes each wanted form under a temporary name.
void WriteAddressOutputs();

// After the code file has its final name: each output gets its own.
void RenameAddressOutputs();

// Exit path: every output file written goes, under whichever name it has.
void RemoveAddressOutputs();

}  // namespace mc6800
