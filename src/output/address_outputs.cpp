/*
 * Turns the finished code file and its recorded regions into the wanted files that carry
 * addresses. The shared `addressOutputs` holds the options, the entry and, for each form, the path
 * its file has at the moment. ResolveEntry fills in the start address first; WriteAddressOutputs
 * then reads the code back through the still open `codeFile.fd`, loads it into one memory image
 * and hands that to the writer of each wanted row. RenameAddressOutputs later swaps temporary
 * names for final ones, and RemoveAddressOutputs deletes whatever `path` names at that time.
 */
#include "output/address_outputs.h"

#include <unistd.h>

#include <memory>

#include "core/fd_io.h"
#include "diag/msg.h"
#include "output/code_file.h"
#include "output/file_placement.h"
#include "output/intel_hex_writer.h"
#include "output/regions.h"
#include "output/srecord_writer.h"
#include "source/packing.h"
#include "source/path_lookup.h"
#include "source/source_report.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

AddressOutputState addressOutputs;

namespace {

std::string WriteSRecords(const MemoryImage& memory, const AddressOutputState& state) {
  return SRecordText(memory, state.nameGiven ? state.name : run.ModuleName, state.entry);
}

std::string WriteIntelHex(const MemoryImage& memory, const AddressOutputState&) {
  return IntelHexText(memory);
}

std::string WriteRomImage(const MemoryImage& memory, const AddressOutputState& state) {
  return RomImageBytes(memory, state.fill, state.range);
}

// A name given with the option is taken as it stands; otherwise a module PROG gets PROG.s19,
// PROG.hex or PROG.rom beside the code file.
std::string FinalName(int form) {
  const AddressOutput& out = addressOutputs.forms[form];
  if (out.name) return *out.name;
  return CodeFileStem() + "." + std::string(kAddressFormRows[form].extension);
}

// The code file's bytes, read back from the finished temporary file (into
// storage that is not cleared first: the read fills it all).
std::unique_ptr<uint8_t[]> CodeBytes() {
  // The extra byte keeps the array non-empty when no code was emitted; the read is skipped in that
  // case.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[run.CodeByteCount + 1]);
  if (run.CodeByteCount != 0 && !ReadExactAt(codeFile.fd, 0, bytes.get(), run.CodeByteCount))
    Report(Msg::CodeReadFailed);
  return bytes;
}

void WriteForm(int form, const MemoryImage& memory) {
  AddressOutput& out = addressOutputs.forms[form];
  std::string text = kAddressFormRows[form].write(memory, addressOutputs);
  // Placing the temporary file in the final name's directory keeps the later rename within one
  // directory. The pattern must end in a four-character suffix, which CreateTemporaryFile passes
  // to mkstemps as a fixed length.
  std::string pattern = DirectoryOf(FinalName(form)) + "6800" +
                        std::string(kAddressFormRows[form].extension) + "XXXXXX.$$$";
  int fd = CreateTemporaryFile(pattern, out.path);
  if (fd < 0) {
    // Nothing was created, so the exit path must not find a name to remove.
    out.path.clear();
    Report(Msg::CreateFailed, Subject::Name(pattern));
  }
  bool written = WriteAll(fd, text.data(), text.size());
  // A delayed write error may only show up at close, so a failed close counts as a failed write.
  if (::close(fd) != 0) written = false;
  if (!written) Report(Msg::CodeWriteFailed, Subject::Name(FinalName(form)));
}

}  // namespace

// The rows must stay in the order of AddressFormIndex, because the same index selects the row here
// and the entry in `addressOutputs.forms`.
const AddressFormRow kAddressFormRows[kAddressForms] = {
    {"srec", "s19", WriteSRecords},
    {"ihex", "hex", WriteIntelHex},
    {"image", "rom", WriteRomImage},
};

void ResetAddressOutputs() {
  addressOutputs = AddressOutputState{};
}

bool AddressOutputsWanted() {
  for (const AddressOutput& out : addressOutputs.forms)
    if (out.wanted) return true;
  return addressOutputs.range.given;
}

void CheckRangeOfLine(const Place& line, uint16_t address, uint32_t count) {
  const ImageRange& range = addressOutputs.range;
  for (uint32_t i = 0; i < count; ++i) {
    // Addresses wrap at 64K: two bytes at 0xFFFF are checked as 0xFFFF and 0x0000.
    uint16_t a = static_cast<uint16_t>(address + i);
    if (a < range.first || a > range.last) {
      ReportAt(line, Msg::OutsideRange, Subject::Value(a));
      return;
    }
  }
}

void ResolveEntry() {
  AddressOutputState& s = addressOutputs;
  // `entryGiven` stays false here, so the next line returns and a source entry never goes through
  // the name lookup.
  if (!s.entryGiven && s.sourceEntryGiven) s.entry = s.sourceEntry;
  if (!s.entryGiven || !s.entryIsName) return;
  PackedName packed;
  int words = PackName(s.entryName.data(), static_cast<int>(s.entryName.size()), packed);
  const SymbolValue* v = FindInTable(words, packed, symbols.GlobalTable);
  // A symbol that is not a word is reported like a missing one, and `entry` keeps its earlier
  // value.
  if (!v || v->kind != KindWord) {
    ReportAt({}, Msg::EntryUndefined, Subject::Name(s.entryName));
    return;
  }
  s.entry = v->word;
}

void WriteAddressOutputs() {
  // The region still being recorded has to be ended before FinishedRegions is read below.
  EndRegion();
  bool anyForm = false;
  for (const AddressOutput& out : addressOutputs.forms) anyForm = anyForm || out.wanted;
  // A range alone (its check is made line by line) writes nothing.
  if (codeFile.fd < 0 || !anyForm) return;
  std::unique_ptr<uint8_t[]> code = CodeBytes();
  MemoryImage memory = LoadRegions(FinishedRegions(), code.get(), [](const Region& r, uint16_t a) {
    Place place{r.file.empty() ? nullptr : &r.file, r.line};
    ReportAt(place, Msg::RegionOverlap, Subject::Value(a));
  });
  // Tested only after loading, so overlaps are reported even when earlier errors keep the forms
  // from being written.
  if (run.ErrorCount != 0) return;
  for (int form = 0; form < kAddressForms; ++form)
    if (addressOutputs.forms[form].wanted) WriteForm(form, memory);
}

void RenameAddressOutputs() {
  for (int form = 0; form < kAddressForms; ++form) {
    AddressOutput& out = addressOutputs.forms[form];
    if (out.path.empty() || out.renamed) continue;
    std::string finalName = FinalName(form);
    if (!ReplaceFile(out.path.c_str(), ToPosixPath(finalName).c_str()))
      Report(Msg::RenameFailed, Subject::Name(finalName));
    // Updated only after the replacement, so that until then `path` still names the temporary file
    // for RemoveAddressOutputs.
    out.path = ToPosixPath(finalName);
    out.renamed = true;
  }
}

void RemoveAddressOutputs() {
  for (AddressOutput& out : addressOutputs.forms) {
    if (!out.path.empty()) RemoveQuietly(out.path);
    out.path.clear();
  }
}

}  // namespace mc6800
