// Where each run of code bytes belongs: a region is an address, the code
// file offset of its first byte and a length. The assembly pass starts one
// as the pass starts, at each ORG and after each DS area (which the outputs
// that carry addresses leave as a gap, while the code file keeps its zero
// bytes there). The table costs one entry per boundary, never one per byte,
// and is kept only when an output that carries addresses is wanted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diag/report.h"

namespace mc6800 {

struct Region {
  uint16_t address = 0;
  uint32_t offset = 0;  // in the code file
  uint32_t length = 0;
  // Where the region began (an ORG or DS line), for the reports about it.
  std::string file;
  uint32_t line = 0;
};

struct RegionTable {
  bool recording = false;
  std::vector<Region> regions;  // finished regions, in source order
  bool open = false;
  Region current;  // the region being filled; its length is not yet known
};

extern RegionTable regionTable;

// Forgets every region; `recording` says whether the pass keeps them.
void ResetRegions(bool recording);

// Ends the open region at the code byte count, and opens a new one whose
// first byte will be the next one emitted, at the given address.
void StartRegion(uint16_t address, const Place& place);
// Ends the open region (a DS area or the end of the pass follows).
void EndRegion();

// The finished regions, each split where its addresses would run past
// $FFFF (the bytes after wrap around to $0000); empty regions are left out.
std::vector<Region> FinishedRegions();

}  // namespace mc6800
