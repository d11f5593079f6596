#pragma once

namespace mc6800 {

// The one reading of the source that produces the code: every line of the
// main file and its include files, statement by statement, then the
// end-of-pass work.
void AssemblyPass();

// The location counter and pass state as a pass starts, by the code form.
void StartOfPass();

// The line loop shared by the assembly and the listing pass.
void AssemblyPassLines();

}  // namespace mc6800
