// Readers of the outputs that carry addresses, independent of the writers:
// Motorola S-records and Intel HEX, with every count, checksum, record order
// and CR LF line end checked.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mc6800::test {

struct AddressFile {
  bool ok = true;
  std::string error;                  // the first fault found
  std::map<uint32_t, uint8_t> bytes;  // address -> byte
  uint32_t dataRecords = 0;
  std::string header;  // S0 data as text
  int32_t entry = -1;  // S9 address
};

AddressFile ReadSRecordFile(const std::string& text);
AddressFile ReadIntelHexFile(const std::string& text);

}  // namespace mc6800::test
