/*
 * Cuts the next token out of s.Text between Pos and Fill, led by the class bits of each byte.
 * ScanToken hands the source configuration to ScanSourceToken and the rest to ScanGeneral, which
 * can also match keyword lists. Both skip white space, set TokenStart at the token's first byte
 * and leave Pos just past its end, where the next call goes on. ScanReachedFill is raised when the
 * scan stops at Fill, since more text might have lengthened the token.
 */
#include "source/scanner.h"

namespace mc6800 {

ScanState scan;

namespace {

// Under ScanHighUnclassified the class table may have just 128 entries, so this is asked before a
// byte indexes it.
inline bool Classified(const ScanState& s, uint8_t c) {
  return c < 128 || !(s.ScanOptions & ScanHighUnclassified);
}

inline bool HasClass(const ScanState& s, uint8_t c, uint8_t bits) {
  return Classified(s, c) && (s.ClassTable[c] & bits);
}

// The index counts from 1 in list order; 0 with length 0 means that no keyword matched.
struct Match {
  uint16_t index;
  int length;
};

uint8_t FoldForMatch(const ScanState& s, uint8_t c) {
  if ((s.ScanOptions & ScanFoldAsciiMatch) && c >= 'a' && c <= 'z') return c - 32;
  if ((s.ScanOptions & ScanFoldCyrillicMatch) && c >= 0xA0 && c <= 0xBF) return c - 0x20;
  return c;
}

// Longest keyword of the list that the text from TokenStart up to Pos begins
// with; among equal lengths the first in the list wins.
Match MatchKeywords(const ScanState& s, const uint8_t* list) {
  Match best{0, 0};
  if (!list) return best;
  uint16_t k = 0;
  for (const uint8_t* kw = list; *kw != 0; kw += 1 + *kw) {
    ++k;
    int len = *kw;
    if (s.TokenStart + len > s.Pos) continue;
    int i = 0;
    while (i < len && FoldForMatch(s, s.Text[s.TokenStart + i]) == kw[1 + i]) ++i;
    if (i == len && len > best.length) best = {k, len};
  }
  return best;
}

uint8_t FoldForWord(const ScanState& s, uint8_t c) {
  uint8_t caseBit = (s.ScanOptions & ScanFoldToSmall) ? 0x20 : 0;
  if (s.ScanOptions & ScanFoldAsciiWord) {
    // Clearing 0x20 maps both 'a' (0x61) and 'A' (0x41) to 0x41, so one range test serves both
    // cases.
    uint8_t upper = c & ~0x20;
    if (upper >= 'A' && upper <= 'Z') return upper | caseBit;
  }
  if ((s.ScanOptions & ScanFoldCyrillicWord) && c >= 0x80 && c <= 0x9F) return c | caseBit;
  return c;
}

ScanKind ReadWord(ScanState& s, uint8_t contBit, ScanKind unmatched, ScanKind matched,
                  const uint8_t* list) {
  // Without a buffer the word's characters are only skipped.
  WordBuffer* dest = s.WordText;
  const unsigned max = dest ? s.WordMax : 0;
  char* out = dest ? dest->text : nullptr;
  const uint8_t* text = s.Text;
  const uint8_t* table = s.ClassTable;
  const bool highUnclassified = s.ScanOptions & ScanHighUnclassified;
  const int fill = s.Fill;
  int pos = s.Pos;
  unsigned length = 0;
  // The caller has tested the first byte's start bit, so it is taken without asking for contBit.
  // Characters past max are dropped but still passed over: with WordMax 15, a 20-letter word keeps
  // 15 and Pos moves by 20.
  do {
    uint8_t c = FoldForWord(s, text[pos]);
    if (length < max) out[length++] = static_cast<char>(c);
    ++pos;
  } while (pos < fill && !(highUnclassified && text[pos] >= 128) && (table[text[pos]] & contBit));
  s.Pos = pos;
  if (dest) dest->length = static_cast<uint8_t>(length);
  if (!list) {
    s.KeywordIndex = 0;
    return unmatched;
  }
  Match m = MatchKeywords(s, list);
  // A keyword must cover the whole word: with only LDA in the list, LDAA matches 3 of its 4 bytes
  // and stays unmatched.
  if (m.index != 0 && s.TokenStart + m.length == s.Pos) {
    s.KeywordIndex = m.index;
    return matched;
  }
  s.KeywordIndex = 0;
  return unmatched;
}

ScanKind ScanGeneral(ScanState& s);

// ScanToken for the source table and options with no keyword lists: the
// assembler's own configuration, on every token of every line. It does what
// the general path does for that configuration, with the per-byte option
// tests folded into two tables.
ScanKind ScanSourceToken(ScanState& s) {
  const SourceTables& tables = *SourceTablesOf(s.ClassTable);
  const uint8_t* text = s.Text;
  const int fill = s.Fill;
  int pos = s.Pos;
  s.TokenStart = pos;
  if (pos >= fill) {
    s.ScanOptions |= ScanReachedFill;
    return ScanEndOfText;
  }
  while (pos < fill && (tables.classOf[text[pos]] & ClassSpace)) ++pos;
  s.TokenStart = pos;
  if (pos == fill) {
    s.Pos = pos;
    s.ScanOptions |= ScanReachedFill;
    return ScanEndOfText;
  }
  const uint8_t cls = tables.classOf[text[pos]];
  ScanKind result;
  // A digit has ClassSingle and ClassWordACont but no start bit: "1A" gives the token 1 first,
  // while "A1" is one word.
  if (cls & ClassSingle) {
    ++pos;
    result = ScanSingleByte;
  } else if (cls & ClassWordAStart) {
    if (WordBuffer* dest = s.WordText) {
      const unsigned max = s.WordMax;
      unsigned length = 0;
      do {
        if (length < max) dest->text[length++] = static_cast<char>(tables.foldWord[text[pos]]);
        ++pos;
      } while (pos < fill && (tables.classOf[text[pos]] & ClassWordACont));
      dest->length = static_cast<uint8_t>(length);
    } else {
      do ++pos;
      while (pos < fill && (tables.classOf[text[pos]] & ClassWordACont));
    }
    s.KeywordIndex = 0;
    result = ScanWordA;
  } else {
    ++pos;
    result = ScanUnclassified;
  }
  s.Pos = pos;
  if (pos == fill)
    s.ScanOptions |= ScanReachedFill;
  else
    s.ScanOptions &= ~ScanReachedFill;
  return result;
}

}  // namespace

ScanKind ScanToken(ScanState& s) {
  // KeywordsB need not be empty for this path, as neither source table sets ClassWordBStart.
  if (ScansSource(s)) return ScanSourceToken(s);
  return ScanGeneral(s);
}

namespace {

ScanKind ScanGeneral(ScanState& s) {
  s.ScanOptions |= ScanReachedFill;
  s.TokenStart = s.Pos;
  if (s.Pos >= s.Fill) return ScanEndOfText;
  while (s.Pos < s.Fill && HasClass(s, s.Text[s.Pos], ClassSpace)) ++s.Pos;
  s.TokenStart = s.Pos;
  if (s.Pos == s.Fill) return ScanEndOfText;
  s.ScanOptions &= ~ScanReachedFill;
  uint8_t c = s.Text[s.Pos];

  if (s.SymbolKeywords && HasClass(s, c, ClassSymbolStart)) {
    ++s.Pos;
    while (s.Pos < s.Fill && HasClass(s, s.Text[s.Pos], ClassSymbolCont)) ++s.Pos;
    Match m = MatchKeywords(s, s.SymbolKeywords);
    // Cuts the run back to the longest keyword found. Without a match the length is 0, so Pos
    // returns to TokenStart and the class tests below start from the same byte.
    s.Pos = s.TokenStart + m.length;
    if (m.index != 0) {
      s.KeywordIndex = m.index;
      if (s.Pos == s.Fill) s.ScanOptions |= ScanReachedFill;
      return ScanKeywordSymbol;
    }
  }

  ScanKind result;
  if (HasClass(s, c, ClassSingle)) {
    ++s.Pos;
    result = ScanSingleByte;
  } else if (HasClass(s, c, ClassWordAStart)) {
    result = ReadWord(s, ClassWordACont, ScanWordA, ScanKeywordA, s.KeywordsA);
  } else if (!Classified(s, c)) {
    // High bytes without a class end here, so the next test can index the table directly.
    ++s.Pos;
    result = ScanUnclassified;
  } else if (s.ClassTable[c] & ClassWordBStart) {
    result = ReadWord(s, ClassWordBCont, ScanWordB, ScanKeywordB, s.KeywordsB);
  } else {
    ++s.Pos;
    result = ScanUnclassified;
  }
  if (s.Pos == s.Fill) s.ScanOptions |= ScanReachedFill;
  return result;
}

}  // namespace

}  // namespace mc6800
