/*
 * Writes an output file over its old content and afterwards cuts off what remains of it.
 */
#include "core/rewrite_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace mc6800 {

int OpenForRewrite(const char* path) {
  // O_TRUNC is left out on purpose, so the old bytes stay until FinishRewrite.
  return ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

bool FinishRewrite(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  const off_t end = lseek(fd, 0, SEEK_CUR);
  if (end < 0) return false;
  // Only a longer old file needs cutting: 500 old bytes with 300 written become 300.
  if (st.st_size == end) return true;
  int rc;
  do {
    rc = ftruncate(fd, end);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace mc6800
