#pragma once

namespace mc6800 {

// The assembly pass of --two-pass: the source is assembled again, with what
// is written held back, until the choices of direct and extended forms
// stand (kMaxSettlingPasses at most); the pass that stands is the one whose
// texts, code and outputs remain.
void SettlingPasses();

}  // namespace mc6800
