#include "asm/encode.h"

#include "asm/emit.h"
#include "asm/expr.h"
#include "asm/forward.h"
#include "asm/labels.h"
#include "asm/mode_choices.h"
#include "asm/syntax.h"
#include "asm/value_checks.h"
#include "asm/vocabulary/keywords.h"
#include "asm/vocabulary/opcode_table.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "source/source_report.h"
#include "source/token.h"

namespace mc6800 {

namespace {

bool InSectionNow() {
  return run.RunFlags & InSection;
}

}  // namespace

void EmitRelative(PassState& ps, const LocationState& location) {
  ExprValue& v = expr.ExprResult;
  if (v.code == ValUndefined) return;
  if (v.code == ValUnresolved) {
    RefSite* site = v.site;
    if (location.AddressKind != AddressAbsolute) {
      // As for a known target: the offset has no place to count from.
      Report(Msg::BranchNotAbsolute);
      site->dead = true;
      return;
    }
    site->SiteTarget = run.CodeByteCount;
    if (InSectionNow()) {
      site->PatchCode = FixBranch | FixNoWrite;
      ++ps.Location.Address;
    } else {
      site->PatchCode = FixBranch;
      EmitByte(0);
    }
    ExprNode* address =
        nodePool.New(uint8_t{NodeConstWord}, int32_t{location.Address}, nullptr, nullptr, 0u);
    site->SiteTree = nodePool.New(uint8_t{OpSub}, 0, site->SiteTree, address, 0u);
    return;
  }
  if (location.AddressKind != AddressAbsolute) {
    Report(Msg::BranchNotAbsolute);
    return;
  }
  uint16_t d = static_cast<uint16_t>(v.number - location.Address);
  if (d >= 128 && d < 0xFF80) ReportAt(MarkedPlace(), Msg::BranchRange);
  EmitByte(static_cast<uint8_t>(d));
}

namespace {

// An operand that waits for a name: `count` items of `size` bytes whose
// place the reference keeps (or, in a SECTION, only their addresses).
[[gnu::always_inline]] inline void WaitForValue(PassState& ps, uint8_t kind, uint8_t check,
                                                int size, int32_t count) {
  RefSite* site = expr.ExprResult.site;
  site->SiteTarget = run.CodeByteCount;
  site->count = static_cast<uint32_t>(count);
  const uint32_t bytes = static_cast<uint32_t>(size) * static_cast<uint32_t>(count);
  if (InSectionNow()) {
    site->PatchCode = static_cast<uint8_t>(kind | FixNoWrite | check);
    ps.Location.Address = static_cast<uint16_t>(ps.Location.Address + bytes);
    return;
  }
  site->PatchCode = static_cast<uint8_t>(kind | check);
  if (bytes == 2) {
    EmitWord(0);
    return;
  }
  for (uint32_t i = 0; i < bytes; ++i) EmitByte(0);
}

}  // namespace

void EmitByteOperand(PassState& ps, uint8_t check, int32_t count) {
  ExprValue& v = expr.ExprResult;
  if (count <= 0 || v.code == ValUndefined) return;
  if (v.code == ValUnresolved) {
    WaitForValue(ps, count == 1 ? FixByte : FixBytes, check, 1, count);
    return;
  }
  int32_t value = v.number;
  // The listing pass does not repeat the checks made when the code was
  // emitted.
  if (check && !ListingPassRunning() && !CheckedValueFits(check, value))
    ReportAt(MarkedPlace(), CheckMessage(check, value));
  while (count-- > 0) EmitByte(static_cast<uint8_t>(value));
}

void EmitWordOperand(PassState& ps, uint8_t check, int32_t count, bool swapped) {
  ExprValue& v = expr.ExprResult;
  if (count <= 0 || v.code == ValUndefined) return;
  if (v.code == ValUnresolved) {
    const uint8_t kind = swapped ? FixWordsSwapped : count == 1 ? FixWord : FixWords;
    WaitForValue(ps, kind, check, 2, count);
    return;
  }
  int32_t value = v.number;
  if (check && !ListingPassRunning() && !CheckedValueFits(check, value))
    ReportAt(MarkedPlace(), CheckMessage(check, value));
  while (count-- > 0) EmitWord(static_cast<uint16_t>(value));
}

void EmitLongOperand(PassState& ps, int32_t count, bool swapped) {
  ExprValue& v = expr.ExprResult;
  if (count <= 0 || v.code == ValUndefined) return;
  if (v.code == ValUnresolved) {
    WaitForValue(ps, swapped ? FixLongsSwapped : FixLongs, 0, 4, count);
    return;
  }
  while (count-- > 0) EmitLong(static_cast<uint32_t>(v.number));
}

namespace {

// The forms that few lines take are kept out of line, so that the encoder
// stays small enough to be inlined into the line loop.

// A form forced with '<' or '>'.
[[gnu::noinline]] void EmitForcedForm(PassState& ps, uint8_t base, uint8_t forced) {
  if (forced == ModeDirect) {
    EmitByte(static_cast<uint8_t>(base + kDirectOffset));
    EmitByteOperand(ps, CheckDirectPage, 1);
  } else {
    EmitByte(static_cast<uint8_t>(base + kExtendedOffset));
    EmitWordOperand(ps, Msg::WordRange, 1);
  }
}

// A forward reference where either form would do, in settling passes: the
// passes choose.
[[gnu::noinline]] void EmitSettledForm(PassState& ps, uint8_t base) {
  uint32_t choice = 0;
  RefSite* site = expr.ExprResult.site;
  if (ChooseForwardForm(choice)) {
    EmitByte(static_cast<uint8_t>(base + kDirectOffset));
    EmitByteOperand(ps, CheckChosenDirect, 1);
  } else {
    EmitByte(static_cast<uint8_t>(base + kExtendedOffset));
    EmitWordOperand(ps, Msg::WordRange, 1);
  }
  site->Choice = choice;
}

constexpr uint8_t kBraOpcode = 0x20;
constexpr uint8_t kBsrOpcode = 0x8D;
constexpr uint8_t kJmpBase = 0x4E;
constexpr uint8_t kJmpExtended = kJmpBase + kExtendedOffset;
constexpr uint8_t kJsrExtended = kJsrBase + kExtendedOffset;

bool IsBranchOrJump(uint8_t base, uint8_t modeClass) {
  if (modeClass == ModesBranch) return base == kBraOpcode || base == kBsrOpcode;
  return modeClass == ModesMemory && (base == kJmpBase || base == kJsrBase);
}

// The classes the line is listed by, as the form it took.
void ListAs(uint8_t base, uint8_t modeClass) {
  kw.OpcodeBase = base;
  kw.ModeClass = modeClass;
}

// Where the syntax takes the shortest of a branch and a jump to the same
// place (BRA or JMP, BSR or JSR): the branch when its target is in reach,
// else the jump. False, having read nothing, for an operand that is no
// plain address (immediate, indexed, forced), which is encoded as written.
[[gnu::noinline]] bool EncodeShortestJump(PassState& ps, uint8_t base, uint8_t modeClass) {
  const bool call = modeClass == ModesBranch ? base == kBsrOpcode : base == kJsrBase;
  if (modeClass == ModesMemory &&
      (tok.TokenCode == TokHash || tok.TokenCode == TokComma || tok.TokenCode == TokLess ||
       tok.TokenCode == TokGreater || (activeSyntax->bareIndex && TokenIsName("X"))))
    return false;
  const uint8_t branch = call ? kBsrOpcode : kBraOpcode;
  const uint8_t jump = call ? kJsrExtended : kJmpExtended;
  EvaluateExpression(false);
  if (modeClass == ModesMemory && tok.TokenCode == TokComma) {
    // n,X: the indexed form as written.
    NextToken();
    if (!TokenIsName("X")) {
      Report(Msg::ExtraText);
      return true;
    }
    NextToken();
    EmitByte(static_cast<uint8_t>(base + kIndexedOffset));
    EmitByteOperand(ps, activeSyntax->indexRangeError ? CheckIndexStrict : CheckIndexOffset, 1);
    return true;
  }
  const ExprValue& v = expr.ExprResult;
  if (v.code == ValUndefined) return true;
  LocationState after = ps.LineStartLocation;
  after.Address = static_cast<uint16_t>(after.Address + 2);
  bool short_ = false;
  uint32_t choice = 0;
  if (v.code == ValNumber) {
    const int32_t offset = static_cast<int16_t>(static_cast<uint16_t>(v.number - after.Address));
    short_ = after.AddressKind == AddressAbsolute && offset >= -128 && offset <= 127;
  } else {
    short_ = ChooseBranchForm(choice);
  }
  if (short_) {
    ListAs(branch, ModesBranch);
    EmitByte(branch);
    RefSite* site = v.code == ValUnresolved ? v.site : nullptr;
    EmitRelative(ps, after);
    if (site) site->Choice = choice;
  } else {
    ListAs(static_cast<uint8_t>(jump - kExtendedOffset), ModesMemory);
    EmitByte(jump);
    EmitWordOperand(ps, Msg::WordRange, 1);
  }
  return true;
}

}  // namespace

void EncodeInstruction(PassState& ps) {
  const uint8_t base = kw.OpcodeBase;
  const uint8_t modeClass = kw.ModeClass;
  if (ps.Location.AddressKind != AddressAbsolute) [[unlikely]]
    NoteUnplacedCode(ps);
  if (ps.ShortestJumps && IsBranchOrJump(base, modeClass) &&
      EncodeShortestJump(ps, base, modeClass))
    return;
  if (modeClass == ModesInherent) {
    EmitByte(base);
    return;
  }
  if (modeClass == ModeRelative) {
    EmitByte(base);
    EvaluateExpression(false);
    ps.LineStartLocation.Address += 2;
    if (expr.ExprResult.code == ValNumber || expr.ExprResult.code == ValUnresolved)
      EmitRelative(ps, ps.LineStartLocation);
    ps.LineStartLocation.Address -= 2;
    return;
  }
  // The mode holds the class bits the operand asked for and the class has:
  // 0 when none (an error then leaves the direct or extended form). A '<'
  // before a memory operand forces the direct form, a '>' the extended one.
  uint8_t mode = 0;
  uint8_t forced = 0;
  bool bracket = false;
  const Syntax& syntax = *activeSyntax;
  bool emptyOffset = false;
  if (tok.TokenCode == TokComma && syntax.emptyIndexOffset) {
    // ",X": the offset left out is 0.
    NextToken();
    if (!TokenIsName("X")) {
      Report(Msg::BadOperand);
      return;
    }
    emptyOffset = true;
  }
  if (tok.TokenCode == TokHash) {
    mode = modeClass & (ModeImmediate8 | ModeImmediate16);
    if (mode == 0) Report(Msg::NoImmediate);
    NextToken();
  } else if ((syntax.bareIndex || emptyOffset) && TokenIsName("X")) {
    mode = modeClass & ModeIndexed;
    if (mode == 0) Report(Msg::NoIndexed);
    NextToken();
    if (tok.TokenCode == TokEndOfLine || tok.TokenCode == TokEndOfInput ||
        tok.TokenCode == TokComment) {
      EmitByte(static_cast<uint8_t>(base + kIndexedOffset));
      EmitByte(0);
      return;
    }
    if (tok.TokenCode == TokComma || tok.TokenCode == TokLeftBracket || tok.TokenCode == TokPlus) {
      bracket = tok.TokenCode == TokLeftBracket;
      NextToken();
    } else {
      Report(Msg::BadAfterX);
    }
  } else if (tok.TokenCode == TokLess || tok.TokenCode == TokGreater) {
    forced = tok.TokenCode == TokLess ? ModeDirect : ModeExtended;
    NextToken();
  }
  EvaluateExpression(false);
  if (tok.TokenCode == TokComma) {
    if (mode != 0) {
      Report(Msg::DoubleIndex);
    } else {
      NextToken();
      if (!TokenIsName("X")) {
        Report(Msg::ExtraText);
      } else {
        mode = modeClass & ModeIndexed;
        if (mode == 0) Report(Msg::NoIndexed);
        NextToken();
      }
    }
  } else if (mode == ModeIndexed && bracket) {
    if (tok.TokenCode == TokRightBracket)
      NextToken();
    else
      Report(Msg::MissingBracket);
  }
  if (forced && (mode == ModeIndexed || !(modeClass & forced))) {
    Report(forced == ModeDirect ? Msg::DirectNotAllowed : Msg::ExtendedNotAllowed);
    forced = 0;
  }
  const ExprValue& v = expr.ExprResult;
  if (v.code == ValUndefined) return;
  bool isShort = v.code == ValNumber && v.number >= syntax.directLow && v.number <= expr.directHigh;
  if (syntax.addressLow16 && v.code == ValNumber && !isShort && mode == 0 && !forced) [[unlikely]] {
    // An address beyond 16 bits is its low 16 bits (said with warning 2).
    isShort = (v.number & 0xFFFF) <= expr.directHigh;
    if (isShort && (modeClass & ModeDirect) && !CheckedValueFits(CheckWord, v.number))
      ReportAt(MarkedPlace(), Msg::WordRange);
  }
  if (mode == ModeImmediate8) {
    EmitByte(base);
    EmitByteOperand(ps, CheckByte, 1);
  } else if (mode == ModeImmediate16) {
    EmitByte(base);
    EmitWordOperand(ps, Msg::WordRange, 1);
  } else if (mode == ModeIndexed) {
    EmitByte(static_cast<uint8_t>(base + kIndexedOffset));
    EmitByteOperand(ps, syntax.indexRangeError ? CheckIndexStrict : CheckIndexOffset, 1);
  } else if (forced) {
    EmitForcedForm(ps, base, forced);
  } else if ((modeClass & ModeDirect) && !(modeClass & ModeExtended)) {
    EmitByte(static_cast<uint8_t>(base + kDirectOffset));
    EmitByteOperand(ps, Msg::ByteRange, 1);
  } else if (isShort && (modeClass & ModeDirect)) {
    EmitByte(static_cast<uint8_t>(base + kDirectOffset));
    EmitByte(static_cast<uint8_t>(v.number));
  } else if (v.code == ValUnresolved && (modeClass & ModeDirect) && modeChoices.settling &&
             ps.SettleForms) {
    EmitSettledForm(ps, base);
  } else {
    if (isShort && base == kJsrBase && syntax.directJsrWarning)
      ReportAt(MarkedPlace(), Msg::JsrExtended);
    EmitByte(static_cast<uint8_t>(base + kExtendedOffset));
    EmitWordOperand(ps, Msg::WordRange, 1);
  }
}

}  // namespace mc6800
