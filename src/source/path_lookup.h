// Opening source files by name: DOS separators in names, and a second try
// that ignores letter case, as a DOS file system would have found the file.
#pragma once

#include <string>
#include <string_view>

#include "source/file_reader.h"

namespace mc6800 {

// The name with every '\' read as the directory separator '/'.
std::string ToPosixPath(std::string_view name);

// The directory part of a name up to and including its last '/' or '\'.
std::string DirectoryOf(std::string_view name);

// Opens the name (its backslashes read as '/'); when it is not found, looks
// for a file of the same name in another letter case in the same directory.
bool OpenIgnoringCase(FileReader& file, std::string_view name);

}  // namespace mc6800
