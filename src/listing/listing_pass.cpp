#include "listing/listing_pass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "asm/assembly_pass.h"
#include "console/console.h"
#include "console/progress.h"
#include "core/fd_io.h"
#include "core/rewrite_file.h"
#include "core/run_stop.h"
#include "diag/msg.h"
#include "listing/listing_line.h"
#include "source/path_lookup.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

ListingState listing;

namespace {

constexpr size_t kFlushAt = 64 * 1024;

// A failed write ends the run without counting an error: the code file
// stays and the summary is printed. The partial listing is removed.
// Closes a listing that is still being written and removes it: a partial
// listing is worth nothing (a device is left alone).
void DiscardListing() {
  if (listing.listingFd < 0) return;
  struct stat st {};
  bool regular = fstat(listing.listingFd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(listing.listingFd);
  listing.listingFd = -1;
  if (regular) ::unlink(listing.listingPath.c_str());
}

[[noreturn]] void ListingWriteFailed() {
  DiscardListing();
  UpdateProgress(true);
  ConLine();
  Con("Error writing listing file!");
  StopRun();
}

void FlushListing() {
  if (!WriteAll(listing.listingFd, listing.out.data(), listing.out.size())) ListingWriteFailed();
  listing.out.clear();
}

void FillReadBuffer() {
  ssize_t n = ReadSome(listing.codeFd, listing.CodeReadBuffer, kCodeReadBufferSize);
  if (n <= 0) Report(Msg::CodeReadFailed);
  listing.readLength = static_cast<uint32_t>(n);
  listing.ReadIndex = 0;
}

}  // namespace

uint8_t NextCodeByte() {
  if (listing.ReadIndex >= kCodeReadBufferSize || listing.ReadIndex >= listing.readLength)
    FillReadBuffer();
  ++listing.ListedPosition;
  return listing.CodeReadBuffer[listing.ReadIndex++];
}

void SkipCodeBytes(uint32_t count) {
  if (count == 0) return;
  if (listing.ReadIndex + count > kCodeReadBufferSize - 1 ||
      listing.ReadIndex + count > listing.readLength) {
    // Past the buffered bytes: one seek to the byte after them.
    uint32_t buffered =
        listing.ReadIndex >= kCodeReadBufferSize ? 0 : listing.readLength - listing.ReadIndex;
    off_t ahead = static_cast<off_t>(count) - static_cast<off_t>(buffered);
    if (::lseek(listing.codeFd, ahead, SEEK_CUR) < 0) Report(Msg::CodeReadFailed);
    listing.ReadIndex = kCodeReadBufferSize;
    listing.readLength = 0;
  } else {
    listing.ReadIndex += count;
  }
  listing.ListedPosition += count;
}

void ListingTextAppended() {
  if (listing.out.size() >= kFlushAt) FlushListing();
}

void CloseListingFiles() {
  DiscardListing();
  if (listing.codeFd >= 0) ::close(listing.codeFd);
  listing.listingFd = listing.codeFd = -1;
  src.ListingLineText = nullptr;
}

void ResetListingModule() {
  CloseListingFiles();
  listing = ListingState{};
}

void StartListingPass() {
  ResetListingModule();
  CloseTable(symbols.DefineTable, nullptr, true);
  symbols.DefineTable = symbols.InitialDefineTable;
  symbols.InitialDefineTable = SymbolTable{};
  run.RunFlags |= FileJustOpened;
  tok.TokenCode = TokEndOfLine;
  src.ListingLineText = &listing.ListingLineText;
  run.ListFlags |= ListingPass | ListingOn;
  // The listing follows the TRUNC and LIST lines of the source from its
  // first line, whatever the assembly pass left set at its end.
  run.ListFlags &= ~(NoTruncation | ListDirectiveLine);
  if (run.CodeFileName) listing.codeFd = ::open(run.CodeFileName->c_str(), O_RDONLY | O_CLOEXEC);
  if (run.RunFlags & FormPgm) StopNotImplemented("pgm file");
  if (run.RunFlags & FormObj) StopNotImplemented("obj file");
  if (listing.codeFd < 0) Report(Msg::CodeReadFailed);
  if (!ConsoleQuiet()) Con("Generating listing (pass 2)\n");
  run.LineCount = 0;
}

void RunListingPass() {
  const std::string& name = *run.ListingFileName;
  listing.listingPath = ToPosixPath(name);
  listing.listingFd = OpenForRewrite(listing.listingPath.c_str());
  if (listing.listingFd < 0) Report(Msg::CreateFailed, Subject::Name(name));
  listing.out.reserve(kFlushAt + 1024);  // a block and the line that fills it
  StartOfPass();
  AssemblyPassLines(WriteListingLine);
  FlushListing();
  if (!FinishRewrite(listing.listingFd)) ListingWriteFailed();
  if (::close(listing.listingFd) != 0) {
    listing.listingFd = -1;
    ListingWriteFailed();
  }
  listing.listingFd = -1;
  while (src.CurrentFrame || src.KeptMainFrame) {
    if (!src.CurrentFrame) break;
    CloseSourceFile();
  }
  CloseListingFiles();
}

}  // namespace mc6800
