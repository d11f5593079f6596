/*
 * Creates a uniquely named directory, resolves file names beneath it and deletes the whole tree on
 * destruction, so paths taken from it must not outlive the object.
 */
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mc6800::test {

TempDir::TempDir() {
  // A writable array, because mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/mc6800-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p = File(name);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string TempDir::Read(const std::string& name) const {
  return ReadFile(File(name));
}

bool TempDir::Exists(const std::string& name) const {
  struct stat st {};
  // lstat doesn't follow links, so a dangling symbolic link counts as existing.
  return lstat(File(name).c_str(), &st) == 0;
}

}  // namespace mc6800::test
