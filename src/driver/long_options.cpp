/*
 * Turns texts such as --srec=FILE into settings, through a constant table whose rows pair a name
 * and a value rule with a function that applies the option. ParseLongOption splits the text, finds
 * the row, checks the rule and calls the function, which stores its result in shared state such as
 * addressOutputs, options, diag or modeChoices. A function that dislikes its value returns false,
 * and ParseLongOption alone turns that into an option error. The usage text is built from the same
 * table, so a new row is parsed and documented together.
 */
#include "driver/long_options.h"

#include <cctype>

#include "asm/mode_choices.h"
#include "asm/syntax.h"
#include "console/console.h"
#include "core/limits.h"
#include "core/run_stop.h"
#include "diag/report.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "output/address_outputs.h"
#include "output/dependency_file.h"
#include "source/number_text.h"
#include "source/source_input.h"

namespace mc6800 {

namespace {

// The rule looks only at whether "=" is present. "--fill=" satisfies RequiredValue with an empty
// text, so refusing an empty value is left to the apply function, while "--quiet=" breaks NoValue.
enum ValueUse : uint8_t { NoValue, OptionalValue, RequiredValue };

struct LongOption {
  std::string_view name;
  ValueUse value;
  std::string_view usage;  // as the usage line shows the option
  std::string_view help;
  // Applies the option; false when the value is bad.
  bool (*apply)(std::string_view value, bool given);
};

// ShowUsageAndEnd does not return, so no result is needed; the signature is the one the table's
// function pointer demands.
bool AnswerHelp(std::string_view, bool) {
  ShowUsageAndEnd(kExitClean);
}

bool AnswerVersion(std::string_view, bool) {
  Out(std::string(kProgramVersionLine) + "\n");
  StopRun(kExitClean);
}

// "--srec" keeps the default name, while "--srec=" is refused because an empty file name was
// given. A later "--srec" without a value leaves a name set earlier in place.
bool WantForm(AddressFormIndex form, std::string_view value, bool given) {
  AddressOutput& out = addressOutputs.forms[form];
  if (given && value.empty()) return false;
  out.wanted = true;
  if (given) out.name = std::string(value);
  return true;
}

bool WantSRecords(std::string_view value, bool given) {
  return WantForm(FormSRecords, value, given);
}
bool WantIntelHex(std::string_view value, bool given) {
  return WantForm(FormIntelHex, value, given);
}
bool WantRomImage(std::string_view value, bool given) {
  return WantForm(FormRomImage, value, given);
}

// The bound is checked on the 32-bit value before narrowing; otherwise 65536 would wrap to address
// 0. On failure the caller's address is left unchanged.
bool Address(std::string_view text, uint16_t& address) {
  uint32_t v;
  if (!ParseNumberText(text, v) || v > 0xFFFF) return false;
  address = static_cast<uint16_t>(v);
  return true;
}

bool SetFill(std::string_view value, bool) {
  uint32_t v;
  if (!ParseNumberText(value, v) || v > 0xFF) return false;
  addressOutputs.fill = static_cast<uint8_t>(v);
  return true;
}

// Splits at the first dash. Equal ends are accepted as a range of one address, and reversed ends
// are refused. The range is built in a local variable, so a bad value never leaves half a range in
// addressOutputs.
bool SetRange(std::string_view value, bool) {
  size_t dash = value.find('-');
  if (dash == std::string_view::npos) return false;
  ImageRange range;
  if (!Address(value.substr(0, dash), range.first) ||
      !Address(value.substr(dash + 1), range.last) || range.first > range.last)
    return false;
  range.given = true;
  addressOutputs.range = range;
  return true;
}

// A value, or the name of a global symbol (letters, digits and '_', not
// starting with a digit, at most 15 characters) looked up at the end of the
// pass.
bool SetEntry(std::string_view value, bool) {
  AddressOutputState& s = addressOutputs;
  uint16_t address;
  // The number is tried first, so a text that ParseNumberText accepts is never taken as a symbol
  // name. Each branch sets entryIsName, so the last --entry decides which of the two fields
  // counts.
  if (Address(value, address)) {
    s.entryGiven = true;
    s.entryIsName = false;
    s.entry = address;
    return true;
  }
  if (value.empty() || value.size() > 15 || std::isdigit(static_cast<unsigned char>(value[0])))
    return false;
  // The name is collected in capitals, start_1 becoming START_1, and stored only after every
  // character has passed.
  std::string name;
  for (char c : value) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  s.entryGiven = true;
  s.entryIsName = true;
  s.entryName = name;
  return true;
}

bool SetSyntax(std::string_view value, bool) {
  std::string name;
  for (char c : value) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  options.SyntaxGiven = true;
  // Assigned on every call, so a later --syntax=NAME cancels an earlier auto. With auto the first
  // table entry serves until ChooseSyntax has the main file's opening lines to judge by.
  options.AutoSyntax = name == "auto";
  const Syntax* syntax = options.AutoSyntax ? &kSyntaxes[0] : FindSyntax(name);
  if (!syntax) return false;
  UseSyntax(*syntax);
  return true;
}

bool SetDiagnosticForm(std::string_view value, bool) {
  std::string name;
  for (char c : value) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "native")
    diag.form = DiagForm::Native;
  else if (name == "gnu")
    diag.form = DiagForm::Gnu;
  else
    return false;
  return true;
}

bool WantDependencies(std::string_view value, bool given) {
  if (given && value.empty()) return false;
  dependencyFile.wanted = true;
  if (given) dependencyFile.name = std::string(value);
  return true;
}

bool SetQuietRun(std::string_view, bool) {
  SetQuiet();
  return true;
}

// RunAssembler reads this flag after start-up to run SettlingPasses in place of the single
// AssemblyPass.
bool SetTwoPass(std::string_view, bool) {
  modeChoices.settling = true;
  return true;
}

// Row order is the order of the usage lines. Names stand here without the leading dashes, because
// ParseLongOption strips them before the search.
constexpr LongOption kLongOptions[] = {
    {"help", NoValue, "--help", "show this text and end", AnswerHelp},
    {"version", NoValue, "--version", "show the program's version and end", AnswerVersion},
    {"srec", OptionalValue, "--srec[=FILE]", "write Motorola S-records (default .s19)",
     WantSRecords},
    {"ihex", OptionalValue, "--ihex[=FILE]", "write Intel HEX (default .hex)", WantIntelHex},
    {"image", OptionalValue, "--image[=FILE]", "write a binary ROM image (default .rom)",
     WantRomImage},
    {"fill", RequiredValue, "--fill=BYTE", "the image's gaps (default $FF)", SetFill},
    {"range", RequiredValue, "--range=FIRST-LAST",
     "the image's addresses; code outside is an error", SetRange},
    {"entry", RequiredValue, "--entry=VALUE|NAME", "start address of the S9 record", SetEntry},
    {"syntax", RequiredValue, "--syntax=NAME",
     "source syntax: native, motorola, crasm, tasm, as02, or auto", SetSyntax},
    {"two-pass", NoValue, "--two-pass", "a forward reference may take the direct form", SetTwoPass},
    {"diag", RequiredValue, "--diag=FORM", "diagnostics: native, or gnu (file:line:column: ...)",
     SetDiagnosticForm},
    {"deps", OptionalValue, "--deps[=FILE]", "write a make rule of the files read (default .d)",
     WantDependencies},
    {"quiet", NoValue, "--quiet", "print nothing but diagnostics", SetQuietRun},
};

[[noreturn]] void LongOptionError(std::string_view what, std::string_view text) {
  Con(std::string("*** ") + std::string(what) + ": " + std::string(text) + "\n");
  ReportOptionError();
}

// The match is exact: names are case-sensitive and cannot be shortened, unlike the values of
// --syntax and --diag, whose case is ignored.
const LongOption* Find(std::string_view name) {
  for (const LongOption& o : kLongOptions)
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

bool IsLongOption(std::string_view text) {
  return text.size() > 2 && text.substr(0, 2) == "--";
}

// The text must begin with "--", as IsLongOption checks. For "--range=1-2" the body is
// "range=1-2", the name "range" and the value "1-2".
void ParseLongOption(std::string_view text) {
  std::string_view body = text.substr(2);
  size_t equals = body.find('=');
  bool given = equals != std::string_view::npos;
  // Without "=", equals is npos and substr takes the whole body as the name.
  std::string_view name = body.substr(0, equals);
  std::string_view value = given ? body.substr(equals + 1) : std::string_view();
  const LongOption* option = Find(name);
  if (!option) LongOptionError("Unknown option", text);
  // The order matters: apply runs only once the value rule holds, so functions that ignore their
  // second parameter can count on "=" having been present.
  if ((given && option->value == NoValue) || (!given && option->value == RequiredValue) ||
      !option->apply(value, given))
    LongOptionError("Invalid value in option", text);
}

std::string LongOptionUsage() {
  std::string text;
  constexpr size_t kColumn = 20;
  for (size_t i = 0; i < std::size(kLongOptions); ++i) {
    const LongOption& o = kLongOptions[i];
    text += "  ";
    text += o.usage;
    // Pads to a common column: "--srec[=FILE]" has 13 characters and gets 7 blanks. A usage text
    // of 20 or more still gets one blank before the dash.
    text.append(o.usage.size() < kColumn ? kColumn - o.usage.size() : 1, ' ');
    text += "- ";
    text += o.help;
    text += i + 1 < std::size(kLongOptions) ? ";\n" : ".\n";
  }
  return text;
}

// Looks for exact matches only, so "--help=x" is not answered here. The scan starts after the
// program name, and the first match ends the run.
void AnswerHelpAndVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view p = argv[i];
    if (p == "--") return;
    if (p == "--help" || p == "--version") ParseLongOption(p);
  }
}

}  // namespace mc6800
