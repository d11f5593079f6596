// The writers of the outputs that carry addresses, on small memory images,
// read back with the tests' own readers; the region table's splitting at
// $FFFF and the overlap report of the loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/intel_hex_writer.h"
#include "output/memory_image.h"
#include "output/regions.h"
#include "output/rom_image_writer.h"
#include "output/srecord_writer.h"
#include "support/address_files.h"

namespace mc6800 {
namespace {

using test::AddressFile;

// A memory image from regions over one run of code bytes 0, 1, 2, ...
MemoryImage Load(const std::vector<Region>& regions, std::vector<std::string>* overlaps = nullptr) {
  // Static, so the bytes outlive the call. Each call refills them with the same values, and the
  // offset plus length of a region must stay within the 4096.
  static std::vector<uint8_t> code;
  code.resize(4096);
  // The cast wraps at 256, so the byte at offset 100 is 100 ($64) and the expected values below
  // can be read off the offsets.
  for (size_t i = 0; i < code.size(); ++i) code[i] = static_cast<uint8_t>(i);
  return LoadRegions(regions, code.data(), [&](const Region& r, uint16_t a) {
    // The address is recorded in decimal, so an overlap at $0102 in file b reads "b@258".
    if (overlaps) overlaps->push_back(r.file + "@" + std::to_string(a));
  });
}

Region At(uint16_t address, uint32_t offset, uint32_t length, const char* file = "") {
  Region r;
  r.address = address;
  r.offset = offset;
  r.length = length;
  r.file = file;
  return r;
}

// Splits at CR LF and drops the pair. The last line must end with one too; empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(SRecords, RecordsOfSixteenBytesNeverAcrossAGapInAddressOrder) {
  // A region above another that comes first in the source; 19 bytes then
  // a gap, then 2 bytes.
  MemoryImage m = Load({At(0xFFFE, 100, 2), At(0xE000, 0, 19)});
  std::string text = SRecordText(m, "prog", 0xE000);
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 6u);
  // The length 07 counts two address bytes, four of data and the checksum. The checksum is the
  // complement of the low byte of the sum: 07+70+72+6F+67 is $1BF, giving 40.
  EXPECT_EQ(lines[0], "S007000070726F6740");  // "prog" at 0000
  EXPECT_EQ(lines[1].substr(0, 8), "S113E000");
  EXPECT_EQ(lines[2], "S106E010101112D6");  // the last 3 bytes, 10 11 12
  EXPECT_EQ(lines[3], "S105FFFE646534");
  EXPECT_EQ(lines[4], "S5030003F9");  // three S1 records
  EXPECT_EQ(lines[5], "S903E0001C");
  AddressFile f = test::ReadSRecordFile(text);
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.header, "prog");
  EXPECT_EQ(f.entry, 0xE000);
  EXPECT_EQ(f.bytes.size(), 21u);
  EXPECT_EQ(f.bytes.at(0xE012), 18);
  EXPECT_EQ(f.bytes.at(0xFFFF), 101);
  // The first address of the gap must be absent from the file, not present as a zero.
  EXPECT_EQ(f.bytes.count(0xE013), 0u);
}

TEST(SRecords, AnEmptyImageHasOnlyTheHeaderCountAndEnd) {
  std::vector<std::string> lines = Lines(SRecordText(Load({}), "", 0));
  // With no address or data, the sum is the length 03 alone, so each record ends in FC.
  EXPECT_EQ(lines, (std::vector<std::string>{"S0030000FC", "S5030000FC", "S9030000FC"}));
}

TEST(IntelHex, DataRecordsThenTheEndRecord) {
  MemoryImage m = Load({At(0x1000, 0, 17), At(0x0FFF, 200, 1)});
  std::string text = IntelHexText(m);
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 3u);
  // 0FFF and 1000 are neighbours: one run of 18 bytes, cut after 16.
  EXPECT_EQ(lines[0].substr(0, 11), ":100FFF00C8");
  // The checksum here is the two's complement: 02+10+0F+0F+10 is $40, giving C0.
  EXPECT_EQ(lines[1], ":02100F000F10C0");
  EXPECT_EQ(lines[2], ":00000001FF");
}

