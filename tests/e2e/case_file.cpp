#include "e2e/case_file.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace mc6800::test {

namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inQuotes = false, have = false;
  for (char c : text) {
    if (c == '"') {
      inQuotes = !inQuotes;
      have = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (have) words.push_back(word);
      word.clear();
      have = false;
    } else {
      word += c;
      have = true;
    }
  }
  if (have) words.push_back(word);
  return words;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 'x':
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

std::string Join(const std::vector<std::string>& lines, const std::string& mode) {
  std::string text;
  for (const std::string& line : lines) {
    if (mode == "escaped")
      text += Unescape(line);
    else
      text += line + (mode == "crlf" ? "\r\n" : "\n");
  }
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The placeholders of a stdout or stderr section: {BANNER} anywhere, and
// {USAGE} on a line of its own for the lines of the usage text.
std::string Expand(const std::string& text) {
  return ReplaceAll(ReplaceAll(text, "{BANNER}", BannerLine()), "{USAGE}\n", UsageText());
}

bool Glob(const std::string& p, size_t pi, const std::string& t, size_t ti) {
  while (pi < p.size()) {
    if (p.compare(pi, 3, "{*}") == 0) {
      for (size_t k = ti; k <= t.size(); ++k)
        if (Glob(p, pi + 3, t, k)) return true;
      return false;
    }
    if (ti >= t.size() || p[pi] != t[ti]) return false;
    ++pi, ++ti;
  }
  return ti == t.size();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  if (!text.empty() && text.back() != '\n') lines.push_back("<no line end>");
  return lines;
}

bool IsHeader(const std::string& line) {
  return line.rfind("=== ", 0) == 0;
}

// The lines of a case file, each with its line feed (the last one may have
// none), so that what is kept is kept byte for byte.
std::vector<std::string> RawLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

std::string WithoutLineEnd(const std::string& line) {
  return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// The lines of a new stdout or stderr section for the actual text. The old
// lines that match are kept as written, chosen so that they cover as many
// actual lines as they can in order; the other actual lines are written as
// they came, with the usage text and the banner put back as placeholders.
std::vector<std::string> RewritePattern(const std::vector<std::string>& pattern,
                                        const std::string& text) {
  const std::vector<std::string> got = Lines(text);
  const size_t n = pattern.size(), m = got.size();
  std::vector<std::vector<std::string>> want(n);  // the lines each old line stands for
  for (size_t i = 0; i < n; ++i) want[i] = Lines(Expand(pattern[i] + "\n"));
  // Whether old line i matches the actual lines from j on, all before `end`.
  auto fits = [&](size_t i, size_t j, size_t end) {
    if (want[i].size() > end - j) return false;
    for (size_t k = 0; k < want[i].size(); ++k)
      if (!Glob(want[i][k], 0, got[j + k], 0)) return false;
    return true;
  };
  // The old lines that still match at the start and at the end are kept
  // at once; the search runs on what lies between (old lines from i0 to
  // i1, actual lines from j0 to j1).
  size_t i0 = 0, j0 = 0, i1 = n, j1 = m;
  while (i0 < n && fits(i0, j0, m)) j0 += want[i0++].size();
  while (i1 > i0 && want[i1 - 1].size() <= j1 - j0 && fits(i1 - 1, j1 - want[i1 - 1].size(), j1))
    j1 -= want[--i1].size();
  // covered[i][j]: the most actual lines from j0 + j on that the old lines
  // from i0 + i on can match; keep[i][j]: old line i0 + i is kept there.
  const size_t rows = i1 - i0, columns = j1 - j0;
  std::vector<std::vector<size_t>> covered(rows + 1, std::vector<size_t>(columns + 1, 0));
  std::vector<std::vector<char>> keep(rows, std::vector<char>(columns + 1, 0));
  for (size_t i = rows; i-- > 0;) {
    for (size_t j = columns + 1; j-- > 0;) {
      const size_t size = want[i0 + i].size();
      size_t best = std::max(covered[i + 1][j], j < columns ? covered[i][j + 1] : 0);
      if (fits(i0 + i, j0 + j, j1) && size + covered[i + 1][j + size] >= best) {
        best = size + covered[i + 1][j + size];
        keep[i][j] = 1;
      }
      covered[i][j] = best;
    }
  }
  std::vector<std::pair<std::string, bool>> lines;  // the line, and whether it is new
  for (size_t i = 0; i < i0; ++i) lines.emplace_back(pattern[i], false);
  for (size_t i = 0, j = 0; i < rows || j < columns;) {
    if (i < rows && keep[i][j]) {
      lines.emplace_back(pattern[i0 + i], false);
      j += want[i0 + i].size();
      ++i;
    } else if (i < rows && covered[i][j] == covered[i + 1][j]) {
      ++i;
    } else {
      lines.emplace_back(got[j0 + j++], true);
    }
  }
  for (size_t i = i1; i < n; ++i) lines.emplace_back(pattern[i], false);

  const std::vector<std::string> usage = Lines(UsageText());
  std::vector<std::string> result;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].second) {
      result.push_back(lines[k].first);
      continue;
    }
    size_t same = 0;
    while (same < usage.size() && k + same < lines.size() && lines[k + same].second &&
           lines[k + same].first == usage[same])
      ++same;
    if (same == usage.size()) {
      result.push_back("{USAGE}");
      k += same - 1;
      continue;
    }
    std::string line = ReplaceAll(lines[k].first, BannerLine(), "{BANNER}");
    // A line that would read as a section header can only be matched loosely.
    result.push_back(IsHeader(line) ? "{*}" + line : line);
  }
  return result;
}

