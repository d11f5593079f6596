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
  // The other assemblers' dialects.
  DirOutput = 52,       // crasm OUTPUT HEX|SCODE: the form of the output with addresses
  DirCode = 53,         // crasm CODE, as02 code and data: code is written
  DirDummy = 54,        // crasm DUMMY, as02 bss: addresses only, nothing written
  DirText = 55,         // crasm ASC, TASM .TEXT: quoted text with escapes
  DirAlign = 56,        // ALIGN EVEN|ODD|n: zero bytes up to the boundary
  DirFail = 57,         // crasm FAIL: an error with the line's text
  DirRedefine = 58,     // TASM .SET, as02 set: an equate that may be defined again
  DirWordOrdered = 59,  // TASM .WORD: words in the order .MSFIRST/.LSFIRST chose
  DirMsFirst = 60,      // TASM .MSFIRST
  DirLsFirst = 61,      // TASM .LSFIRST
  DirFill = 62,         // TASM .FILL n[,value]: n bytes of value ($FF)
  DirCheck = 63,        // TASM .CHK addr: the sum of the bytes from addr, low byte
  DirModule = 64,       // TASM .MODULE: a new scope of local names
  DirBss = 65,          // as02 bss: a segment of its own, addresses only
  DirData = 66,         // as02 data: a segment of its own, written
  DirCodeSegment = 67,  // as02 code: the segment the source starts in
  DirOptimize = 68,     // as02 opt: the shortest of a branch and a jump again
  DirNoOptimize = 69,   // as02 noopt: branches and jumps as written
  DirEntry = 70,        // as02 end: the start address; the lines after it are read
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

// crasm's pseudo-operations (and nothing of the native language).
constexpr DirectiveDef kCrasmDirectives[] = {
    {"CPU", DirCpu},
    {"OUTPUT", DirOutput},
    {"CODE", DirCode},
    {"DUMMY", DirDummy},
    {"EQU", DirRedefine},
    {"DB", DirDb},
    {"DW", DirDw},
    {"DDB", DirDwn},
    {"DL", DirDd},
    {"DS", DirDs},
    {"ASC", DirText},
    {"ALIGN", DirAlign},
    {"IF", DirIf},
    {"ELSE", DirElse},
    {"ENDC", DirEndif},
    {"MACRO", DirMacro},
    {"ENDM", DirEndm},
    {"EXITM", DirMexit},
    {"INCLUDE", DirInclude},
    {"LIST", DirList},
    {"CLIST", DirListControl},
    {"ILIST", DirListControl},
    {"MLIST", DirListControl},
    {"NAM", DirName},
    {"PAGE", DirListControl},
    {"SKIP", DirListControl},
    {"FAIL", DirFail},
};

// TASM's directives, written with a leading '.' (or '#' for the
// preprocessor's); the word alone names them too.
constexpr DirectiveDef kTasmDirectives[] = {
    {"ORG", DirOrg},
    {"EQU", DirEqu},
    {"SET", DirRedefine},
    {"BLOCK", DirDs},
    {"BYTE", DirDb},
    {"DB", DirDb},
    {"WORD", DirWordOrdered},
    {"DW", DirWordOrdered},
    {"TEXT", DirText},
    {"FILL", DirFill},
    {"CHK", DirCheck},
    {"END", DirEndSource},
    {"MSFIRST", DirMsFirst},
    {"LSFIRST", DirLsFirst},
    {"MODULE", DirModule},
    {"INCLUDE", DirInclude},
    {"DEFINE", DirDefine},
    {"IF", DirIf},
    {"IFDEF", DirIfdef},
    {"IFNDEF", DirIfndef},
    {"ELSE", DirElse},
    {"ENDIF", DirEndif},
    {"LIST", DirListControl},
    {"NOLIST", DirListControl},
    {"PAGE", DirListControl},
    {"NOPAGE", DirListControl},
    {"EJECT", DirListControl},
    {"TITLE", DirListControl},
    {"CODES", DirListControl},
    {"NOCODES", DirListControl},
    {"SYM", DirListControl},
    {"AVSYM", DirListControl},
    {"EXPORT", DirListControl},
    {"ECHO", DirListControl},
    {"BSEG", DirListControl},
    {"CSEG", DirListControl},
    {"DSEG", DirListControl},
    {"NSEG", DirListControl},
    {"XSEG", DirListControl},
};

// as02's pseudo-instructions, in its family's spelling.
constexpr DirectiveDef kAs02Directives[] = {
    {"CODE", DirCodeSegment},
    {"DATA", DirData},
    {"BSS", DirBss},
    {"ORG", DirOrg},
    {"DB", DirDb},
    {"FCB", DirDb},
    {"FCC", DirDb},
    {"DW", DirDw},
    {"FDB", DirDw},
    {"FCW", DirDw},
    {"DS", DirDs},
    {"RMB", DirDs},
    {"EQU", DirEqu},
    {"SET", DirRedefine},
    {"IF", DirIf},
    {"ELSE", DirElse},
    {"ENDIF", DirEndif},
    {"INCLUDE", DirInclude},
    {"MACRO", DirMacro},
    {"ENDM", DirEndm},
    {"EXITM", DirMexit},
    {"ALIGN", DirAlign},
    {"LIST", DirListControl},
    {"NOLIST", DirListControl},
    {"PAGE", DirListControl},
    {"TITLE", DirListControl},
    {"OPT", DirOptimize},
    {"NOOPT", DirNoOptimize},
    {"END", DirEntry},
};

}  // namespace mc6800
