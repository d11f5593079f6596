#pragma once

namespace mc6800 {

// Sets up the assembly pass as a run starts: the keyword tables, no
// expression or reference records, a fresh pass state, and the operations
// on pending lists that the symbol tables call.
void ResetAssemblyModule();

// The one reading of the source that produces the code: every line of the
// main file and its include files, statement by statement, then the
// end-of-pass work.
void AssemblyPass();
// The reading alone, and the end-of-pass work, for settling passes.
void AssembleSource();
void EndAssemblyPass();

// The location counter and pass state as a pass starts, by the code form.
void StartOfPass();

// The line loop shared by the assembly and the listing pass; `lineDone`,
// when given, is called as each line is finished (the listing writer).
void AssemblyPassLines(void (*lineDone)());

}  // namespace mc6800
