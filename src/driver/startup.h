#pragma once

#include <string_view>

namespace mc6800 {

// What --version shows.
inline constexpr std::string_view kProgramVersionLine = "6800 (MC6800 Assembler) 4.00.06\u00df";

// Start-up: banner, initialisation of every subsystem, options; returns only
// when the main source file is open.
void StartUp(int argc, char** argv);

// Three texts spread over one screen line on standard output.
void BannerLine(std::string_view left, std::string_view middle, std::string_view right);

}  // namespace mc6800
