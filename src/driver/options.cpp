/*
 * Turns the command line and an optional configuration file into run settings, an open main source
 * file and output names. ReadOptions reads the configuration file first and then the parameters
 * from left to right, so the command line can add to or override what the file set. Single-letter
 * options from both go through ParseArgument, which tidies the separators, to ParseOption. Results
 * go into the shared run and options objects; options also keeps the main file name and the
 * defines, which a further assembly pass needs. ReportOptionError does not return, so the code
 * after a call to it relies on valid input.
 */
#include "driver/options.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>

#include "console/console.h"
#include "core/limits.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "core/text_format.h"
#include "driver/long_options.h"
#include "source/file_reader.h"
#include "source/path_lookup.h"
#include "source/source_report.h"
#include "source/source_stack.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

OptionState options;

namespace {

std::string Cut(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// Characters, not bytes, for column arithmetic on UTF-8 text.
int Columns(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsOptionPrefix(char c) {
  return c == '/' || c == '-' || c == '.';
}

// A directory does not count. With a directory /tmp on the disk, the parameter /tmp is therefore
// still read as option T with the value "mp", unless a file /tmp.asm exists.
bool IsExistingFile(const std::string& name) {
  struct stat st {};
  return stat(ToPosixPath(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// An empty value leaves the name as it is, so a bare /L after /Lout.lst keeps out.lst. A second
// name for the same output is an error.
void SetOutputName(OptName& name, const std::string& value) {
  if (value.empty()) return;
  if (name) ReportOptionError();
  name = value;
}

void OpenMainFile(const std::string& text) {
  if (options.SourceNamed) {
    Con("*** Too many files to assembly\n");
    ReportOptionError();
  }
  options.SourceNamed = true;
  options.SourceBaseName = text;
  // The extension is what follows the last dot of the name (prog.v1.asm has
  // the base name prog.v1).
  size_t slash = text.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: src.d/prog has no extension, so the file
  // opened is src.d/prog.asm and the base name stays src.d/prog.
  size_t dot = text.rfind('.');
  if (dot != std::string::npos && slash != std::string::npos && dot < slash)
    dot = std::string::npos;
  std::string name = text;
  if (dot == std::string::npos)
    name += ".asm";
  else
    options.SourceBaseName.resize(dot);
  options.MainFileName = name;
  OpenSourceFile(name, std::nullopt);
}

void ParseOption(const std::string& text) {
  char prefix = text[0];
  char letter =
      text.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[1]))) : 0;
  std::string value = text.size() > 2 ? text.substr(2) : std::string();
  bool dot = prefix == '.';
  // strchr also finds the terminating zero, so a missing letter (0) would match without the last
  // test.
  bool form = dot && std::strchr("BCOP", letter) && letter;
  // Only these letters may stand without a value: the four output forms after a dot, and E, L, W
  // and X after the other prefixes.
  if (value.empty() && !(letter && std::strchr(dot ? "BCOP" : "ELWX", letter))) ReportOptionError();
  // Only the letter chooses the form, so .O and .OBJ do the same. A dot with another letter and a
  // value goes on to the switch, like the other prefixes.
  if (form) {
    run.RunFlags |= letter == 'B'   ? FormBin
                    : letter == 'C' ? FormCmd
                    : letter == 'O' ? FormObj
                                    : FormPgm;
    return;
  }
  switch (letter) {
    case 'D': {
      for (unsigned char c : value)
        if (!std::isalnum(c) && c != '_') ReportOptionError();
      if (value.size() > 15) value.resize(15);
      for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      DefineFromOption(value);
      break;
    }
    case 'I': {
      // Each directory is made to end in a separator and each entry in a semicolon, so that lists
      // can simply be joined. "inc;lib/" becomes "inc/;lib/;". The extra step of i passes over the
      // semicolon that the insertion moved along.
      std::string list = value + ";";
      for (size_t i = 1; i < list.size(); ++i) {
        char before = list[i - 1];
        if (list[i] == ';' && before != ':' && before != ';' && before != '\\' && before != '/') {
          list.insert(i, 1, '/');
          ++i;
        }
      }
      // Each /I appends its directories, in the order read.
      if (!run.IncludePathList)
        run.IncludePathList = list;
      else
        *run.IncludePathList += list;
      break;
    }
    case 'T':
      run.TempDirectory = StoreDirectory(value);
      break;
    case 'P':
      run.PgmDirectory = StoreDirectory(value);
      break;
    case 'C':
      run.CmdDirectory = StoreDirectory(value);
      break;
    case 'O':
      run.ObjDirectory = StoreDirectory(value);
      break;
    case 'B':
      run.BinDirectory = StoreDirectory(value);
      break;
    case 'E':
      run.RunFlags |= ErrorFileWanted;
      SetOutputName(run.ErrorFileName, value);
      break;
    case 'L':
      run.ListFlags |= ListingWanted;
      SetOutputName(run.ListingFileName, value);
      break;
    case 'X':
      run.ListFlags |= XrefWanted;
      SetOutputName(run.XrefFileName, value);
      break;
    case 'W':
      if (value.empty() || value == "+")
        run.RunFlags |= WaitAfterError;
      else if (value == "-")
        run.RunFlags &= ~WaitAfterError;
      else
        ReportOptionError();
      break;
    default:
      break;  // another letter with a value has no effect
  }
}

// Splits the configuration file into lines (CR, LF or CR LF; byte 26 ends
// the file) and hands each option line over.
void ReadConfigFile(FileReader& file) {
  std::string line;
  // Kept outside the read loop, so a CR LF pair split between two blocks still counts as one line
  // end and ConfigLine stays right.
  bool pendingCr = false;
  auto handleLine = [&] {
    // Blank lines and comments are counted too, so that the number in an error message matches the
    // line in the file.
    ++options.ConfigLine;
    std::string text = Cut(line);
    line.clear();
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return;
    text.erase(0, start);
    char c = text[0];
    if (c == '#' || c == '*' || c == ';') return;
    if (text.compare(0, 2, "--") == 0) {
      // A long option takes the whole line, but for trailing blanks.
      text.erase(text.find_last_not_of(" \t") + 1);
      ParseLongOption(text);
      return;
    }
    // A line without an option prefix is an error here, so the source file cannot be named by a
    // bare file name in the configuration file.
    if (!IsOptionPrefix(c)) ReportOptionError();
    ParseArgument(text);
  };
  uint8_t block[4096];
  bool sawData = false;
  for (;;) {
    int n = file.Read(block, sizeof block);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) {
      uint8_t c = block[i];
      if (pendingCr && c == 10) {
        pendingCr = false;
        continue;
      }
      pendingCr = false;
      if (c == kEndOfFileMark) {
        if (!line.empty()) handleLine();
        return;
      }
      if (c == 13 || c == 10) {
        handleLine();
        pendingCr = c == 13;
        sawData = false;
        continue;
      }
      line += static_cast<char>(c);
      sawData = true;
    }
  }
  if (sawData) handleLine();
}

// The current directory is tried before the program's own. The name that was opened is recorded
// because ReportOptionError prints it, and takes a non-empty name as the sign that the file is
// being read.
bool OpenDefaultConfig(FileReader& file) {
  if (OpenIgnoringCase(file, "Kor_6800.cfg")) {
    options.ConfigFile = "Kor_6800.cfg";
    return true;
  }
  std::string dir = ProgramDirectory();
  if (dir.empty() || !OpenIgnoringCase(file, dir + "Kor_6800.cfg")) return false;
  options.ConfigFile = dir + "Kor_6800.cfg";
  return true;
}

// Runs after all parameters, since options may come before or after the source name: "/E prog.asm"
// and "prog.asm /E" both give prog.err. The error file is created here, while the listing and
// cross reference only get their names.
void DeriveOutputNames() {
  const std::string& base = options.SourceBaseName;
  if (run.RunFlags & ErrorFileWanted) {
    if (!run.ErrorFileName) run.ErrorFileName = base + ".err";
    diag.ErrorFile = fopen(ToPosixPath(*run.ErrorFileName).c_str(), "wb");
    if (!diag.ErrorFile) {
      Con("*** Can't create error file: " + *run.ErrorFileName + "\n");
      StopRun();
    }
  }
  if ((run.ListFlags & ListingWanted) && !run.ListingFileName) run.ListingFileName = base + ".lst";
  if ((run.ListFlags & XrefWanted) && !run.XrefFileName) run.XrefFileName = base + ".xrf";
}

}  // namespace

// Makes the text ready to have a file name appended: "out" becomes "out/", while "A:" and an empty
// text stay as they are.
std::string StoreDirectory(const std::string& text) {
  if (text.empty()) return text;
  char last = text.back();
  if (last == ':' || last == '\\' || last == '/') return text;
  return text + "/";
}

// The name is remembered as well as entered, so that ResetForAnotherPass can enter it again.
void DefineFromOption(const std::string& name) {
  options.Defines.push_back(name);
  EnterDefine(name);
}

// The second table keeps the names as they stood before the source was read; StartListingPass puts
// it in place of DefineTable, so the listing pass starts from the same defines.
void EnterDefine(const std::string& name) {
  PackedName packed;
  int words = PackName(name.data(), static_cast<int>(name.size()), packed);
  SymbolValue define;
  define.kind = KindDefine;
  InsertSymbol(words, packed, define, symbols.DefineTable);
  InsertSymbol(words, packed, define, symbols.InitialDefineTable);
}

void ParseArgument(std::string text) {
  for (char& c : text)
    if (c == ',') c = ';';
  // A blank at position 3, just after the option letter, is dropped, and so is one that follows a
  // separator just made; another blank becomes a semicolon. "/I inc  lib" first loses the blank
  // after I, then turns into "/Iinc;lib". Tabs are looked for once no space is left.
  size_t last = 3;  // 1-based, as the rule is written
  for (;;) {
    size_t at = text.find(' ');
    if (at == std::string::npos) at = text.find('\t');
    if (at == std::string::npos) break;
    if (at + 1 == last) {
      text.erase(at, 1);
    } else {
      text[at] = ';';
      last = at + 2;
    }
  }
  if (text.empty()) return;
  if (IsOptionPrefix(text[0]))
    ParseOption(text);
  else
    OpenMainFile(text);
}

void ReportOptionError() {
  ConReturn();
  ClearToEndOfLine();
  if (!options.ConfigFile.empty()) {
    Con("Error in config file: " + options.ConfigFile + ", line " +
        std::to_string(options.ConfigLine) + "\n");
  } else {
    std::string line;
    int column = 1;
    for (size_t i = 0; i < options.params.size(); ++i) {
      line += options.params[i] + " ";
      // Adds up the widths of the parameters before the bad one, each with its blank. For "/L /Q"
      // with the second at fault, the column is 1 + 2 + 1 = 4, right under the second slash.
      if (i + 1 < options.ParamIndex) column += Columns(options.params[i]) + 1;
    }
    Con(line + "\n" + RightAlign("^", column) + "\nInvalid Command Line Parameter!\n\n");
  }
  ShowUsage();
}

void ShowUsageAndEnd(int code) {
  Out("usage: 6800 [options] filename [options]\n"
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
      "  @xxx    - use config file xxx (including path).\n");
  Out(LongOptionUsage());
  StopRun(code);
}

void ShowUsage() {
  ShowUsageAndEnd(kExitFailed);
}

void ReadOptions(int argc, char** argv) {
  options = {};
  for (int i = 1; i < argc; ++i) options.params.push_back(Cut(argv[i]));

  // The last @ parameter before a lone "--" wins.
  const std::string* configParam = nullptr;
  for (const std::string& p : options.params) {
    if (p == "--") break;
    if (!p.empty() && p[0] == '@') configParam = &p;
  }

  FileReader config;
  bool haveConfig = false;
  if (configParam) {
    std::string name = configParam->substr(1);
    // A lone "@" means no configuration file at all: the default one is not looked for either.
    if (!name.empty()) {
      if (!OpenIgnoringCase(config, name)) {
        Con("*** Config file: " + name + " not found!\n");
        ShowUsage();
      }
      options.ConfigFile = name;
      haveConfig = true;
    }
  } else {
    haveConfig = OpenDefaultConfig(config);
  }
  if (haveConfig) {
    ReadConfigFile(config);
    config.Close();
    // From here on an error must be shown against the command line, not against a line of the
    // file.
    options.ConfigFile.clear();
  }

  for (size_t i = 0; i < options.params.size(); ++i) {
    const std::string& p = options.params[i];
    options.ParamIndex = i + 1;
    // Comes first in the loop, so that after "--" even a name such as -x.asm or @x is taken as a
    // file.
    if (options.OptionsEnded) {
      OpenMainFile(p);
      continue;
    }
    if (p == "--") {
      options.OptionsEnded = true;
      continue;
    }
    if (!p.empty() && p[0] == '@') continue;
    if (IsLongOption(p)) {
      ParseLongOption(p);
      continue;
    }
    // A parameter that begins like an option but names an existing file is
    // the source file, taken as written: /home/me/prog.asm, ../src/prog.
    if (!p.empty() && (p[0] == '/' || p[0] == '.') &&
        (IsExistingFile(p) || IsExistingFile(p + ".asm"))) {
      OpenMainFile(p);
      continue;
    }
    if (!p.empty() && !IsOptionPrefix(p[0]) && p[0] != '-')
      OpenMainFile(p);  // a file name is taken as written
    else
      ParseArgument(p);
  }
  if (!options.SourceNamed) ShowUsage();
  DeriveOutputNames();
}

}  // namespace mc6800
