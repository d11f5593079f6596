// The syntax of a run that names none, or asks for --syntax=auto: chosen
// from the main file's first lines, and a hint when a native run fails on a
// source that shows another syntax's signs.
#pragma once

#include "asm/syntax_guess.h"

namespace mc6800 {

// With --syntax=auto: the guess is taken and said on standard output.
// Without --syntax: the guess is only kept, for the hint. Otherwise none.
SyntaxGuess ChooseSyntax();

// After a run with errors: one line on standard error naming the option to
// try, when the run was native by default and the guess is sure of another.
void HintAtSyntax(const SyntaxGuess& guess);

}  // namespace mc6800
