// The listing pass: a second reading of the source with the statement logic
// of the assembly pass and handlers that only count code bytes; the listing
// writer takes the bytes back from the finished code file, so patched
// forward references show their final values.
#pragma once

#include <cstdint>
#include <string>

namespace mc6800 {

constexpr uint32_t kCodeReadBufferSize = 10000;

struct ListingState {
  int listingFd = -1;
  std::string listingPath;
  std::string out;              // listing text not yet written
  uint32_t ListedPosition = 0;  // the next code byte to list
  int codeFd = -1;
  uint8_t CodeReadBuffer[kCodeReadBufferSize] = {};
  uint32_t ReadIndex = kCodeReadBufferSize;
  uint32_t readLength = 0;
  std::string ListingLineText;
};

extern ListingState listing;

// Closes the files and forgets the state of an earlier listing.
void ResetListingModule();
void StartListingPass();
void RunListingPass();

// The code file read back for the writer.
uint8_t NextCodeByte();
void SkipCodeBytes(uint32_t count);

// The writer appends each line's text to `listing.out` and then calls this,
// which writes the text out when a block is full; a failed write ends the
// run.
void ListingTextAppended();

// Closes the listing and code files (exit path); a listing still being
// written is removed.
void CloseListingFiles();

}  // namespace mc6800
