// One whole assembler run on arbitrary bytes, for libFuzzer and for the
// corpus replay. Byte 0 picks the options; the rest is the main source up
// to the first NUL byte, and after it the text of the include file inc.asm.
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
    default:
      break;
  }
  args.push_back("prog");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  FILE* sink = std::fopen("/dev/null", "w");
  if (!sink) abort();
  mc6800::RunAssembler(static_cast<int>(args.size()), argv.data(), sink, sink);
  std::fclose(sink);
  if (fchdir(home) != 0) abort();
  close(home);
  return 0;
}
