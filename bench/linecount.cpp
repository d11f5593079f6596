// The floor reference of bench.py: reads the files named on the command line
// with plain read() in big blocks and counts their lines, the least work any
// assembler of the same sources has to do.
//
//     linecount FILE...        prints "<lines> lines, <bytes> bytes"
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  std::vector<char> block(1 << 20);
  unsigned long long lines = 0;
  unsigned long long bytes = 0;
  for (int i = 1; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[i]);
      return 2;
    }
    for (;;) {
      ssize_t n = read(fd, block.data(), block.size());
      if (n < 0) {
        std::perror(argv[i]);
        close(fd);
        return 2;
      }
      if (n == 0) break;
      bytes += static_cast<unsigned long long>(n);
      const char* p = block.data();
      const char* end = p + n;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++lines;
        ++p;
      }
    }
    close(fd);
  }
  std::printf("%llu lines, %llu bytes\n", lines, bytes);
  return 0;
}
