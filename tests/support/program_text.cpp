/*
 * Holds the expected banner and usage text as plain literals, built from nothing else. They do not
 * follow the assembler by themselves: a change to its wording, spacing or option list has to be
 * repeated here, or comparisons with these texts will fail.
 */
#include "support/program_text.h"

namespace mc6800::test {

std::string BannerLine() {
  return "MC6800 Assembler v4.00.06\u00df.      Copyright (c) 2026, The 6800 Team.      [6800]";
}

std::string UsageText() {
  // The adjacent literals are joined by the compiler into one string, so a new option line needs
  // its own \n or it runs into the next.
  return "usage: 6800 [options] filename [options]\n"
         "  /Dxxx   - define conditionals;\n"
         "  /Ixxx   - paths for include files;\n"
         "  /Txxx   - path for temporary file;\n"
         "  /Pxxx   - path for .pgm file;\n"
         "  /Cxxx   - path for .cmd file;\n"
         "  /Oxxx   - path for .obj file;\n"
         "  /Bxxx   - path for .bin file;\n"
         "  /E[xxx] - error messages filename (including path);\n"
         "  /L[xxx] - listing filename (including path);\n"
         "  /X[xxx] - print cross reference;\n"
         "  /W[+|-] - wait for key after an error;\n"
         "  .O[BJ]  - generate .OBJ file;\n"
         "  .P[GM]  - generate .PGM file;\n"
         "  .C[MD]  - generate .CMD file;\n"
         "  .B[IN]  - generate .BIN file;\n"
         "  @xxx    - use config file xxx (including path).\n"
         "  --help              - show this text and end;\n"
         "  --version           - show the program's version and end;\n"
         "  --srec[=FILE]       - write Motorola S-records (default .s19);\n"
         "  --ihex[=FILE]       - write Intel HEX (default .hex);\n"
         "  --image[=FILE]      - write a binary ROM image (default .rom);\n"
         "  --fill=BYTE         - the image's gaps (default $FF);\n"
         "  --range=FIRST-LAST  - the image's addresses; code outside is an error;\n"
         "  --entry=VALUE|NAME  - start address of the S9 record;\n"
         "  --syntax=NAME       - source syntax: native, motorola, crasm, tasm, as02, or auto;\n"
         "  --two-pass          - a forward reference may take the direct form;\n"
         "  --diag=FORM         - diagnostics: native, or gnu (file:line:column: ...);\n"
         "  --deps[=FILE]       - write a make rule of the files read (default .d);\n"
         "  --quiet             - print nothing but diagnostics.\n";
}

}  // namespace mc6800::test
