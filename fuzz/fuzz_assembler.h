// The fuzz entry point, shared by the libFuzzer target and the replay tool.
#pragma once

#include <cstddef>
#include <cstdint>

// The path the runs give as the program's own (the message file lies beside it).
void SetFuzzProgramPath(const char* argv0);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
