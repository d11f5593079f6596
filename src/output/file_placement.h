// Where output files are written: under a temporary name of their own first,
// then given their final name in one step.
#pragma once

#include <string>

namespace mc6800 {

// The code file's name without its extension: the /C directory and the
// module name.
std::string CodeFileStem();

// Creates an empty file from a pattern that ends in "XXXXXX.$$$" (its '\'
// read as '/'), with the usual permissions of an output. Returns the open
// descriptor and stores the name in `path`; -1 when it cannot be created.
int CreateTemporaryFile(const std::string& pattern, std::string& path);

// Gives a finished file its final name. An earlier file of that name is
// replaced at once, never removed before the new one is in place.
bool ReplaceFile(const char* from, const char* to);

// Removes a file; only files are removed: an output named after a device
// (/dev/null, a terminal) or a link to one is left alone.
void RemoveQuietly(const std::string& name);

}  // namespace mc6800
