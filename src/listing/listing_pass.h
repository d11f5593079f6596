// The listing pass: a second reading of the source with the statement logic
// of the assembly pass and handlers that only count code bytes; the listing
// writer takes the bytes back from the finished code file, so patched
// forward references show their final values.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

// How the writer shows the bytes of the current line.
enum LineKind : uint8_t {
  KindNone = 0,
  KindValue = 1,
  KindReserve = 2,
  KindBytes1 = 3,
  KindBytes2 = 4,
  KindBytes4 = 5,
  KindBranch = 6,
  KindShortInstruction = 7,
  KindLongInstruction = 8,
};

constexpr uint32_t kCodeReadBufferSize = 10000;

struct ListingState {
  int listingFd = -1;
  std::string listingPath;
  std::string out;  // listing text not yet written
  uint32_t ListedPosition = 0;
  uint8_t LineKind = KindNone;
  int codeFd = -1;
  uint8_t CodeReadBuffer[kCodeReadBufferSize] = {};
  uint32_t ReadIndex = kCodeReadBufferSize;
  uint32_t readLength = 0;
  std::string ListingLineText;
};

extern ListingState listing;

inline bool ListingPassRunning();

void StartListingPass();
void RunListingPass();

// The code file read back for the writer.
uint8_t NextCodeByte();
void SkipCodeBytes(uint32_t count);

// Appends text to the listing file; a failed write ends the run.
void WriteListingText(const std::string& text);

// Closes the listing and code files (exit path).
void CloseListingFiles();

}  // namespace mc6800

#include "driver/run_state.h"

inline bool mc6800::ListingPassRunning() { return run.ListFlags & ListingPass; }
