#include "asm/assembly_pass.h"

#include <cstring>

#include "asm/classic_fields.h"
#include "asm/directives_impl.h"
#include "asm/emit.h"
#include "asm/encode.h"
#include "asm/expr.h"
#include "asm/forward.h"
#include "asm/include_directive.h"
#include "asm/labels.h"
#include "asm/macros.h"
#include "asm/mode_choices.h"
#include "asm/pass_state.h"
#include "asm/syntax.h"
#include "asm/vocabulary/directive_properties.h"
#include "asm/vocabulary/keywords.h"
#include "asm/vocabulary/opcode_table.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "output/address_outputs.h"
#include "output/code_file.h"
#include "output/end_of_pass.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

PassState pass;

namespace {

// The IF blocks of the file being read; a line is assembled when all of its
// open blocks are.
SourceFrame& Blocks() {
  return *src.CurrentFrame;
}

bool Active() {
  return Blocks().ActiveIfDepth == Blocks().IfDepth;
}

// How the listing shows the line; code bytes are shown only outside a
// SECTION.
void SetLineKind(uint8_t kind) {
  if (!ListingPassRunning()) return;
  bool bytes = kind != KindValue;
  if (!bytes || !(run.RunFlags & InSection)) pass.LineKind = kind;
}

void SetValueKindIfNumber() {
  if (expr.ExprResult.code == ValNumber) SetLineKind(KindValue);
}

bool EndsStatement(int8_t t) {
  return t <= TokComment;
}

template <bool Dialect>
void TakeLabel(PassState& ps, const Syntax& syn) {
  ps.labelLength = tok.CurrentIdentifier.length;
  std::memcpy(ps.labelText, tok.CurrentIdentifier.text, ps.labelLength);
  if constexpr (Dialect) {
    if (tok.CurrentIdentifier.text[0] == syn.localPrefix) LocalizeName();
  }
  ps.PendingLabel = tok.Packed;
  ps.PendingLabelWords = tok.PackedLength;
}

// The label field: the label, and a ':' after it.
template <bool Dialect>
[[gnu::always_inline]] inline void LabelField(PassState& ps, const Syntax& syn, bool active) {
  if (active) TakeLabel<Dialect>(ps, syn);
  NextToken();
  if (tok.TokenCode == TokColon) {
    ps.LocalLabel = false;
    NextToken();
  }
}

// Where a label may stand in any column: whether the current word (an
// identifier) is an operation (a mnemonic, a directive or a macro), which
// makes it the operation even in column 1; "name = ..." is an equate
// whatever the name spells. The word is left classified.
[[gnu::noinline]] bool WordIsOperation() {
  const std::string_view word(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length);
  const PackedName packed = tok.Packed;
  const uint8_t words = tok.PackedLength;
  ClassifyWord();
  if (tok.TokenCode == TokIdentifier && !FindMacro(word)) return false;
  if (!EqualSignFollows()) return true;
  tok.TokenCode = TokIdentifier;
  tok.Packed = packed;
  tok.PackedLength = words;
  return false;
}

// The lines that begin with '*' or '#' where the syntax gives them a
// meaning: "* = expr" sets the origin; "#include", "#if" are directives.
enum class LineStart : uint8_t { NotOurs, Done, Operation };

[[gnu::noinline]] LineStart DialectLineStart(PassState& ps, const Syntax& syn, bool active) {
  if (tok.TokenCode == TokStar && syn.starOrigin) {
    NextToken();
    if (tok.TokenCode != TokEqual && !(tok.TokenCode == TokIdentifier && TokenIsName("EQU")))
      return LineStart::NotOurs;
    if (!active) return LineStart::Done;
    NextToken();
    SetOrigin(ps);
    SetValueKindIfNumber();
    return LineStart::Done;
  }
  if (tok.TokenCode == TokHash && syn.hashDirectives) {
    NextToken();
    if (tok.TokenCode == TokIdentifier) ClassifyWord();
    if (tok.TokenCode != TokDirective) {
      if (active) Report(Msg::BadDotOperation);
      return LineStart::Done;
    }
    return LineStart::Operation;
  }
  return LineStart::NotOurs;
}

// "name = expr" where a name may be defined again, and crasm's "name =
// keyword", which makes the name another spelling of the keyword.
[[gnu::noinline]] void RedefiningEquate(PassState& ps) {
  if (tok.TokenCode == TokIdentifier && ps.PendingLabelWords) {
    const PackedName packed = tok.Packed;
    const uint8_t words = tok.PackedLength;
    ClassifyWord();
    if (tok.TokenCode == TokMnemonic || tok.TokenCode == TokDirective) {
      const KeywordValue value{tok.TokenCode == TokMnemonic ? kw.OpcodeBase : kw.DirectiveNumber,
                               kw.ModeClass};
      const bool mnemonic = tok.TokenCode == TokMnemonic;
      NextToken();
      if (EndsStatement(tok.TokenCode))
        AddKeywordAlias(ps.PendingLabelWords, ps.PendingLabel, mnemonic, value);
      else
        Report(Msg::BadOperand);
      ps.PendingLabelWords = 0;
      return;
    }
    tok.TokenCode = TokIdentifier;
    tok.Packed = packed;
    tok.PackedLength = words;
  }
  RedefineEquate(ps);
}

void DefinePendingLabel(PassState& ps) {
  if (ps.PendingLabelWords) DefineLabel(ps, ps.LineStartLocation);
}

// The directives of macros and REPT blocks, kept out of the line loop.
[[gnu::noinline]] void MacroDirective(PassState& ps, uint8_t directive) {
  switch (directive) {
    case DirMacro:
      DefineMacro(ps);
      break;
    case DirRept:
      RepeatBlock(ps);
      break;
    case DirMexit:
      if (!EndMacroExpansion()) Report(Msg::MexitOutsideMacro);
      break;
    case DirEndm:
      Report(Msg::EndmWithoutMacro);
      break;
    default:
      Report(Msg::EndrWithoutRept);
      break;
  }
}

// An operation word that is no instruction or directive: a macro's call,
// expanded (true); else it is remembered, in case a macro of its name is
// defined later.
[[gnu::noinline]] bool MacroCall(PassState& ps, const Syntax& syn) {
  const std::string_view word(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length);
  if (const MacroDef* macro = FindMacro(word)) {
    DefinePendingLabel(ps);
    ExpandMacro(ps, *macro, syn);
    return true;
  }
  if (!syn.accumulatorField || !TakesAccumulatorField(word)) NoteUnknownOperation();
  return false;
}

// A conditional directive on a line that is skipped: only the block
// structure is followed. Returns false when the rest of the line is not read.
bool SkippedConditional(uint8_t directive, const Syntax& syn) {
  switch (directive) {
    case DirIf:
    case DirIfdef:
    case DirIfndef:
      OpenIfBlock();
      return false;
    case DirElse:
      if (Blocks().IfDepth == 0) Report(Msg::ElseWithoutIf);
      SkippedDirectiveEnd(syn.blankEndsOperand);
      if (Blocks().ActiveIfDepth + 1 == Blocks().IfDepth) ++Blocks().ActiveIfDepth;
      return true;
    case DirEndif:
      if (Blocks().IfDepth == 0) Report(Msg::EndifWithoutIf);
      SkippedDirectiveEnd(syn.blankEndsOperand);
      CloseIfBlock();
      return true;
    default:
      return false;
  }
}

// The directives of the other assemblers' dialects, kept out of the line
// loop. Returns false when the directive has no action (103).
[[gnu::noinline]] bool DialectDirective(PassState& ps, uint8_t directive) {
  switch (directive) {
    case DirOutput:
      SetOutputForm(ps);
      break;
    case DirCode:
    case DirDummy:
      SetDummy(ps, directive == DirDummy);
      break;
    case DirCodeSegment:
    case DirData:
    case DirBss:
      SwitchSegment(ps, directive == DirCodeSegment ? 0 : directive == DirData ? 1 : 2);
      break;
    case DirText:
      EmitText(ps);
      SetLineKind(KindBytes1);
      break;
    case DirAlign:
      AlignLocation(ps);
      SetLineKind(KindBytes1);
      break;
    case DirFail:
      FailDirective(ps);
      break;
    case DirRedefine:
      ps.LocalLabel = false;
      SetLineKind(KindValue);
      RedefiningEquate(ps);
      break;
    case DirWordOrdered:
      EmitDataList(ps, ps.MsFirst ? FormWord : FormWordSwapped, 2);
      SetLineKind(KindBytes2);
      break;
    case DirMsFirst:
    case DirLsFirst:
      ps.MsFirst = directive == DirMsFirst;
      break;
    case DirFill:
      FillBytes(ps);
      SetLineKind(KindBytes1);
      break;
    case DirCheck:
      SumOfRange(ps);
      SetLineKind(KindBytes1);
      break;
    case DirModule:
      NewLocalScope(ps);
      tok.TokenCode = TokComment;
      break;
    case DirOptimize:
    case DirNoOptimize:
      ps.ShortestJumps = directive == DirOptimize && activeSyntax->shortestJumps;
      ps.SettleForms = directive == DirOptimize;
      break;
    case DirEntry:
      StartAddress(ps);
      break;
    default:  // RADIX, CMD, PGM, OBJ, BIN: recognised, not carried out
      Report(Msg::NotAnOperation);
      return false;
  }
  return true;
}

// Acts on a directive of an active line. Returns false when the directive
// has no action (103) and the rest of the line is not read.
bool ActiveDirective(PassState& ps, uint8_t directive, const Syntax& syn) {
  const DirectiveProperties& properties = PropertiesOf(directive);
  if (properties.label == LabelUse::Address) DefinePendingLabel(ps);
  if (syn.blankEndsOperand)
    DirectiveOperandStart(directive);
  else if (properties.operand != OperandForm::Raw)
    NextToken();  // a raw operand (a file name) is read from the line itself
  switch (directive) {
    case DirDefine:
      DefineName(ps);
      break;
    case DirUndef:
      UndefineName(ps);
      break;
    case DirIfdef:
    case DirIfndef:
    case DirIf: {
      OpenIfBlock();
      ++Blocks().ActiveIfDepth;
      bool assemble =
          directive == DirIf ? IfCondition() : (DefinedCondition() == (directive == DirIfdef));
      if (directive == DirIf) SetValueKindIfNumber();
      if (!assemble) --Blocks().ActiveIfDepth;
      break;
    }
    case DirElse:
      if (Blocks().IfDepth == 0) Report(Msg::ElseWithoutIf);
      --Blocks().ActiveIfDepth;
      break;
    case DirEndif:
      if (Blocks().IfDepth == 0) Report(Msg::EndifWithoutIf);
      CloseIfBlock();
      --Blocks().ActiveIfDepth;
      break;
    case DirEqu:
      ps.LocalLabel = false;
      SetLineKind(KindValue);
      DefineEquate(ps);
      break;
    case DirError:
      ErrorDirective(ps);
      break;
    case DirInclude:
      IncludeSource();
      break;
    case DirOrg:
      SetOrigin(ps);
      SetValueKindIfNumber();
      break;
    case DirDb:
    case DirLsb:
    case DirMsb:
      // DB, LSB and MSB are numbered in the order of their item forms.
      EmitDataList(ps, static_cast<ItemForm>(FormByte + (directive - DirDb)), 1);
      SetLineKind(KindBytes1);
      break;
    case DirDw:
    case DirDwp:
      EmitDataList(ps, FormWord, 2);
      SetLineKind(KindBytes2);
      break;
    case DirDwn:
      EmitDataList(ps, FormWordSwapped, 2);
      SetLineKind(KindBytes2);
      break;
    case DirDd:
    case DirDdp:
      EmitDataList(ps, FormLong, 4);
      SetLineKind(KindBytes4);
      break;
    case DirDdn:
      EmitDataList(ps, FormLongSwapped, 4);
      SetLineKind(KindBytes4);
      break;
    case DirDs:
      ReserveStorage(ps);
      break;
    case DirChecksum:
      MarkChecksum(ps);
      SetLineKind(KindBytes1);
      break;
    case DirList:
      SetListing(ps);
      break;
    case DirTrunc:
      SetTruncation(ps);
      break;
    case DirProc:
      OpenProc(ps);
      break;
    case DirEndp:
      CloseProc(ps);
      break;
    case DirSection:
      OpenSection(ps);
      SetValueKindIfNumber();
      break;
    case DirEnds:
      CloseSection(ps);
      break;
    case DirEnd:
      tok.TokenCode = TokEndSeen;
      break;
    case DirFcb:
      EmitDataList(ps, FormByte, 1, true);
      SetLineKind(KindBytes1);
      break;
    case DirFcc:
      EmitCharacters(ps);
      SetLineKind(KindBytes1);
      break;
    case DirName:
      NameProgram(ps);
      break;
    case DirTitle:
    case DirListControl:
      tok.TokenCode = TokComment;  // the rest of the line is comment
      break;
    case DirEndSource:
      EndSource(ps);
      break;
    case DirCpu:
      SelectProcessor(ps);
      break;
    default:
      return DialectDirective(ps, directive);
    case DirMacro:
    case DirRept:
    case DirMexit:
    case DirEndm:
    case DirEndr:
      MacroDirective(ps, directive);
      break;
  }
  return true;
}

// The line loop of the other dialects calls these out of line, so that the
// native loop alone has them inlined.
[[gnu::noinline]] bool DialectActiveDirective(PassState& ps, uint8_t directive, const Syntax& syn) {
  return ActiveDirective(ps, directive, syn);
}
[[gnu::noinline]] void DialectInstruction(PassState& ps) {
  // as02's bss segment reserves; an instruction there would be lost.
  constexpr uint8_t kBss = 2;
  if (ps.Segment == kBss) Report(Msg::CodeInBss);
  EncodeInstruction(ps);
}
[[gnu::noinline]] void DialectStartLine() {
  StartLine();
}

// One statement of the line whose first token is current. Returns false
// when the rest of the line is to be left unread (no statement end check).
// With Dialect, the field rules of the other assemblers' dialects are
// looked at; without, the native and classic line is read as it always was.
template <bool Dialect>
[[gnu::always_inline]] inline bool Statement(PassState& ps, const Syntax& syn) {
  // An empty line (or none: the listing pass starts before its file is
  // open).
  if (EndsStatement(tok.TokenCode)) return true;
  const bool active = Active();
  switch (tok.TokenCode) {
    case TokDot:
      break;
    case TokNoLabel:
      NextToken();
      // A label after blanks, where a label may stand in any column.
      if (Dialect && syn.labelAnyColumn && tok.TokenCode == TokIdentifier && !WordIsOperation())
        LabelField<Dialect>(ps, syn, active);
      break;
    case TokIdentifier:
      if (!Dialect || !syn.labelAnyColumn || !WordIsOperation())
        LabelField<Dialect>(ps, syn, active);
      break;
    default:
      switch (DialectLineStart(ps, syn, active)) {
        case LineStart::Done:
          return true;
        case LineStart::Operation:
          break;
        case LineStart::NotOurs:
          Report(Msg::BadLineStart);
          return false;
      }
  }

  // The operation field.
  if (EndsStatement(tok.TokenCode)) {
    // Where a label may stand in any column, a word alone is an operation
    // that does not exist (a 6801 instruction, a misspelling), not a label.
    if (Dialect && syn.labelAnyColumn && ps.PendingLabelWords) {
      if (active) Report(Msg::NotAnOperation);
      return false;
    }
    DefinePendingLabel(ps);
    return false;
  }
  if (tok.TokenCode == TokEqual) {
    if (!active) return false;
    NextToken();
    ps.LocalLabel = false;
    if (tok.TokenCode == TokEqual) {
      NextToken();
      ps.LocalLabel = true;
    }
    BeginOperandField();  // where the operand ends at a blank, the rest is comment
    SetLineKind(KindValue);
    if (Dialect && syn.redefinableEquates)
      RedefiningEquate(ps);
    else
      DefineEquate(ps);
    return true;
  }
  if (tok.TokenCode == TokDot) {
    NextToken();
    if (tok.TokenCode != TokIdentifier) {
      Report(Msg::BadDotOperation);
    } else {
      ClassifyWord();
      if (tok.TokenCode != TokMnemonic && tok.TokenCode != TokDirective)
        Report(Msg::BadDotOperation);
    }
  } else if (tok.TokenCode == TokIdentifier) {
    ClassifyWord();
  } else if (tok.TokenCode != TokMnemonic && tok.TokenCode != TokDirective) {
    if (DialectLineStart(ps, syn, active) == LineStart::Done) return true;
    if (active) Report(Msg::NotAnOperation);
    return false;
  }

  if (tok.TokenCode != TokMnemonic) {
    if (tok.TokenCode == TokDirective) {
      uint8_t directive = kw.DirectiveNumber;
      if (!active) return SkippedConditional(directive, syn);
      if constexpr (Dialect) return DialectActiveDirective(ps, directive, syn);
      return ActiveDirective(ps, directive, syn);
    }
    // An unknown word: a macro's name; else, where the accumulator may be a
    // field of its own, a name such as CMP is a mnemonic with that field.
    if (active && tok.TokenCode == TokIdentifier && MacroCall(ps, syn)) return true;
    if (!(syn.accumulatorField && active && tok.TokenCode == TokIdentifier)) {
      if (active) Report(Msg::NotAnOperation);
      return false;
    }
  }
  if (!active) return false;
  if (syn.blankEndsOperand) {
    // The accumulator field, and the operand up to a blank.
    if (!ClassicInstructionFields()) {
      Report(Msg::NotAnOperation);
      return false;
    }
    DefinePendingLabel(ps);
  } else {
    DefinePendingLabel(ps);
    NextToken();
  }
  uint32_t before = run.CodeByteCount;
  if constexpr (Dialect)
    DialectInstruction(ps);
  else
    EncodeInstruction(ps);
  // The form taken (a syntax may take a branch for a jump, or the other way).
  const bool relative = kw.ModeClass == ModeRelative;
  if (ListingPassRunning() && !(run.RunFlags & InSection)) {
    uint32_t length = run.CodeByteCount - before;
    ps.LineKind = relative ? KindBranch : length == 3 ? KindLongInstruction : KindShortInstruction;
  }
  return true;
}

}  // namespace

