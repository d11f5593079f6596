// The MC6800 mnemonics and the alternative names accepted for some of them.
// Each row: the name, the opcode base and the addressing-mode class. The
// base is the opcode of the inherent, relative or immediate form (for ASL
// to TST, JMP and JSR the form that does not exist, so that the offsets
// below hold for every row); the class holds a bit for each addressing mode
// the instruction has.
#pragma once

#include <cstdint>

namespace mc6800 {

// ModeClass bits.
constexpr uint8_t ModeExtended = 0x01;
constexpr uint8_t ModeIndexed = 0x02;
constexpr uint8_t ModeDirect = 0x04;
constexpr uint8_t ModeImmediate8 = 0x08;
constexpr uint8_t ModeImmediate16 = 0x10;
constexpr uint8_t ModeRelative = 0x20;

// The classes of the table.
constexpr uint8_t ModesInherent = 0;
constexpr uint8_t ModesBranch = ModeRelative;
constexpr uint8_t ModesMemory = ModeIndexed | ModeExtended;  // ASL .. TST, JMP, JSR
constexpr uint8_t ModesStore = ModeDirect | ModesMemory;     // STAA, STAB, STS, STX
constexpr uint8_t ModesByteOperand = ModeImmediate8 | ModesStore;
constexpr uint8_t ModesWordOperand = ModeImmediate16 | ModesStore;
constexpr uint8_t ModesDirectOnly = ModeDirect;  // INT: SWI with an operand byte

// The opcode of a mode is the base plus the mode's offset.
constexpr uint8_t kDirectOffset = 0x10;
constexpr uint8_t kIndexedOffset = 0x20;
constexpr uint8_t kExtendedOffset = 0x30;

// JSR's base: the 6801 has a direct JSR, the 6800 none.
constexpr uint8_t kJsrBase = 0x8D;

struct MnemonicDef {
  const char* name;
  uint8_t opcodeBase;
  uint8_t modeClass;
};

// clang-format off
constexpr MnemonicDef kMnemonics[] = {
    // Inherent: the opcode itself.
    {"ABA", 0x1B, ModesInherent}, {"ASLA", 0x48, ModesInherent}, {"ASLB", 0x58, ModesInherent},
    {"ASRA", 0x47, ModesInherent}, {"ASRB", 0x57, ModesInherent}, {"CBA", 0x11, ModesInherent},
    {"CLC", 0x0C, ModesInherent}, {"CLI", 0x0E, ModesInherent}, {"CLRA", 0x4F, ModesInherent},
    {"CLRB", 0x5F, ModesInherent}, {"CLV", 0x0A, ModesInherent}, {"COMA", 0x43, ModesInherent},
    {"COMB", 0x53, ModesInherent}, {"DAA", 0x19, ModesInherent}, {"DECA", 0x4A, ModesInherent},
    {"DECB", 0x5A, ModesInherent}, {"DES", 0x34, ModesInherent}, {"DEX", 0x09, ModesInherent},
    {"INCA", 0x4C, ModesInherent}, {"INCB", 0x5C, ModesInherent}, {"INS", 0x31, ModesInherent},
    {"INX", 0x08, ModesInherent}, {"LSRA", 0x44, ModesInherent}, {"LSRB", 0x54, ModesInherent},
    {"NEGA", 0x40, ModesInherent}, {"NEGB", 0x50, ModesInherent}, {"NOP", 0x01, ModesInherent},
    {"PSHA", 0x36, ModesInherent}, {"PSHB", 0x37, ModesInherent}, {"PULA", 0x32, ModesInherent},
    {"PULB", 0x33, ModesInherent}, {"ROLA", 0x49, ModesInherent}, {"ROLB", 0x59, ModesInherent},
    {"RORA", 0x46, ModesInherent}, {"RORB", 0x56, ModesInherent}, {"RTI", 0x3B, ModesInherent},
    {"RTS", 0x39, ModesInherent}, {"SBA", 0x10, ModesInherent}, {"SEC", 0x0D, ModesInherent},
    {"SEI", 0x0F, ModesInherent}, {"SEV", 0x0B, ModesInherent}, {"SWI", 0x3F, ModesInherent},
    {"TAB", 0x16, ModesInherent}, {"TAP", 0x06, ModesInherent}, {"TBA", 0x17, ModesInherent},
    {"TPA", 0x07, ModesInherent}, {"TSTA", 0x4D, ModesInherent}, {"TSTB", 0x5D, ModesInherent},
    {"TSX", 0x30, ModesInherent}, {"TXS", 0x35, ModesInherent}, {"WAI", 0x3E, ModesInherent},
    // Relative branches.
    {"BCC", 0x24, ModesBranch}, {"BCS", 0x25, ModesBranch}, {"BEQ", 0x27, ModesBranch},
    {"BGE", 0x2C, ModesBranch}, {"BGT", 0x2E, ModesBranch}, {"BHI", 0x22, ModesBranch},
    {"BLE", 0x2F, ModesBranch}, {"BLS", 0x23, ModesBranch}, {"BLT", 0x2D, ModesBranch},
    {"BMI", 0x2B, ModesBranch}, {"BNE", 0x26, ModesBranch}, {"BPL", 0x2A, ModesBranch},
    {"BRA", 0x20, ModesBranch}, {"BSR", 0x8D, ModesBranch}, {"BVC", 0x28, ModesBranch},
    {"BVS", 0x29, ModesBranch},
    // Indexed and extended.
    {"ASL", 0x48, ModesMemory}, {"ASR", 0x47, ModesMemory}, {"CLR", 0x4F, ModesMemory},
    {"COM", 0x43, ModesMemory}, {"DEC", 0x4A, ModesMemory}, {"INC", 0x4C, ModesMemory},
    {"JMP", 0x4E, ModesMemory}, {"JSR", 0x8D, ModesMemory}, {"LSR", 0x44, ModesMemory},
    {"NEG", 0x40, ModesMemory}, {"ROL", 0x49, ModesMemory}, {"ROR", 0x46, ModesMemory},
    {"TST", 0x4D, ModesMemory},
    // Direct, indexed and extended.
    {"STAA", 0x87, ModesStore}, {"STAB", 0xC7, ModesStore}, {"STS", 0x8F, ModesStore},
    {"STX", 0xCF, ModesStore},
    // 8-bit immediate, direct, indexed and extended.
    {"ADCA", 0x89, ModesByteOperand}, {"ADCB", 0xC9, ModesByteOperand},
    {"ADDA", 0x8B, ModesByteOperand}, {"ADDB", 0xCB, ModesByteOperand},
    {"ANDA", 0x84, ModesByteOperand}, {"ANDB", 0xC4, ModesByteOperand},
    {"BITA", 0x85, ModesByteOperand}, {"BITB", 0xC5, ModesByteOperand},
    {"CMPA", 0x81, ModesByteOperand}, {"CMPB", 0xC1, ModesByteOperand},
    {"EORA", 0x88, ModesByteOperand}, {"EORB", 0xC8, ModesByteOperand},
    {"LDAA", 0x86, ModesByteOperand}, {"LDAB", 0xC6, ModesByteOperand},
    {"ORAA", 0x8A, ModesByteOperand}, {"ORAB", 0xCA, ModesByteOperand},
    {"SBCA", 0x82, ModesByteOperand}, {"SBCB", 0xC2, ModesByteOperand},
    {"SUBA", 0x80, ModesByteOperand}, {"SUBB", 0xC0, ModesByteOperand},
    // 16-bit immediate, direct, indexed and extended.
    {"CPX", 0x8C, ModesWordOperand}, {"LDS", 0x8E, ModesWordOperand},
    {"LDX", 0xCE, ModesWordOperand},
    // Direct only: SWI with an operand byte.
    {"INT", 0x2F, ModesDirectOnly},
};

constexpr MnemonicDef kAliases[] = {
    {"CPA", 0x81, ModesByteOperand}, {"CPB", 0xC1, ModesByteOperand},
    {"LDA", 0x86, ModesByteOperand}, {"LDB", 0xC6, ModesByteOperand},
    {"ORA", 0x8A, ModesByteOperand}, {"ORB", 0xCA, ModesByteOperand}, {"PHA", 0x36, ModesInherent},
    {"PHB", 0x37, ModesInherent}, {"PLA", 0x32, ModesInherent}, {"PLB", 0x33, ModesInherent},
    {"STA", 0x87, ModesStore}, {"STB", 0xC7, ModesStore}, {"XORA", 0x88, ModesByteOperand},
    {"XORB", 0xC8, ModesByteOperand},
};
// The names the classic tools know beside those: lower and higher or same
// for the carry branches, logical shift left for the arithmetic one.
constexpr MnemonicDef kClassicAliases[] = {
    {"BLO", 0x25, ModesBranch},    {"BHS", 0x24, ModesBranch},   {"LSL", 0x48, ModesMemory},
    {"LSLA", 0x48, ModesInherent}, {"LSLB", 0x58, ModesInherent},
};
// clang-format on

static_assert(sizeof(kMnemonics) / sizeof(kMnemonics[0]) == 108);
static_assert(sizeof(kAliases) / sizeof(kAliases[0]) == 14);

}  // namespace mc6800
