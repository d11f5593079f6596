/*
 * Settles which syntax the source is read in and keeps the evidence for a later hint. RunAssembler
 * calls ChooseSyntax between start-up and assembly, holds the returned guess, and passes it to
 * HintAtSyntax if errors were counted.
 */
#include "driver/syntax_choice.h"

#include <string>

#include "console/console.h"
#include "driver/options.h"
#include "source/source_stack.h"

namespace mc6800 {

namespace {

std::string Where(const SyntaxGuess& guess) {
  if (guess.line == 0) return guess.sign;
  return "line " + std::to_string(guess.line) + ": " + guess.sign;
}

}  // namespace

// An empty guess has no syntax, which silences HintAtSyntax.
SyntaxGuess ChooseSyntax() {
  if (options.SyntaxGiven && !options.AutoSyntax) return {};
  const SourceFrame* main = src.CurrentFrame;
  if (!main) return {};
  SyntaxGuess guess = GuessSyntax(main->File.Head());
  if (!options.AutoSyntax) return guess;
  // Replaces the provisional syntax set by --syntax=auto, before any pass begins.
  UseSyntax(*guess.syntax);
  if (!ConsoleQuiet()) {
    std::string line = "Syntax: " + std::string(guess.syntax->name);
    line += guess.line || !guess.sign.empty() ? " (" + Where(guess) + ")"
                                              : " (no other syntax shows in the first lines)";
    Out(line + "\n");
  }
  return guess;
}

void HintAtSyntax(const SyntaxGuess& guess) {
  // The address comparison identifies the first table entry, so guess.syntax has to point into
  // kSyntaxes, not at a copy.
  if (options.SyntaxGiven || !guess.syntax || !guess.sure || guess.syntax == &kSyntaxes[0]) return;
  const std::string name(guess.syntax->name);
  // A fatal error leaves its line open.
  CloseOpenLines();
  Con("Hint: the source looks written for --syntax=" + name + " (" + Where(guess) +
      "); try --syntax=" + name + " or --syntax=auto\n");
}

}  // namespace mc6800