void ResetAssemblyModule() {
  BuildKeywordTables();
  BuildSyntaxVocabularies();
  UseSyntax(kSyntaxes[0]);
  ResetModeChoices(false);
  ResetExpressionModule();
  pass = PassState{};
  SetPendingListHooks({ReleasePendingList, ReportPendingPlaces});
}

void StartOfPass() {
  PassState& ps = pass;
  ps = PassState{};
  ps.ShortestJumps = activeSyntax->shortestJumps;
  ResetMacros();
  run.CodeByteCount = 0;
  if (run.RunFlags & FormPgm) {
    ps.Location.AddressKind = AddressRelocatable;
  } else if (activeSyntax->originZero) {
    // The code starts at 0; without a code form it is a .bin file, unless a
    // first ORG comes before any code and chooses the form by its address.
    ps.Location.Address = 0;
    ps.Location.AddressKind = AddressAbsolute;
    if (!(run.RunFlags & (FormCmd | FormBin))) {
      ps.FormImplied = true;
      run.RunFlags |= FormBin;
    }
  } else if (run.RunFlags & (FormCmd | FormBin)) {
    ps.Location.Address = 0x0100;
    ps.Location.AddressKind = AddressAbsolute;
  }
}

namespace {

template <bool Dialect>
void Lines(PassState& ps, const Syntax& syn, void (*lineDone)()) {
  const bool listingPass = ListingPassRunning();
  while (tok.TokenCode != TokEndOfInput) {
    if (listingPass) ps.LineKind = KindNone;
    ps.LocalLabel = symbols.ScopeChain != nullptr;
    ps.PendingLabelWords = 0;
    ps.labelLength = 0;
    ps.LineStartLocation = ps.Location;
    bool checkEnd = Statement<Dialect>(ps, syn);
    // TASM's '\' ends a statement: the next one follows on the same line,
    // as if it began after blanks.
    if (Dialect && syn.backslashSeparates && tok.TokenCode == TokBackslash) {
      const LocationState first = ps.LineStartLocation;
      while (tok.TokenCode == TokBackslash) {
        ReleaseLineStrings();
        tok.TokenCode = TokNoLabel;
        ps.PendingLabelWords = 0;
        ps.labelLength = 0;
        ps.LineStartLocation = ps.Location;
        checkEnd = Statement<Dialect>(ps, syn);
      }
      ps.LineStartLocation = first;  // the line is listed at its first statement
    }
    if (checkEnd && tok.TokenCode > TokComment) Report(Msg::ExtraText);
    ReleaseLineStrings();
    FinishLine();
    if (lineDone) lineDone();
    if constexpr (Dialect)
      DialectStartLine();
    else
      StartLine();
  }
}

}  // namespace

