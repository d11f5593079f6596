#pragma once

#include <string_view>

namespace mc6800 {

// Start-up: banner, initialisation of every subsystem, options; returns only
// when the main source file is open.
void StartUp(int argc, char** argv);

// Three texts spread over one screen line on standard output.
void BannerLine(std::string_view left, std::string_view middle, std::string_view right);

}  // namespace mc6800
