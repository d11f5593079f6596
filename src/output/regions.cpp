/*
 * Tracks where emitted code belongs, as one open region plus a list of closed ones. Offsets and
 * lengths both come from run.CodeByteCount, so a region must be started before its first byte is
 * counted and ended after its last.
 */
#include "output/regions.h"

#include "core/run_state.h"

namespace mc6800 {

RegionTable regionTable;

void ResetRegions(bool recording) {
  regionTable = RegionTable{};
  regionTable.recording = recording;
}

void EndRegion() {
  RegionTable& t = regionTable;
  if (!t.recording || !t.open) return;
  t.open = false;
  t.current.length = run.CodeByteCount - t.current.offset;
  // Two boundaries with no byte between them give length 0 and leave no entry.
  if (t.current.length != 0) t.regions.push_back(std::move(t.current));
}

void StartRegion(uint16_t address, const Place& place) {
  RegionTable& t = regionTable;
  if (!t.recording) return;
  EndRegion();
  t.open = true;
  t.current = Region{};
  t.current.address = address;
  t.current.offset = run.CodeByteCount;
  if (place.file) t.current.file = *place.file;
  t.current.line = place.line;
}

// A region still open is not included, so EndRegion has to come first. A region at $FFF0 of length
// 0x20 has room 0x10, giving 0x10 bytes at $FFF0 and 0x10 at $0000.
std::vector<Region> FinishedRegions() {
  std::vector<Region> out;
  for (const Region& r : regionTable.regions) {
    Region piece = r;
    while (piece.length != 0) {
      uint32_t room = 0x10000u - piece.address;
      Region part = piece;
      part.length = piece.length < room ? piece.length : room;
      out.push_back(part);
      piece.offset += part.length;
      piece.length -= part.length;
      piece.address = 0;
    }
  }
  return out;
}

}  // namespace mc6800
