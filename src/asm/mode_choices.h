// Settling passes (--two-pass): the source is assembled again while the
// choices between the direct and the extended form of forward references
// change. Each pass learns the value each such operand took; the next pass
// takes the direct form where that value fits in page zero. A direct form
// whose value then does not fit keeps its line extended from then on, and
// the passes repeat, up to a limit.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mc6800 {

constexpr int kMaxSettlingPasses = 16;

struct ModeChoiceState {
  bool settling = false;  // --two-pass
  int passes = 0;         // assembly passes begun
  struct Choice {
    std::string line;
    bool direct = false;  // the direct form; for a branch choice the branch
    bool branch = false;  // a branch or a jump (a syntax that optimises them)
    bool resolved = false;
    int32_t value = 0;
  };
  std::vector<Choice> choices;  // this pass's, in the order made
  // What the last pass learned: each line's operand value; and the lines
  // that stay extended.
  std::unordered_map<std::string, int32_t> learned;
  std::unordered_set<std::string> keptExtended;
  bool failed = false;  // a direct form of this pass did not fit
};

extern ModeChoiceState modeChoices;

// Forgets everything, as a run starts (settling or not).
void ResetModeChoices(bool settling);

// A pass begins: what the last one learned stands for its choices.
void BeginChoicePass();

// The form of the current line's forward operand: true for direct. Notes
// the choice; `index` receives its number for the reference (from 1).
bool ChooseForwardForm(uint32_t& index);

// The form of the current line's branch or jump to a later target, where
// the syntax chooses between them (BRA or JMP, BSR or JSR): true for the
// branch, until a pass found its target out of reach. Notes the choice.
bool ChooseBranchForm(uint32_t& index);

// The operand of a choice resolved to a value (for a branch choice the
// offset); a direct form that does not fit, or a branch whose target is out
// of reach, fails the pass and keeps its line extended (a jump).
void ChoiceResolved(uint32_t index, int32_t value);

// At the end of a pass: whether it stands (no choice failed, and the next
// pass would choose as this one did). Otherwise what it learned is kept for
// the next.
bool ChoicePassStands();

}  // namespace mc6800
