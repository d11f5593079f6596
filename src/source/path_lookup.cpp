#include "source/path_lookup.h"

#include <dirent.h>
#include <strings.h>

#include <cerrno>

namespace mc6800 {

std::string ToPosixPath(std::string_view name) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string DirectoryOf(std::string_view name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

bool OpenIgnoringCase(FileReader& file, std::string_view name) {
  std::string path = ToPosixPath(name);
  if (file.Open(path)) return true;
  if (errno != ENOENT) return false;
  std::string dir = DirectoryOf(path);
  std::string base = path.substr(dir.size());
  if (base.empty()) return false;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  // The smallest matching name wins, so the choice does not depend on the
  // order in which the directory lists its entries.
  std::string best;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, base.c_str()) == 0 && (best.empty() || best > e->d_name))
      best = e->d_name;
  }
  closedir(d);
  return !best.empty() && file.Open(dir + best);
}

}  // namespace mc6800
