// Options from the configuration file and the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mc6800 {

struct OptionState {
  std::vector<std::string> params;  // command-line parameters 1..n
  std::string ConfigFile;           // non-empty while the configuration file is read
  uint32_t ConfigLine = 0;
  size_t ParamIndex = 0;  // 1-based index of the parameter being handled
  bool SourceNamed = false;
  bool OptionsEnded = false;  // a lone "--": every parameter after it is the file name
  std::string SourceBaseName;
  std::string MainFileName;  // as given to OpenSourceFile
  // --syntax=auto: the syntax is chosen from the main file's first lines;
  // and whether --syntax was given at all.
  bool AutoSyntax = false;
  bool SyntaxGiven = false;
  std::vector<std::string> Defines;  // the /D names, in capitals
};

extern OptionState options;

// Reads the configuration file and the command line, opens the main source
// file, derives the output names and creates the error file.
void ReadOptions(int argc, char** argv);
void ParseArgument(std::string text);
[[noreturn]] void ReportOptionError();
[[noreturn]] void ShowUsage();
// The usage text on standard output, then the run ends with the code.
[[noreturn]] void ShowUsageAndEnd(int code);
void DefineFromOption(const std::string& name);
// Enters a /D name into the define tables (again, for another pass).
void EnterDefine(const std::string& name);
std::string StoreDirectory(const std::string& text);

}  // namespace mc6800
