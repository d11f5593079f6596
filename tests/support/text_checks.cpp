/*
 * Searches a run's captured output by plain substring matching, keeping no state.
 */
#include "support/text_checks.h"

namespace mc6800::test {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Only the first marker counts; the reason line ends before its newline, or at the end of out if
// it has none.
std::string StopText(const std::string& out) {
  size_t p = out.find("******* Unimplemented");
  if (p == std::string::npos) return "<no stop>";
  p = out.find('\n', p);
  if (p == std::string::npos) return "<no text>";
  size_t e = out.find('\n', p + 1);
  return out.substr(p + 1, e == std::string::npos ? std::string::npos : e - p - 1);
}

}  // namespace mc6800::test
