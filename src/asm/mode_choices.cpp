/*
 * Keeps a numbered list of the choices made for targets not yet known and decides whether another
 * pass would repeat them. ChooseForwardForm and ChooseBranchForm append to the list,
 * ChoiceResolved finds an entry again by its number, and ChoicePassStands reads the whole list
 * once the references are resolved. BeginChoicePass empties the list, so numbers hold for one pass
 * only; learned and keptExtended carry over.
 */
#include "asm/mode_choices.h"

#include "asm/syntax.h"
#include "source/source_stack.h"

namespace mc6800 {

ModeChoiceState modeChoices;

namespace {

// A value the syntax takes the direct form for, when it is known.
bool Fits(int32_t value) {
  return value >= activeSyntax->directLow && value <= activeSyntax->directHigh;
}

bool BranchReaches(int32_t offset) {
  return offset >= -128 && offset <= 127;
}

bool ChoiceFits(const ModeChoiceState::Choice& c, int32_t value) {
  return c.branch ? BranchReaches(value) : Fits(value);
}

bool WouldChooseDirect(const std::string& line) {
  const ModeChoiceState& m = modeChoices;
  // Tested before the learned value, so a line that failed once cannot swing back to direct and
  // keep the passes from settling.
  if (m.keptExtended.count(line)) return false;
  auto it = m.learned.find(line);
  // A line with nothing learned, as in the first pass, takes the extended form.
  return it != m.learned.end() && Fits(it->second);
}

}  // namespace

void ResetModeChoices(bool settling) {
  modeChoices = ModeChoiceState{};
  modeChoices.settling = settling;
}

void BeginChoicePass() {
  ++modeChoices.passes;
  modeChoices.choices.clear();
  modeChoices.failed = false;
}

bool ChooseForwardForm(uint32_t& index) {
  ModeChoiceState& m = modeChoices;
  ModeChoiceState::Choice c;
  c.line = LineIdentity();
  c.direct = WouldChooseDirect(c.line);
  m.choices.push_back(std::move(c));
  // Taken after the push, so the first choice is 1 and 0 can mean no choice.
  index = static_cast<uint32_t>(m.choices.size());
  return m.choices.back().direct;
}

bool ChooseBranchForm(uint32_t& index) {
  ModeChoiceState& m = modeChoices;
  ModeChoiceState::Choice c;
  // The prefix keeps a branch's entry apart from an operand choice on the same line.
  c.line = "branch " + LineIdentity();
  c.branch = true;
  c.direct = !m.keptExtended.count(c.line);
  m.choices.push_back(std::move(c));
  index = static_cast<uint32_t>(m.choices.size());
  return m.choices.back().direct;
}

void ChoiceResolved(uint32_t index, int32_t value) {
  ModeChoiceState& m = modeChoices;
  if (index == 0 || index > m.choices.size()) return;
  ModeChoiceState::Choice& c = m.choices[index - 1];
  c.resolved = true;
  c.value = value;
  if (c.direct && !ChoiceFits(c, value)) {
    m.failed = true;
    m.keptExtended.insert(c.line);
  }
}

bool ChoicePassStands() {
  ModeChoiceState& m = modeChoices;
  bool same = !m.failed;
  std::unordered_map<std::string, int32_t> learned;
  for (const ModeChoiceState::Choice& c : m.choices) {
    if (!c.resolved) continue;
    learned[c.line] = c.value;
    // A branch stays a branch until its target is out of reach.
    bool next = !m.keptExtended.count(c.line) && (c.branch || Fits(c.value));
    if (next != c.direct) same = false;
  }
  if (same) return true;
  // Replaces the old values instead of merging, so lines that did not resolve in this pass are
  // forgotten.
  m.learned.swap(learned);
  return false;
}

}  // namespace mc6800
