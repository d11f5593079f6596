#include "asm/syntax.h"

#include "asm/vocabulary/keywords.h"
#include "source/source_input.h"

namespace mc6800 {

namespace {

constexpr uint8_t kNativeAndClassic = SyntaxBit(SyntaxId::Native) | SyntaxBit(SyntaxId::Motorola);

}  // namespace

const Syntax kSyntaxes[kSyntaxCount] = {
    {
        .name = "native",
        .id = SyntaxId::Native,
        .lexical = &kNativeRules,
        .directives = kDirectives,
        .ownDirectives = {},
        .aliases = kAliases,
        .ownAliases = {},
        .reservedNames = kNativeAndClassic,
        .accumulatorField = false,
        .blankEndsOperand = false,
        .emptyIndexOffset = false,
        .directLow = -128,
        .directHigh = 254,
        .originZero = false,
    },
    {
        .name = "motorola",
        .id = SyntaxId::Motorola,
        .lexical = &kMotorolaRules,
        .directives = kDirectives,
        .ownDirectives = kMotorolaDirectives,
        .aliases = kAliases,
        .ownAliases = kClassicAliases,
        .reservedNames = kNativeAndClassic,
        .accumulatorField = true,
        .blankEndsOperand = true,
        .emptyIndexOffset = true,
        .directLow = 0,
        .directHigh = 255,
        .originZero = true,
    },
};

const Syntax* activeSyntax = &kSyntaxes[0];

const Syntax* FindSyntax(std::string_view name) {
  for (const Syntax& s : kSyntaxes)
    if (s.name == name) return &s;
  return nullptr;
}

void BuildSyntaxVocabularies() {
  // The native vocabulary is the keyword tables' own, number 0.
  for (int i = 1; i < kSyntaxCount; ++i)
    AddVocabulary({kSyntaxes[i].directives, kSyntaxes[i].ownDirectives},
                  {kSyntaxes[i].aliases, kSyntaxes[i].ownAliases});
}

int VocabularyOf(const Syntax& syntax) {
  return static_cast<int>(&syntax - kSyntaxes);
}

void UseSyntax(const Syntax& syntax) {
  activeSyntax = &syntax;
  UseLexicalRules(*syntax.lexical);
  UseVocabulary(VocabularyOf(syntax));
}

bool IsReservedName(std::string_view name) {
  const Syntax& active = *activeSyntax;
  for (const Syntax& s : kSyntaxes) {
    if (!(active.reservedNames & SyntaxBit(s.id))) continue;
    if (IsOperationNameIn(VocabularyOf(s), name)) return true;
    if (s.accumulatorField && TakesAccumulatorField(name)) return true;
  }
  return false;
}

}  // namespace mc6800
