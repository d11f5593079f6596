// A fresh temporary directory per test, removed with everything in it.
#pragma once

#include <string>

namespace mc6800::test {

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes the file (and the directories it lies in) and gives its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace mc6800::test
