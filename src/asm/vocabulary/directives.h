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
  // The classic Motorola syntax's own directives.
  DirFcb = 40,          // FCB: bytes, an empty item a zero byte
  DirFcc = 41,          // FCC: text between delimiters, or a counted text
  DirName = 42,         // NAM: the name of the program
  DirTitle = 43,        // TTL, STTL: a title, the rest of the line
  DirListControl = 44,  // OPT, PAGE, PAG, SPC: no effect but on the listing
  DirEndSource = 45,    // END there: the source ends; an operand is the start
  // Macros and repeat blocks (both syntaxes).
  DirMacro = 46,
  DirEndm = 47,
  DirMexit = 48,
  DirRept = 49,
  DirEndr = 50,
  // The processor named by CPU: one of the MC6800 family that runs its code.
  DirCpu = 51,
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
    {"MACRO", DirMacro},
    {"ENDM", DirEndm},
    {"MEXIT", DirMexit},
    {"EXITM", DirMexit},  // crasm's and MASM's spelling
    {"REPT", DirRept},
    {"ENDR", DirEndr},
};

static_assert(sizeof(kDirectives) / sizeof(kDirectives[0]) == 40);

// The classic Motorola syntax knows every directive above, but for END,
// which ends its source, and these.
constexpr DirectiveDef kMotorolaDirectives[] = {
    {"END", DirEndSource},    {"FCB", DirFcb},         {"FDB", DirDw},
    {"FCC", DirFcc},          {"RMB", DirDs},          {"NAM", DirName},
    {"TTL", DirTitle},        {"STTL", DirTitle},      {"OPT", DirListControl},
    {"PAGE", DirListControl}, {"PAG", DirListControl}, {"SPC", DirListControl},
    {"CPU", DirCpu},          {"PROCESSOR", DirCpu},
};

}  // namespace mc6800