TEST(IntelHex, ReadsBackToTheImage) {
  MemoryImage m = Load({At(0x0000, 0, 40), At(0x8000, 40, 3), At(0xFFF0, 60, 16)});
  AddressFile f = test::ReadIntelHexFile(IntelHexText(m));
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.bytes.size(), 59u);
  // 40 bytes take records of 16, 16 and 8; the other two runs fit in one each.
  EXPECT_EQ(f.dataRecords, 3u + 1u + 1u);
  EXPECT_EQ(f.bytes.at(0x8002), 42);
  EXPECT_EQ(f.bytes.at(0xFFFF), 75);
}

TEST(RomImage, FromTheLowestToTheHighestAddressWithTheGapsFilled) {
  MemoryImage m = Load({At(0x2004, 10, 2), At(0x2000, 0, 2)});
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  EXPECT_EQ(RomImageBytes(m, 0xFF, {}), std::string("\x00\x01\xFF\xFF\x0A\x0B", 6));
  EXPECT_EQ(RomImageBytes(m, 0x00, {}), std::string("\x00\x01\x00\x00\x0A\x0B", 6));
  EXPECT_EQ(RomImageBytes(Load({}), 0xFF, {}), "");
}

TEST(RomImage, ARangeGivesExactlyItsSize) {
  MemoryImage m = Load({At(0x2001, 5, 1)});
  // Both ends of the range are included, so $2000 to $2003 gives four bytes, filled around the one
  // loaded at $2001.
  EXPECT_EQ(RomImageBytes(m, 0xEE, {true, 0x2000, 0x2003}), std::string("\xEE\x05\xEE\xEE", 4));
  EXPECT_EQ(RomImageBytes(Load({}), 0xFF, {true, 0xFFFE, 0xFFFF}), std::string("\xFF\xFF", 2));
  // The full range is 65536 bytes, a size that 16 bits cannot hold.
  EXPECT_EQ(RomImageBytes(m, 0, {true, 0, 0xFFFF}).size(), 0x10000u);
}

TEST(MemoryImageLoad, ALaterRegionWinsAndIsReportedAtItsFirstOverlap) {
  std::vector<std::string> overlaps;
  MemoryImage m =
      Load({At(0x100, 0, 4, "a"), At(0x102, 20, 4, "b"), At(0x200, 30, 1, "c")}, &overlaps);
  // Regions a and b share $0102 and $0103, but only the first is reported; c touches neither.
  EXPECT_EQ(overlaps, (std::vector<std::string>{"b@258"}));
  EXPECT_EQ(m.byte[0x101], 1);
  EXPECT_EQ(m.byte[0x102], 20);  // b's byte over a's
  EXPECT_EQ(m.low, 0x100u);
  EXPECT_EQ(m.high, 0x200u);
}

TEST(RegionTable, RegionsAreSplitWhereTheirAddressesWrapAndEmptyOnesLeftOut) {
  ResetRegions(true);
  // The first region has two bytes up to $FFFF; its other three continue at $0000 from offset 2.
  // The second has length 0 and vanishes.
  regionTable.regions = {At(0xFFFE, 0, 5), At(0x10, 5, 0), At(0x20, 5, 2)};
  std::vector<Region> r = FinishedRegions();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].address, 0xFFFE);
  EXPECT_EQ(r[0].length, 2u);
  EXPECT_EQ(r[1].address, 0x0000);
  EXPECT_EQ(r[1].offset, 2u);
  EXPECT_EQ(r[1].length, 3u);
  EXPECT_EQ(r[2].address, 0x20);
  ResetRegions(false);
}

}  // namespace
}  // namespace mc6800
