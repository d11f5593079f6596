// The 64 KiB address space the code is loaded into, for the outputs that
// carry addresses: each address's byte and whether a region wrote it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "output/regions.h"

namespace mc6800 {

constexpr uint32_t kAddressSpace = 0x10000;

struct MemoryImage {
  std::vector<uint8_t> byte = std::vector<uint8_t>(kAddressSpace, 0);
  std::vector<uint8_t> written = std::vector<uint8_t>(kAddressSpace, 0);
  bool any = false;
  uint32_t low = 0;  // the lowest and highest address written
  uint32_t high = 0;

  // The first address from `from` on that holds a byte, or kAddressSpace.
  uint32_t NextWritten(uint32_t from) const;
  // The first address from `from` on that holds none, or kAddressSpace.
  uint32_t NextGap(uint32_t from) const;
};

// Loads the regions (split at $FFFF) in source order from the code bytes; a
// later byte wins. `overlap` is called for each region that writes an
// address an earlier region wrote, with the first such address.
MemoryImage LoadRegions(const std::vector<Region>& regions, const uint8_t* code,
                        const std::function<void(const Region&, uint16_t)>& overlap);

}  // namespace mc6800
