#include "e2e/case_file.h"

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
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'x':
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default: out += c; break;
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

std::string Expand(std::string text) {
  const std::string macro = "{BANNER}";
  for (size_t at; (at = text.find(macro)) != std::string::npos;) text.replace(at, macro.size(), BannerLine());
  return text;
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

}  // namespace

std::string BannerLine() {
  return "MC6800 Assembler v4.00.06\u00df.      Copyright (c) 2026, The 6800 Team.      [6800]";
}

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

}  // namespace mc6800::test
