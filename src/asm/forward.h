// Forward references: a RefSite holds an expression that waits for undefined
// names and says where its value goes; every use of an undefined name links
// the name to the RefSite through a PendingRef. Defining the name settles
// the references: the tree is folded and, once constant, applied.
#pragma once

#include <cstdint>
#include <string_view>

#include "asm/expr.h"

namespace mc6800 {

struct SymbolValue;

// PatchCode: fix kind in bits 4 to 7, FixNoWrite, check code in bits 0 to 2.
constexpr uint8_t FixDefine = 0x00;
constexpr uint8_t FixBranch = 0x10;
constexpr uint8_t FixByte = 0x20;
constexpr uint8_t FixWord = 0x30;
constexpr uint8_t FixWords = 0x40;
constexpr uint8_t FixBytes = 0x50;
// Data that waits: words low byte first, and 32-bit items either way, each
// `count` times.
constexpr uint8_t FixWordsSwapped = 0x60;
constexpr uint8_t FixLongs = 0x70;
constexpr uint8_t FixLongsSwapped = 0x80;
constexpr uint8_t FixZeroCheck = 0xF0;
constexpr uint8_t FixNone = 0xE0;  // nothing to apply (listing pass)
constexpr uint8_t FixNoWrite = 0x08;
constexpr uint8_t FixKindMask = 0xF0;
constexpr uint8_t CheckMask = 0x07;

struct RefSite {
  ExprNode* SiteTree = nullptr;
  uint32_t SiteLine = 0;  // lines of its file completed before the line
  uint8_t SiteFile = 0;
  uint8_t PatchCode = FixByte | FixNoWrite;
  uint32_t SiteTarget = 0;             // code byte position
  uint32_t count = 1;                  // the items of FixBytes ... FixLongsSwapped
  SymbolValue* TargetValue = nullptr;  // FixDefine: the equate
  uint32_t pendingCount = 0;           // PendingRefs that point here
  uint32_t Choice = 0;                 // the choice of form it settles (settling passes), or 0
  bool dead = false;                   // its expression was dropped after an error
};

struct PendingRef {
  RefSite* site;
  PendingRef* next;
};

extern RecordPool<RefSite> sitePool;
extern RecordPool<PendingRef> pendingPool;

// Completes a definition: the new value takes the place of the found entry
// (kind Invalid, Forward or Deferred) and every waiting reference is
// settled, equates that become defined in turn included.
void ResolveSymbol(const SymbolValue& newValue, SymbolValue* found);

// Releases references that will never be settled.
void ReleasePendingList(PendingRef* list);
// Reports the number at the place of every reference of the list, with the
// name they wait for as subject.
void ReportPendingPlaces(const PendingRef* list, int16_t number, std::string_view name);
void ReleaseSite(RefSite* site);

}  // namespace mc6800
