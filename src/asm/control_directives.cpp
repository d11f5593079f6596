// ORG, EQU / = / ==, SECTION, ENDS, PROC, ENDP, ERROR, DEFINE, LIST, TRUNC.
#include <cstring>

#include "asm/directives_impl.h"
#include "asm/emit.h"
#include "asm/expr.h"
#include "asm/forward.h"
#include "asm/labels.h"
#include "asm/syntax.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "output/address_outputs.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

// An undefined operand returns in silence and any other value that is no number is reported; both
// leave the location and the code regions untouched.
void SetOrigin(PassState& ps) {
  EvaluateExpression(false);
  const ExprValue& v = expr.ExprResult;
  if (v.code == ValUndefined) return;
  if (v.code != ValNumber) {
    // The location stays as it was.
    Report(Msg::OriginUnknown);
    return;
  }
  // 65536, one past the last address, passes this check, and the cast below wraps it to 0.
  if (v.number < 0 || v.number > 65536) Report(Msg::BadOrigin);
  ps.Location.AddressKind = AddressAbsolute;
  ps.Location.Address = static_cast<uint16_t>(v.number);
  BeginRegion(ps.Location.Address);
  // While no code byte has been counted and no SECTION is open, an implied form is withdrawn, so
  // that the test below can choose again from this address.
  if (ps.FormImplied && run.CodeByteCount == 0 && !(run.RunFlags & InSection)) {
    run.RunFlags &= ~FormBin;
    ps.FormImplied = false;
  }
  // With no form set and no SECTION open, the origin decides: ORG 256 selects FormCmd, any other
  // address FormBin.
  if (!(run.RunFlags & AnyFormOrSection)) run.RunFlags |= v.number == 0x0100 ? FormCmd : FormBin;
}

// The operand is evaluated before the label is checked, so it has been read even when the label is
// missing.
void DefineEquate(PassState& ps) {
  EvaluateExpression(false);
  if (ps.PendingLabelWords == 0) {
    Report(Msg::EquateWithoutLabel);
    return;
  }
  ExprValue& v = expr.ExprResult;
  if (v.code == ValUndefined) {
    // The name is still defined, with the location at which the line starts.
    DefineLabel(ps, ps.LineStartLocation);
    return;
  }
  const Syntax& syntax = *activeSyntax;
  // A LocationState carries no symbol flags, so this short way serves only syntaxes that ask for
  // neither flag; otherwise the same range is handled further down through a SymbolValue.
  if (v.code == ValNumber && v.number >= 0 && v.number <= 65535 && !syntax.marksEquates &&
      !syntax.stickyForward) {
    DefineLabel(ps, LocationState{static_cast<uint16_t>(v.number), AddressAbsolute});
    return;
  }
  SymbolValue value;
  // Where the syntax asks: that the name is an equate, and that it was
  // defined from a name used before its definition (a value still waiting
  // always is).
  if (syntax.marksEquates) value.flags |= FlagEquate;
  if (syntax.stickyForward && (ExpressionUsedEarly(syntax.directHigh) || v.code == ValUnresolved))
    value.flags |= FlagUsedEarly;
  if (v.code == ValNumber && v.number >= 0 && v.number <= 65535) {
    value.kind = KindWord;
    value.word = static_cast<uint16_t>(v.number);
    DefineSymbol(ps, value, ps.LocalLabel);
    return;
  }
  RefSite* site = nullptr;
  if (v.code == ValUnresolved) {
    // The value is not known yet, so its reference site goes to DefineSymbol along with the name.
    value.kind = KindDeferred;
    site = v.site;
  } else if (v.number >= -65536 && v.number <= -1) {
    // The kind keeps the sign and the word the low 16 bits: -2 is stored as 0xFFFE, -65536 as 0.
    value.kind = KindNegWord;
    value.word = static_cast<uint16_t>(v.number & 0xFFFF);
  } else {
    value.kind = KindLong;
    value.longValue = v.number;
  }
  DefineSymbol(ps, value, ps.LocalLabel, site);
}

