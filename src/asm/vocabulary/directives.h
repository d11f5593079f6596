// Directive keywords and their numbers, as the assembly loop dispatches on.
#pragma once

#include <cstdint>

namespace mc6800 {

enum Directive : uint8_t {
  DirDefine = 0,
  DirUndef = 1,
  DirIfdef = 2,
  DirIfndef = 3,
  DirIf = 4,
  DirElse = 5,
  DirEndif = 6,
  DirEqu = 7,
  DirError = 8,
  DirInclude = 10,
  DirOrg = 11,
  DirRadix = 12,
  DirDb = 13,
  DirLsb = 14,
  DirMsb = 15,
  DirDw = 16,
  DirDwp = 17,
  DirDwn = 18,
  DirDd = 19,
  DirDdp = 20,
  DirDdn = 21,
  DirDs = 23,
  DirChecksum = 27,
  DirList = 28,
  DirTrunc = 29,
  DirProc = 30,
  DirEndp = 32,
  DirSection = 33,
  DirEnds = 34,
  DirCmd = 35,
  DirPgm = 36,
  DirObj = 37,
  DirBin = 38,
  DirEnd = 39,
};

struct DirectiveDef {
  const char* name;
  uint8_t number;
};

constexpr DirectiveDef kDirectives[] = {
    {"DEFINE", DirDefine},
    {"UNDEF", DirUndef},
    {"IFDEF", DirIfdef},
    {"IFNDEF", DirIfndef},
    {"IF", DirIf},
    {"ELSE", DirElse},
    {"ENDIF", DirEndif},
    {"EQU", DirEqu},
    {"ERROR", DirError},
    {"INCLUDE", DirInclude},
    {"ORG", DirOrg},
    {"RADIX", DirRadix},
    {"DB", DirDb},
    {"LSB", DirLsb},
    {"MSB", DirMsb},
    {"DW", DirDw},
    {"DWP", DirDwp},
    {"DWN", DirDwn},
    {"DD", DirDd},
    {"DDP", DirDdp},
    {"DDN", DirDdn},
    {"DS", DirDs},
    {"CHECKSUM", DirChecksum},
    {"LIST", DirList},
    {"TRUNC", DirTrunc},
    {"PROC", DirProc},
    {"ENDP", DirEndp},
    {"SECTION", DirSection},
    {"ENDS", DirEnds},
    {"CMD", DirCmd},
    {"PGM", DirPgm},
    {"OBJ", DirObj},
    {"BIN", DirBin},
    {"END", DirEnd},
};

static_assert(sizeof(kDirectives) / sizeof(kDirectives[0]) == 34);

}  // namespace mc6800
