#include <cstdio>

#include "driver/main_sequence.h"

int main(int argc, char** argv) {
  return mc6800::RunAssembler(argc, argv, stdout, stderr);
}