// The content as lines that each end with `end`, when it can be written so:
// it ends with a line end, and no line holds a control character (but tab)
// or would read as a section header.
std::optional<std::vector<std::string>> AsLines(const std::string& bytes, const std::string& end) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t stop = bytes.find(end, at);
    if (stop == std::string::npos) return std::nullopt;
    std::string line = bytes.substr(at, stop - at);
    for (unsigned char c : line)
      if ((c < 0x20 && c != '\t') || c == 0x7F) return std::nullopt;
    if (IsHeader(line)) return std::nullopt;
    lines.push_back(line);
    at = stop + end.size();
  }
  return lines;
}

std::string HexEscape(unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

// The content in the escaped form. Text (it has line feeds and no control
// characters but tab and CR) is written a line per line feed; anything else
// as \xHH for every byte, sixteen to a line.
std::vector<std::string> EscapedLines(const std::string& bytes) {
  bool text = bytes.find('\n') != std::string::npos;
  for (unsigned char c : bytes)
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) text = false;
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (!text) {
      line += HexEscape(c);
      if ((i + 1) % 16 == 0) {
        lines.push_back(line);
        line.clear();
      }
    } else if (c == '\n') {
      lines.push_back(line + "\\n");
      line.clear();
    } else if (c == '\\') {
      line += "\\\\";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c >= 0x80 || (line.empty() && bytes.compare(i, 4, "=== ") == 0)) {
      line += HexEscape(c);
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Quoted(const std::string& word) {
  return word.find_first_of(" \t") == std::string::npos ? word : "\"" + word + "\"";
}

struct Section {
  std::string header;
  std::vector<std::string> body;
};

// The section rewritten for the outcome, or nothing when it stays as it is.
std::optional<Section> RewriteSection(const std::string& header,
                                      const std::vector<std::string>& body,
                                      const CaseOutcome& outcome) {
  const std::vector<std::string> words = SplitWords(header.substr(4));
  if (words.empty()) return std::nullopt;
  const std::string& kind = words[0];
  if (kind == "exit") {
    if (outcome.exitCode < 0 || (words.size() > 1 && std::stoi(words[1]) == outcome.exitCode))
      return std::nullopt;
    return Section{"=== exit " + std::to_string(outcome.exitCode), body};
  }
  if (kind == "stdout" || kind == "stderr") {
    std::vector<std::string> lines =
        RewritePattern(body, kind == "stdout" ? outcome.out : outcome.err);
    if (lines == body) return std::nullopt;
    return Section{header, lines};
  }
  if (kind == "expect" && words.size() > 1) {
    const auto found = outcome.files.find(words[1]);
    const std::string mode = words.size() > 2 ? words[2] : "";
    if (found == outcome.files.end() || Join(body, mode) == found->second) return std::nullopt;
    if (mode != "escaped") {
      if (auto lines = AsLines(found->second, mode == "crlf" ? "\r\n" : "\n"))
        return Section{header, *lines};
    }
    return Section{"=== expect " + Quoted(words[1]) + " escaped", EscapedLines(found->second)};
  }
  return std::nullopt;
}

}  // namespace

bool MatchLines(const std::string& pattern, const std::string& text) {
  std::vector<std::string> want = Lines(pattern), got = Lines(text);
  if (want.size() != got.size()) return false;
  for (size_t i = 0; i < want.size(); ++i)
    if (!Glob(want[i], 0, got[i], 0)) return false;
  return true;
}

CaseFile ParseCaseFile(const std::string& name, const std::string& text) {
  CaseFile c;
  c.name = name;
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  }
  size_t i = 0;
  for (; i < lines.size() && lines[i].rfind("=== ", 0) != 0; ++i) {
    if (lines[i].rfind("args:", 0) == 0) {
      for (const std::string& w : SplitWords(lines[i].substr(5))) c.args.push_back(w);
    }
  }
  while (i < lines.size()) {
    std::vector<std::string> header = SplitWords(lines[i].substr(4));
    std::vector<std::string> body;
    for (++i; i < lines.size() && lines[i].rfind("=== ", 0) != 0; ++i) body.push_back(lines[i]);
    if (header.empty()) throw std::runtime_error(name + ": empty section header");
    const std::string& kind = header[0];
    std::string arg = header.size() > 1 ? header[1] : "";
    std::string mode = header.size() > 2 ? header[2] : "";
    if (kind == "file")
      c.files.emplace_back(arg, Join(body, mode));
    else if (kind == "dir")
      c.dirs.push_back(arg);
    else if (kind == "exit")
      c.exitCode = std::stoi(arg);
    else if (kind == "stdout")
      c.out = Expand(Join(body, ""));
    else if (kind == "stderr")
      c.err = Expand(Join(body, ""));
    else if (kind == "expect")
      c.expectFiles.emplace_back(arg, Join(body, mode));
    else if (kind == "absent")
      c.absent.insert(c.absent.end(), header.begin() + 1, header.end());
    else if (kind == "only")
      c.only = std::vector<std::string>(header.begin() + 1, header.end());
    else
      throw std::runtime_error(name + ": unknown section " + kind);
  }
  return c;
}

std::string RewriteCaseText(const std::string& text, const CaseOutcome& outcome) {
  const std::vector<std::string> raw = RawLines(text);
  std::string result;
  size_t i = 0;
  for (; i < raw.size() && !IsHeader(raw[i]); ++i) result += raw[i];
  while (i < raw.size()) {
    size_t end = i + 1;
    std::vector<std::string> body;
    for (; end < raw.size() && !IsHeader(raw[end]); ++end) body.push_back(WithoutLineEnd(raw[end]));
    if (std::optional<Section> section = RewriteSection(WithoutLineEnd(raw[i]), body, outcome)) {
      result += section->header + "\n";
      for (const std::string& line : section->body) result += line + "\n";
    } else {
      for (size_t k = i; k < end; ++k) result += raw[k];
    }
    i = end;
  }
  return result;
}

}  // namespace mc6800::test