void OpenSection(PassState& ps) {
  if (run.RunFlags & InSection) {
    // A nested SECTION is reported but still counted, so each ENDS finds its partner; only the
    // outermost one saves the location.
    Report(Msg::SectionOpen);
  } else {
    ps.SavedLocation = ps.Location;
    ps.SectionDepth = 0;
    src.CurrentFrame->SectionOpened = true;
  }
  // While this flag is set, EmitByte and its relatives move the address but write and count no
  // code bytes.
  run.RunFlags |= InSection;
  ++ps.SectionDepth;
  EvaluateExpression(false);
  const ExprValue& v = expr.ExprResult;
  // A section whose address is in error starts at 0, so that what it holds
  // still has addresses.
  int32_t address = 0;
  if (v.code == ValNumber)
    address = v.number;
  else if (v.code != ValUndefined)
    Report(Msg::SectionUnknown);
  if (address < 0 || address > 65536) Report(Msg::BadSectionAddress);
  ps.Location.AddressKind = AddressAbsolute;
  ps.Location.Address = static_cast<uint16_t>(address);
}

void CloseSection(PassState& ps) {
  if (!(run.RunFlags & InSection)) {
    Report(Msg::BadEnds);
    return;
  }
  // After two SECTIONs the depth is 2: the first ENDS lowers it to 1 and returns here, the second
  // restores the location.
  if (--ps.SectionDepth > 0) return;
  ps.Location = ps.SavedLocation;
  run.RunFlags &= ~InSection;
  // A SECTION ends in the file it began in.
  if (!src.CurrentFrame->SectionOpened) Report(Msg::BadEnds);
  src.CurrentFrame->SectionOpened = false;
}

void OpenProc(PassState& ps) {
  OpenProcBlock();
  auto* scope = new Scope;
  scope->Outer = symbols.ScopeChain;
  scope->Name.assign(ps.labelText, ps.labelLength);
  if (ps.PendingLabelWords) {
    try {
      // The label is defined while ScopeChain is still the enclosing scope; the new scope is
      // linked in only afterwards.
      DefineLabel(ps, ps.LineStartLocation);
    } catch (...) {
      // The scope is not in the chain yet, so nothing else would free it if DefineLabel throws.
      delete scope;
      throw;
    }
  }
  symbols.ScopeChain = scope;
}

void CloseProc(PassState& ps) {
  if (src.CurrentFrame->ProcDepth == 0) Report(Msg::EndpWithoutProc);
  // A label before ENDP takes precedence over a name after it; with neither, the innermost
  // procedure is closed without a name check.
  std::string name(ps.labelText, ps.labelLength);
  if (ps.PendingLabelWords && !ps.LocalLabel) Report(Msg::EndpWithColon);
  Scope* scope = symbols.ScopeChain;
  if (name.empty() && tok.TokenCode == TokIdentifier) {
    name.assign(tok.CurrentIdentifier.text, tok.CurrentIdentifier.length);
    // Where a blank ends the operand, a comment needs no mark: a word that
    // is not the procedure's name begins one.
    if (activeSyntax->blankEndsOperand && name != scope->Name) {
      name.clear();
      tok.TokenCode = TokComment;
    } else {
      NextToken();
    }
  }
  if (!name.empty() && name != scope->Name) Report(Msg::EndpNameDiffers);
  // CloseTable works on the scope's own table, so the scope is unlinked and deleted only after
  // this call.
  CloseTable(scope->table, scope->Outer, false);
  symbols.ScopeChain = scope->Outer;
  delete scope;
  CloseProcBlock();
}

