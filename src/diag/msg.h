// Diagnostic numbers. Below 0 internal, 0..99 warning, 100..200 error,
// 201 and above fatal. The texts live in the message file (messages.txt).
#pragma once

#include <cstdint>

namespace mc6800::Msg {

// The first number of each severity above warnings.
constexpr int16_t kFirstError = 100;
// ReportAt tests with >=, so 200 would still be an error that lets the run go on, while 201 writes
// its line, then "*** Fatal error", and stops the run with exit code 7.
constexpr int16_t kFirstFatal = 201;

// Warnings
constexpr int16_t ByteRange = 1;
// Numbers from 0 to 99 raise run.WarningCount in ReportAt and let the run go on. Moving a constant
// to 100 or above changes its counter and its label as well as its number.
constexpr int16_t WordRange = 2;
constexpr int16_t JsrExtended = 3;
constexpr int16_t IfTakenZero = 4;
constexpr int16_t WideOperand = 5;
constexpr int16_t EmptyString = 10;
// Gaps such as 11 to 19 are allowed: MessageTexts finds a text by its number in a map and not by
// its position, so an unused number needs no entry.
constexpr int16_t RegionOverlap = 20;
constexpr int16_t NegativeOffset = 21;

// Errors
constexpr int16_t ErrorDirective = 100;
// After a report in this range ReportAt normally returns, so the caller must be able to go on with
// the source after an error. Only the report that reaches kMostExpansionReports ends the run from
// here.
constexpr int16_t BadCharacter = 101;
constexpr int16_t BadLineStart = 102;
constexpr int16_t NotAnOperation = 103;
constexpr int16_t ExtraText = 104;
constexpr int16_t BadNumber = 105;
constexpr int16_t NoImmediate = 106;
constexpr int16_t NoIndexed = 107;
constexpr int16_t BadAfterX = 108;
constexpr int16_t BadOperand = 109;
constexpr int16_t MissingParen = 110;
constexpr int16_t BadAfterExpression = 111;
constexpr int16_t DoubleIndex = 112;
constexpr int16_t MissingBracket = 113;
constexpr int16_t BadListOperand = 114;
constexpr int16_t RealTooBig = 115;
constexpr int16_t StringTooLong = 116;
constexpr int16_t UnclosedString = 117;
constexpr int16_t Redefined = 119;
constexpr int16_t BranchRange = 120;
constexpr int16_t BadReserve = 121;
constexpr int16_t StringNotAllowed = 123;
constexpr int16_t BranchNotAbsolute = 124;
constexpr int16_t BadSectionAddress = 125;
constexpr int16_t BadDotOperation = 126;
constexpr int16_t DefineWithoutName = 127;
constexpr int16_t BadTruncOperand = 128;
constexpr int16_t SectionOpen = 130;
constexpr int16_t SectionUnclosed = 131;
constexpr int16_t BadEnds = 132;
constexpr int16_t BadOrigin = 134;
constexpr int16_t UndefinedName = 136;
constexpr int16_t UnresolvedEquate = 137;
constexpr int16_t DivisionByZero = 138;
constexpr int16_t BadChecksum = 139;
constexpr int16_t DoubleRepeat = 140;
constexpr int16_t BadRepeat = 141;
constexpr int16_t DataPastEnd = 142;
constexpr int16_t EquateWithoutLabel = 143;
constexpr int16_t OutsideRange = 144;
constexpr int16_t EntryUndefined = 145;
constexpr int16_t DirectPageRange = 146;
constexpr int16_t DirectNotAllowed = 147;
constexpr int16_t ExtendedNotAllowed = 148;
// Its number makes this an ordinary error, so the run goes on after the report, whereas
// CreateFailed (252) and CodeWriteFailed (253) end the run as soon as they are reported.
constexpr int16_t DependencyWriteFailed = 149;
constexpr int16_t MacroDefinedLate = 150;
constexpr int16_t MacroNameReserved = 151;
constexpr int16_t MacroRedefined = 152;
constexpr int16_t MacroArgumentZero = 153;
constexpr int16_t MexitOutsideMacro = 154;
constexpr int16_t EndmWithoutMacro = 155;
constexpr int16_t EndrWithoutRept = 156;
constexpr int16_t MacroWithoutName = 157;
constexpr int16_t MacroArgumentTooLong = 158;
constexpr int16_t UnsupportedProcessor = 159;
constexpr int16_t BadOutputForm = 160;
constexpr int16_t BadAlign = 161;
constexpr int16_t FailDirective = 162;
constexpr int16_t RedefinedNeedsValue = 163;
constexpr int16_t CheckUnknown = 164;
constexpr int16_t UnknownFunction = 165;
constexpr int16_t ReserveUnknown = 166;
constexpr int16_t FillUnknown = 167;
constexpr int16_t OriginUnknown = 168;
constexpr int16_t SectionUnknown = 169;
constexpr int16_t UndefineWithoutName = 170;
constexpr int16_t IndexOffsetRange = 171;
constexpr int16_t NumberTooLarge = 172;
// The numbers 174 to 200 are unused in this list and would still count as errors. A new constant
// needs a number of its own, since two constants with one number would show the same text, and it
// needs an entry in kCatalogued as well.
constexpr int16_t CodeInBss = 173;

// Fatal errors
constexpr int16_t SourceReadFailed = 201;
// From here up ReportAt does not return: StopRun throws RunStop, so statements after the report
// are skipped in the caller, and whatever must be released has to be released while the stack
// unwinds.
constexpr int16_t IncludeNotFound = 202;
constexpr int16_t TokenTooLong = 203;
constexpr int16_t IncludeWithoutName = 204;
constexpr int16_t IfUnclosed = 205;
constexpr int16_t EndifWithoutIf = 206;
constexpr int16_t ElseWithoutIf = 207;
constexpr int16_t SourceStillOpen = 208;
constexpr int16_t ProcUnclosed = 209;
constexpr int16_t EndpWithoutProc = 210;
constexpr int16_t EndpWithColon = 211;
constexpr int16_t EndpNameDiffers = 212;
constexpr int16_t NoOrigin = 213;
constexpr int16_t IfNotConstant = 214;
constexpr int16_t IncludeTooDeep = 215;
constexpr int16_t ExpressionTooDeep = 216;
constexpr int16_t PassesUnsettled = 217;
constexpr int16_t MacroUnclosed = 218;
constexpr int16_t ReptUnclosed = 219;
constexpr int16_t MacroTooDeep = 220;
constexpr int16_t ExpansionTooLong = 221;
// ReportAt raises this itself, right after the report that brings diag.expansionReports to 10000.
// The nested call may raise the count to 10001, which no longer equals the limit, so it does not
// call itself again and stops the run as a fatal error.
constexpr int16_t ExpansionReportsTooMany = 222;
constexpr int16_t ExpansionTextTooLong = 223;
constexpr int16_t UnsupportedForm = 224;
constexpr int16_t NoFileNumber = 249;
constexpr int16_t RenameFailed = 250;
constexpr int16_t CloseFailed = 251;
constexpr int16_t CreateFailed = 252;
constexpr int16_t CodeWriteFailed = 253;
constexpr int16_t PatchFailed = 254;
// This is a diagnostic number and not an exit code. A run stopped by it ends with kExitFailed (7),
// while the exit code 255 belongs to a user break.
constexpr int16_t CodeReadFailed = 255;

// Internal errors (invariant checks)
constexpr int16_t DupMnemonic1 = -1;
// ReportAt first counts a negative number as a warning, because it is below kFirstError.
// InternalErrorStop then takes that back, counts an error instead and stops the run, so the place
// and subject given to the report are not shown.
constexpr int16_t DupMnemonic2 = -2;
constexpr int16_t LongMnemonic = -3;
constexpr int16_t DupDirective1 = -4;
constexpr int16_t DupDirective2 = -5;
constexpr int16_t DupDirective3 = -6;
constexpr int16_t LongDirective = -7;
constexpr int16_t BadCondition = -9;
constexpr int16_t BadDataValue = -100;
constexpr int16_t BadScanKind = -140;
constexpr int16_t BadSingleByte = -141;
constexpr int16_t ReplaceNotFound = -150;
constexpr int16_t BadOperandKind = -160;
constexpr int16_t MergeDuplicate = -180;
constexpr int16_t StillPending = -190;
// The sign alone makes a number internal, whatever its size: -200 goes to InternalErrorStop, while
// 200 would be an ordinary error. The constants are int16_t because the index of the message file
// is read as signed 16-bit numbers too.
constexpr int16_t BadXrefKind = -200;

// Every number that needs a text in the message file (internal numbers
// print only their number and need none).
constexpr int16_t kCatalogued[] = {
    ByteRange,
    WordRange,
    JsrExtended,
    IfTakenZero,
    WideOperand,
    EmptyString,
    NegativeOffset,
    ErrorDirective,
    BadCharacter,
    BadLineStart,
    NotAnOperation,
    ExtraText,
    BadNumber,
    NoImmediate,
    NoIndexed,
    BadAfterX,
    BadOperand,
    MissingParen,
    BadAfterExpression,
    DoubleIndex,
    MissingBracket,
    BadListOperand,
    RealTooBig,
    StringTooLong,
    UnclosedString,
    Redefined,
    BranchRange,
    BadReserve,
    StringNotAllowed,
    BranchNotAbsolute,
    BadSectionAddress,
    BadDotOperation,
    DefineWithoutName,
    BadTruncOperand,
    SectionOpen,
    SectionUnclosed,
    BadEnds,
    BadOrigin,
    UndefinedName,
    UnresolvedEquate,
    DivisionByZero,
    BadChecksum,
    DoubleRepeat,
    BadRepeat,
    DataPastEnd,
    EquateWithoutLabel,
    SourceReadFailed,
    IncludeNotFound,
    TokenTooLong,
    IncludeWithoutName,
    IfUnclosed,
    EndifWithoutIf,
    ElseWithoutIf,
    SourceStillOpen,
    ProcUnclosed,
    EndpWithoutProc,
    EndpWithColon,
    EndpNameDiffers,
    NoOrigin,
    IfNotConstant,
    IncludeTooDeep,
    ExpressionTooDeep,
    NoFileNumber,
    RenameFailed,
    CloseFailed,
    CreateFailed,
    CodeWriteFailed,
    PatchFailed,
    CodeReadFailed,
    // Outputs that carry addresses.
    RegionOverlap,
    OutsideRange,
    EntryUndefined,
    // Addressing control.
    DirectPageRange,
    DirectNotAllowed,
    ExtendedNotAllowed,
    DependencyWriteFailed,
    MacroDefinedLate,
    MacroNameReserved,
    MacroRedefined,
    MacroArgumentZero,
    MexitOutsideMacro,
    EndmWithoutMacro,
    EndrWithoutRept,
    MacroWithoutName,
    MacroArgumentTooLong,
    UnsupportedProcessor,
    BadOutputForm,
    BadAlign,
    FailDirective,
    RedefinedNeedsValue,
    CheckUnknown,
    UnknownFunction,
    ReserveUnknown,
    FillUnknown,
    OriginUnknown,
    SectionUnknown,
    UndefineWithoutName,
    IndexOffsetRange,
    NumberTooLarge,
    CodeInBss,
    PassesUnsettled,
    MacroUnclosed,
    ReptUnclosed,
    MacroTooDeep,
    ExpansionTooLong,
    ExpansionReportsTooMany,
    ExpansionTextTooLong,
    UnsupportedForm,
};

}  // namespace mc6800::Msg
