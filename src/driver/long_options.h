// Options that begin with "--": a namespace of their own, read on the
// command line and in the configuration file (one on a line) before the
// single-letter option grammar sees a parameter. Each is one row of a table
// with its usage line.
#pragma once

#include <string>
#include <string_view>

namespace mc6800 {

// "--" followed by a name (a lone "--" ends the options instead).
bool IsLongOption(std::string_view text);

// Applies one long option, "--name" or "--name=value"; an unknown name or a
// bad value is an option error.
void ParseLongOption(std::string_view text);

// The usage lines of the long options.
std::string LongOptionUsage();

// --help and --version on the command line (before a lone "--") are
// answered at once, before the banner: the usage or the version on standard
// output, and the run ends with exit code 0.
void AnswerHelpAndVersion(int argc, char** argv);

}  // namespace mc6800