void AssemblyPassLines(void (*lineDone)()) {
  PassState& ps = pass;
  ps.LineDone = lineDone;
  const Syntax& syn = *activeSyntax;
  if (syn.labelAnyColumn || syn.redefinableEquates || syn.localPrefix || syn.backslashSeparates)
    Lines<true>(ps, syn, lineDone);
  else
    Lines<false>(ps, syn, lineDone);
}

namespace {

// The line hook of the assembly pass when a range is given: the code of the
// line just finished must lie in the range (a DS area is no code).
void CheckLineAgainstRange() {
  PassState& ps = pass;
  const uint32_t count = run.CodeByteCount - ps.RangeLineStart;
  if (count != 0 && !ps.LineIsGap)
    CheckRangeOfLine(FinishedLinePlace(), ps.LineStartLocation.Address, count);
  ps.RangeLineStart = run.CodeByteCount;
  ps.LineIsGap = false;
}

}  // namespace

void AssembleSource() {
  ResetCodeFile();
  StartOfPass();
  ResetRegions(AddressOutputsWanted() || activeSyntax->keepsRegions);
  BeginRegion(pass.Location.Address);
  AssemblyPassLines(addressOutputs.range.given ? CheckLineAgainstRange : nullptr);
}

void EndAssemblyPass() {
  EndDialectParts(pass);
  ReportUnplacedCode(pass);
  // A source that placed no code anywhere (equates, sections) needs no
  // origin: its code file is an empty .bin.
  if (!(run.RunFlags & AnyForm)) run.RunFlags |= FormBin;
  EndOfPass(pass.ChecksumPosition);
}

void AssemblyPass() {
  AssembleSource();
  EndAssemblyPass();
}

}  // namespace mc6800
