// What the dialect tests share: the dialect programs of tests/dialects
// against their stored expected bytes (and those against the peer that made
// them), small cases against the bytes a table gives, and the readers of
// memory images these need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace mc6800::test {

// tests/dialects/<syntax> of the source tree.
std::filesystem::path DialectFolder(const std::string& syntax);

// A memory image as the runs of consecutive addresses, one line each,
// "HHHH: XX XX ...": what a failure shows of two images that differ.
std::string Runs(const std::map<uint32_t, uint8_t>& bytes);

// The data bytes and the S9 address of GNU objcopy's S-records. They end
// their lines with LF and have no S5 record, so the strict reader of our own
// output does not apply; counts and checksums are checked all the same.
struct PeerImage {
  std::string error;  // empty when the file was read whole
  std::map<uint32_t, uint8_t> bytes;
  int32_t entry = -1;
};
PeerImage ReadPeerSRecords(const std::string& text);

// The programs of a dialect folder: each NAME.asm with its
// NAME.expected.s19 ("none" when there is none, so that a test says so).
std::vector<std::string> DialectPrograms(const std::string& syntax);

// NAME.asm of the folder, assembled with --syntax=<syntax>, gives the bytes
// and the S9 address of NAME.expected.s19, cleanly.
void CheckDialectProgram(const std::string& syntax, const std::string& name);

// tests/dialects/build_expected.sh, run on the folder's NAME.gas.s, writes the stored
// NAME.expected.s19 again (skipped without GNU as for the 68HC11).
void CheckExpectationIsThePeers(const std::string& syntax, const std::string& name);

// A small case's expectation: one line per run of bytes, "HHHH: XX XX ..."
// (XX*N for N bytes XX; nothing else may be written), optionally "entry
// HHHH" for the S9 address and "warning" when the run may warn (exit code 1,
// not 0), or "error": the run must end with an error (exit code 7).
struct Expectation {
  bool ok = true;  // false when the table's text cannot be read
  bool error = false;
  bool warning = false;
  std::map<uint32_t, uint8_t> bytes;
  int32_t entry = -1;
};
Expectation ParseExpectation(const std::string& text);

// A small case of a dialect's table: its name, what it shows, its source and
// its expectation (see Expectation).
struct DialectCase {
  const char* name;
  const char* what;
  const char* source;
  const char* expected;
};

// A failing case is shown by its name.
inline void PrintTo(const DialectCase& c, std::ostream* os) {
  *os << c.name;
}

// A small case: `source` after the origin line, assembled as a whole file
// with --syntax=<syntax>, gives what `expected` says.
void CheckDialectCase(const std::string& syntax, const std::string& origin,
                      const std::string& source, const std::string& expected,
                      const std::string& what);

}  // namespace mc6800::test