// A nonzero number is reported at once and zero passes in silence.
void ErrorDirective(PassState&) {
  EvaluateExpression(false);
  ExprValue& v = expr.ExprResult;
  if (v.code == ValNumber && v.number != 0) {
    Report(Msg::ErrorDirective, Subject::Value(v.number));
  } else if (v.code == ValUnresolved) {
    // The test is put off until the value is known: the site asks for a zero check and, with
    // FixNoWrite, for no patch to the code, since no byte was emitted for it.
    v.site->SiteTarget = run.CodeByteCount;
    v.site->PatchCode = FixZeroCheck | FixNoWrite;
  }
}

void NameProgram(PassState&) {
  SkipToName();
  std::string name = ReadFileName();
  // The S0 record holds the name; the first NAM gives it.
  if (!addressOutputs.nameGiven && !name.empty()) {
    addressOutputs.nameGiven = true;
    addressOutputs.name = name.substr(0, kMaxProgramName);
  }
  tok.TokenCode = TokComment;
}

void StartAddress(PassState&) {
  // Token codes up to TokComment count as no operand, which leaves the entry address as it was.
  if (tok.TokenCode <= TokComment) return;
  EvaluateExpression(false);
  const ExprValue& v = expr.ExprResult;
  // The listing pass leaves the stored entry alone. Unlike the program name, a later address
  // replaces an earlier one, and only its low 16 bits are kept.
  if (v.code == ValNumber && !ListingPassRunning()) {
    addressOutputs.sourceEntryGiven = true;
    addressOutputs.sourceEntry = static_cast<uint16_t>(v.number);
  }
}

void EndSource(PassState& ps) {
  // This reads the operand first, so any token left after it is extra text.
  StartAddress(ps);
  if (tok.TokenCode > TokComment) Report(Msg::ExtraText);
  EndAllInputAfterLine(ps.LineDone);
}

void DefineName(PassState&) {
  if (tok.TokenCode != TokIdentifier) {
    Report(Msg::DefineWithoutName);
    return;
  }
  SymbolValue define;
  define.kind = KindDefine;
  // The name is taken straight from the current token, so it must be inserted before NextToken
  // moves on.
  InsertSymbol(tok.PackedLength, tok.Packed, define, symbols.DefineTable);
  NextToken();
}

void UndefineName(PassState&) {
  if (tok.TokenCode != TokIdentifier) {
    Report(Msg::UndefineWithoutName);
    return;
  }
  // A name that is not defined stays so.
  RemoveDefine(tok.PackedLength, tok.Packed, symbols.DefineTable);
  NextToken();
}

// TRUE and FALSE are accepted but change nothing; the line is marked as a list directive whatever
// its operand, and even a bad operand is consumed.
void SetListing(PassState&) {
  run.ListFlags |= ListDirectiveLine;
  if (TokenIsName("ON"))
    run.ListFlags |= ListingOn;
  else if (TokenIsName("OFF"))
    run.ListFlags &= ~ListingOn;
  else if (!TokenIsName("TRUE") && !TokenIsName("FALSE"))
    Report(Msg::BadListOperand);
  NextToken();
}

// The flag has the opposite sense to the operand: ON clears NoTruncation and OFF sets it.
void SetTruncation(PassState&) {
  if (TokenIsName("ON"))
    run.ListFlags &= ~NoTruncation;
  else if (TokenIsName("OFF"))
    run.ListFlags |= NoTruncation;
  else
    Report(Msg::BadTruncOperand);
  NextToken();
}

}  // namespace mc6800

namespace mc6800 {

void SelectProcessor(PassState&) {
  SkipToName();
  // The place is noted before the name is read, so that an error points at the name and not behind
  // it.
  const Place at = CurrentPlace();
  const std::string name = ReadFileName();
  // The MC6802 and MC6808 run the MC6800's instructions unchanged.
  if (name != "6800" && name != "6802" && name != "6808")
    ReportAt(at, Msg::UnsupportedProcessor, Subject::Name(name.empty() ? "no name" : name));
  tok.TokenCode = TokComment;
}

}  // namespace mc6800
