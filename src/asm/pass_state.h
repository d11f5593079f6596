// The state of one pass: the location counter, the line's label, the
// SECTION nesting and the checksum position.
#pragma once

#include <cstdint>
#include <string>

#include "source/packing.h"

namespace mc6800 {

// How the listing shows the bytes of a line: set as the line is assembled in
// the listing pass, read by the listing writer.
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

constexpr uint16_t AddressAbsolute = 0;
constexpr uint16_t AddressNotFixed = 1;          // no ORG yet and no CMD or BIN form
constexpr uint16_t AddressRelocatable = 0x0100;  // PGM form

struct LocationState {
  uint16_t Address = 0;
  uint16_t AddressKind = AddressNotFixed;
};

struct PassState {
  LocationState Location;
  LocationState LineStartLocation;
  // The label in column 1 of the current line (words 0 = none).
  char labelText[kMaxLongNameLength] = {};
  uint8_t labelLength = 0;
  PackedName PendingLabel;
  uint8_t PendingLabelWords = 0;
  bool LocalLabel = false;
  uint16_t SectionDepth = 0;
  LocationState SavedLocation;
  int64_t ChecksumPosition = -1;
  // The code form was taken for an origin of 0 before any ORG: a first ORG
  // before any code may choose another.
  bool FormImplied = false;
  // The other dialects: crasm's DUMMY part (addresses only), TASM's word
  // order (.MSFIRST), as02's segment (0 code, 1 data, 2 bss) with the
  // location counter each other segment stopped at, and the scopes of
  // local names given out so far.
  bool Dummy = false;
  bool MsFirst = false;
  // as02 takes the shortest of a branch and a jump (OPT, NOOPT); NOOPT also
  // keeps forward references extended in settling passes.
  bool ShortestJumps = false;
  bool SettleForms = true;
  uint8_t Segment = 0;
  LocationState SegmentLocations[3] = {{0, 0}, {0, 0}, {0, 0}};
  uint32_t LocalScopes = 0;
  // The first line that placed code while the location had no origin,
  // reported at the end of the pass.
  bool Unplaced = false;
  std::string UnplacedFile;
  uint32_t UnplacedLine = 0;
  // With a range given: the code byte count at the line's start, and
  // whether the line's bytes are a DS area (a gap in the outputs with
  // addresses, no code).
  uint32_t RangeLineStart = 0;
  bool LineIsGap = false;
  // Listing pass only: how the listing shows the line, and the writer
  // called as each line is finished.
  uint8_t LineKind = KindNone;
  void (*LineDone)() = nullptr;
};

extern PassState pass;

}  // namespace mc6800
