// Small checks on the text a run wrote.
#pragma once

#include <string>

namespace mc6800::test {

// Whether part occurs anywhere in text.
bool Contains(const std::string& text, const std::string& part);

// The line that follows the "******* Unimplemented" line on standard output
// (the reason a run was stopped); "<no stop>" when there is no such line and
// "<no text>" when nothing follows it.
std::string StopText(const std::string& out);

}  // namespace mc6800::test
