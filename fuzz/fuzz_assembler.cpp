// One whole assembler run on arbitrary bytes, for libFuzzer and for the
// corpus replay. Byte 0 picks the options; the rest is the main source up
// to the first NUL byte, and after it the text of the include file inc.asm.
// Bit 6 asks for the outputs that carry addresses; each one is then read
// back here and must hold the code file's bytes at the recorded addresses.
// Bit 7 reads the source in the classic Motorola syntax. Bits 4 and 5 pick
// the code form (1 .B, 2 .C); with both set the next byte picks one of the
// other dialects' syntaxes (crasm, tasm, as02, or auto), with .B.
#include "fuzz/fuzz_assembler.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "driver/main_sequence.h"
#include "output/regions.h"
#include "support/address_files.h"

namespace {

std::string& ProgramPath() {
  static std::string path;
  return path;
}

// The private directory of this process, made on first use and removed with
// what the last run left in it when the process exits (a static object's
// destructor runs at exit, after the replay tool's main returns and when
// libFuzzer ends its runs).
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/6800fuzzXXXXXX";
    if (!mkdtemp(name)) abort();
    path_ = name;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every run starts in the same private, empty directory; the caller's
// directory is restored after the run.
void EnterEmptyDirectory() {
  static const ScratchDirectory dir;
  if (chdir(dir.path().c_str()) != 0) abort();
  if (DIR* d = opendir(".")) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) unlink(e->d_name);
    }
    closedir(d);
  }
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) abort();
  if (size && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
}

const char kDefaultInclude[] = "INCV\tEQU\t$1234\nINCL\tNOP\n\tDB\t1,2,3\n";

std::string ReadFile(const char* name) {
  std::string bytes;
  FILE* f = std::fopen(name, "rb");
  if (!f) return bytes;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
  std::fclose(f);
  return bytes;
}

// An address space as the outputs describe it: a byte per address, -1 for
// none.
using Memory = std::vector<int>;

// The bytes a reader found, or a finding when it found a fault.
Memory FromFile(const mc6800::test::AddressFile& file) {
  if (!file.ok) abort();
  Memory m(0x10000, -1);
  for (const auto& [address, byte] : file.bytes) m[address] = byte;
  return m;
}

// What the outputs must hold: the code file's bytes at the recorded
// addresses, a later region's byte over an earlier one.
Memory Expected(const std::string& code) {
  Memory m(0x10000, -1);
  for (const mc6800::Region& r : mc6800::FinishedRegions()) {
    if (r.offset + r.length > code.size()) abort();
    for (uint32_t i = 0; i < r.length; ++i)
      m[r.address + i] = static_cast<uint8_t>(code[r.offset + i]);
  }
  return m;
}

void CheckAddressOutputs() {
  std::string code = ReadFile("prog.bin");
  if (code.empty()) code = ReadFile("prog.cmd");
  const Memory want = Expected(code);
  if (FromFile(mc6800::test::ReadSRecordFile(ReadFile("prog.s19"))) != want) abort();
  if (FromFile(mc6800::test::ReadIntelHexFile(ReadFile("prog.hex"))) != want) abort();
  std::string image = ReadFile("prog.rom");
  size_t low = 0, high = 0;
  bool any = false;
  for (size_t a = 0; a < want.size(); ++a) {
    if (want[a] < 0) continue;
    if (!any) low = a;
    high = a;
    any = true;
  }
  if (image.size() != (any ? high - low + 1 : 0)) abort();
  for (size_t i = 0; i < image.size(); ++i)
    if (static_cast<uint8_t>(image[i]) != (want[low + i] < 0 ? 0xFF : want[low + i])) abort();
}

}  // namespace

void SetFuzzProgramPath(const char* argv0) {
  ProgramPath() = argv0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0) abort();
  EnterEmptyDirectory();
  const uint8_t flags = data[0];
  ++data;
  --size;
  const bool dialect = ((flags >> 4) & 3) == 3;
  static const char* const kDialects[] = {"--syntax=crasm", "--syntax=tasm", "--syntax=as02",
                                          "--syntax=auto"};
  const char* syntax = nullptr;
  if (dialect) {
    if (size == 0) return 0;
    syntax = kDialects[data[0] % 4];
    ++data;
    --size;
  }
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t mainSize = nul ? static_cast<size_t>(nul - data) : size;
  WriteFile("prog.asm", data, mainSize);
  if (nul) {
    WriteFile("inc.asm", nul + 1, size - mainSize - 1);
  } else {
    WriteFile("inc.asm", reinterpret_cast<const uint8_t*>(kDefaultInclude),
              sizeof kDefaultInclude - 1);
  }

  std::vector<std::string> args = {ProgramPath().empty() ? "6800" : ProgramPath()};
  if (flags & 0x01) args.push_back("/L");
  if (flags & 0x02) args.push_back("/X");
  if (flags & 0x04) args.push_back("/E");
  if (flags & 0x08) args.push_back("/DFUZZ");
  switch ((flags >> 4) & 3) {
    case 1:
      args.push_back(".B");
      break;
    case 2:
      args.push_back(".C");
      break;
    case 3:
      args.push_back(".B");
      args.push_back(syntax);
      break;
    default:
      break;
  }
  if ((flags & 0x80) && !dialect) args.push_back("--syntax=motorola");
  const bool addressOutputs = flags & 0x40;
  if (addressOutputs) {
    args.push_back("--srec");
    args.push_back("--ihex");
    args.push_back("--image");
  }
  args.push_back("prog");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  FILE* sink = std::fopen("/dev/null", "w");
  if (!sink) abort();
  int code = mc6800::RunAssembler(static_cast<int>(args.size()), argv.data(), sink, sink);
  std::fclose(sink);
  // A run that gave its code file gives every output that carries
  // addresses, and each of them agrees with it.
  bool codeWritten = access("prog.bin", F_OK) == 0 || access("prog.cmd", F_OK) == 0;
  if (addressOutputs && (code == 0 || code == 1) && codeWritten) CheckAddressOutputs();
  if (fchdir(home) != 0) abort();
  close(home);
  return 0;
}
