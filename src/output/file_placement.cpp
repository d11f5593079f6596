#include "output/file_placement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/run_state.h"
#include "source/path_lookup.h"

namespace mc6800 {

std::string CodeFileStem() {
  return (run.CmdDirectory ? *run.CmdDirectory : std::string()) + run.ModuleName;
}

int CreateTemporaryFile(const std::string& pattern, std::string& path) {
  path = ToPosixPath(pattern);
  int fd = mkstemps(path.data(), 4);
  if (fd < 0) return -1;
  // mkstemps creates the file for its owner only; an output gets the usual
  // permissions.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

// Where the system can swap two names, an earlier regular file is swapped
// out and then removed: a plain rename onto an existing file makes some file
// systems (ext4) write the new file's data out first, which costs more than
// all the rest of closing.
bool ReplaceFile(const char* from, const char* to) {
#ifdef RENAME_EXCHANGE
  struct stat earlier;
  if (lstat(to, &earlier) == 0 && S_ISREG(earlier.st_mode) &&
      renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
    ::unlink(from);  // the earlier file, now under the temporary name
    return true;
  }
#endif
  return ::rename(from, to) == 0;
}

void RemoveQuietly(const std::string& name) {
  const std::string path = ToPosixPath(name);
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
}

}  // namespace mc6800
