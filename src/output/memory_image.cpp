/*
 * Copies code regions into a 64 KiB byte map with a parallel map of written marks, which the
 * record writers then search for 1 or 0 to step from run to run.
 */
#include "output/memory_image.h"

#include <cstring>

namespace mc6800 {

uint32_t MemoryImage::NextWritten(uint32_t from) const {
  // NextGap can return 0x10000 and callers pass that straight back in, so this test must come
  // before written[from] is indexed.
  if (from >= kAddressSpace) return kAddressSpace;
  const void* hit = std::memchr(&written[from], 1, kAddressSpace - from);
  return hit ? static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - written.data())
             : kAddressSpace;
}

uint32_t MemoryImage::NextGap(uint32_t from) const {
  if (from >= kAddressSpace) return kAddressSpace;
  const void* hit = std::memchr(&written[from], 0, kAddressSpace - from);
  return hit ? static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - written.data())
             : kAddressSpace;
}

MemoryImage LoadRegions(const std::vector<Region>& regions, const uint8_t* code,
                        const std::function<void(const Region&, uint16_t)>& overlap) {
  MemoryImage m;
  for (const Region& r : regions) {
    const uint32_t first = r.address;
    const uint32_t end = first + r.length;  // regions never run past $FFFF
    // This search must precede the memset below, or the region would find its own marks. With
    // $0100-$0103 loaded, a region at $0102 reports $0102.
    if (const void* hit = std::memchr(&m.written[first], 1, r.length)) {
      auto a = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - m.written.data());
      if (overlap) overlap(r, static_cast<uint16_t>(a));
    }
    std::memcpy(&m.byte[first], code + r.offset, r.length);
    std::memset(&m.written[first], 1, r.length);
    if (!m.any || first < m.low) m.low = first;
    if (!m.any || end - 1 > m.high) m.high = end - 1;
    m.any = true;
  }
  return m;
}

}  // namespace mc6800
