/*
 * Runs the assembler inside the test process and turns its output into values a test can compare.
 * Assemble writes the sources to a temporary directory, calls RunAssembler there, then collects
 * streams, code file, remaining files and diagnostics before the directory is removed.
 * ExpectAssembly builds on it, deriving the expected exit code from the expected diagnostics. The
 * working directory belongs to the whole process, so two runs must not overlap in threads.
 */
#include "support/assemble.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "driver/main_sequence.h"
#include "support/temp_dir.h"

namespace mc6800::test {

namespace {

// The stream has just been written, so it must be flushed and rewound before reading, or the read
// would start at its end.
std::string ReadStream(FILE* f) {
  fflush(f);
  rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

}  // namespace

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  // Unsigned, so that a byte such as 0x86 doesn't give a negative index.
  for (unsigned char c : bytes) {
    if (!s.empty()) s += ' ';
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

bool HasError(const std::vector<std::string>& diags) {
  // stoi stops at the '@', so "136@3" is read as 136. Numbers 0 to 99 count as warnings.
  for (const std::string& d : diags)
    if (std::stoi(d) >= 100 || std::stoi(d) < 0) return true;
  return false;
}

int ExitFor(const std::vector<std::string>& diags) {
  if (HasError(diags)) return 7;
  return diags.empty() ? 0 : 1;
}

size_t ByteCount(const std::string& hex) {
  // n bytes take 3n - 1 characters: "86 41" has 5, and (5 + 1) / 3 is 2.
  return hex.empty() ? 0 : (hex.size() + 1) / 3;
}

void ExpectAssembly(const std::string& source, const std::string& bytes,
                    const std::vector<std::string>& diags, const std::string& errText) {
  bool errors = HasError(diags);
  std::string text = source;
  // For "86 41" the added line is " ERROR *-258", 256 + 2. The source must end with a line feed,
  // or this text joins its last line.
  if (errors) text += " ERROR *-" + std::to_string(0x100 + ByteCount(bytes)) + "\n";
  AssemblyResult r = Assemble(text);
  EXPECT_EQ(r.diagnostics, diags) << r.err;
  EXPECT_EQ(r.exitCode, ExitFor(diags));
  if (errors) {
    EXPECT_FALSE(r.codeFileExists);
  } else {
    EXPECT_TRUE(r.codeFileExists);
    EXPECT_EQ(Hex(r.code), bytes);
  }
  if (!errText.empty()) {
    EXPECT_NE(r.err.find(errText), std::string::npos) << r.err;
  }
}

AssemblyResult Assemble(const std::string& source, const std::vector<std::string>& args,
                        const std::vector<SourceFile>& extra) {
  TempDir dir;
  dir.Write("prog.asm", source);
  for (const SourceFile& f : extra) dir.Write(f.name, f.text);
  std::vector<std::string> argv = {MC6800_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("prog");
  std::vector<char*> ptrs;
  // Taken only once argv is complete, since growing it could move the strings.
  for (std::string& a : argv) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  FILE* out = tmpfile();
  FILE* con = tmpfile();
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  AssemblyResult r;
  if (chdir(dir.path().c_str()) == 0) {
    r.exitCode = RunAssembler(static_cast<int>(argv.size()), ptrs.data(), out, con);
    // Exit code -2 means the old directory couldn't be restored; -1 remains when the temporary one
    // couldn't be entered.
    if (chdir(cwd) != 0) r.exitCode = -2;
  }
  r.out = ReadStream(out);
  r.err = ReadStream(con);
  fclose(out);
  fclose(con);
  // If both files exist, prog.cmd is the one kept in code.
  for (const char* name : {"prog.bin", "prog.cmd"}) {
    if (dir.Exists(name)) {
      r.code = dir.Read(name);
      r.codeFileExists = true;
    }
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    if (!e.is_directory())
      r.filesLeft.push_back(std::filesystem::relative(e.path(), dir.path()).string());
  // Directory iteration has no fixed order; sorting lets tests compare the list.
  std::sort(r.filesLeft.begin(), r.filesLeft.end());
  // Group 1 is the number, group 2 the line in parentheses after " at ". "* Error 136 at
  // prog.asm(3)" becomes "136@3"; a message without a place gets "@0".
  static const std::regex line(R"((?:\* Error|Warning) (-?\d+)(?: at [^(]*\((\d+)\))?)");
  for (std::sregex_iterator it(r.err.begin(), r.err.end(), line), end; it != end; ++it)
    r.diagnostics.push_back((*it)[1].str() + "@" + ((*it)[2].matched ? (*it)[2].str() : "0"));
  return r;
}

std::vector<std::string> DiagnosticNumbers(const std::vector<std::string>& diags) {
  std::vector<std::string> numbers;
  for (const std::string& d : diags) numbers.push_back(d.substr(0, d.find('@')));
  return numbers;
}

}  // namespace mc6800::test
