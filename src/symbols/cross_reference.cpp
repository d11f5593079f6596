#include "symbols/cross_reference.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/fd_io.h"
#include "core/rewrite_file.h"
#include "core/run_state.h"
#include "core/text_format.h"
#include "diag/msg.h"
#include "source/path_lookup.h"
#include "source/source_report.h"
#include "symbols/symbol_table.h"

namespace mc6800 {

namespace {

constexpr size_t kAhead = 8;
constexpr size_t kBlockBytes = 64 * 1024;

std::string ValueText(const SymbolValue& v) {
  switch (v.kind) {
    case KindWord:
      return RightAlign(static_cast<long long>(v.word), 5) + " ($" + HexWord(v.word) + ")";
    case KindNegWord: {
      int32_t value = static_cast<int32_t>(v.word) - 65536;
      return RightAlign(static_cast<long long>(value), 5) + " ($" +
             HexLong(static_cast<uint32_t>(value)) + ")";
    }
    case KindLong:
      return RightAlign(static_cast<long long>(v.longValue), 5) + " ($" +
             HexLong(static_cast<uint32_t>(v.longValue)) + ")";
    default:
      Report(Msg::BadXrefKind);
      return {};
  }
}

}  // namespace

void WriteCrossReference() {
  if (!ConsoleQuiet()) Con("Generating cross reference\n");
  const std::string& name = *run.XrefFileName;
  int fd = OpenForRewrite(ToPosixPath(name).c_str());
  if (fd < 0) Report(Msg::CreateFailed, Subject::Name(name));
  // Written a block at a time: the text of 45,000 names would otherwise
  // grow a string of megabytes, copied at every doubling.
  std::string text;
  text.reserve(kBlockBytes + 64);
  bool written = true;
  auto line = [&](const SymbolEntry* e, const std::string& symbol) {
    text += (e->value.flags & FlagReferenced) ? "   " : "?  ";
    text += symbol;
    if (symbol.size() < 15) text.append(15 - symbol.size(), ' ');
    text += " = ";
    text += ValueText(e->value);
    text += "\r\n";
    if (text.size() >= kBlockBytes) {
      written = written && WriteAll(fd, text.data(), text.size());
      text.clear();
    }
  };
  // Names longer than 15 characters come last, in name order.
  std::vector<const SymbolEntry*> longNames;
  std::vector<SymbolEntry*> order;
  for (int k = 0; k < kMaxPackedWords; ++k) {
    order.clear();
    TreeInPostOrder(symbols.GlobalTable, k, order);
    for (size_t i = 0; i < order.size(); ++i) {
      // The entries come in tree order, scattered over the pool: the one
      // some places ahead is asked for while this one is written.
      if (i + kAhead < order.size()) __builtin_prefetch(order[i + kAhead]);
      const SymbolEntry* e = order[i];
      if (e->isDefine || (symbols.localNames && IsLocalName(e))) continue;
      std::string symbol = NameOf(e);
      if (symbol.size() > 15)
        longNames.push_back(e);
      else
        line(e, symbol);
    }
  }
  std::sort(longNames.begin(), longNames.end(),
            [](const SymbolEntry* a, const SymbolEntry* b) { return NameOf(a) < NameOf(b); });
  for (const SymbolEntry* e : longNames) line(e, NameOf(e));
  struct stat st {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  written = written && WriteAll(fd, text.data(), text.size()) && FinishRewrite(fd);
  if (::close(fd) != 0) written = false;
  if (!written) {
    // A partial file is worth nothing: it goes (a device is left alone), and
    // the run stops with the creation error of the file.
    if (regular) ::unlink(ToPosixPath(name).c_str());
    Report(Msg::CreateFailed, Subject::Name(name));
  }
}

}  // namespace mc6800
