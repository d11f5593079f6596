// Run state shared by every subsystem: the two flag words, the run counters
// and the output file names. One instance, reset whole at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mc6800 {

// RunFlags bits.
constexpr uint16_t SourceAtEnd = 0x0001;
constexpr uint16_t InSection = 0x0002;
constexpr uint16_t AliasMnemonics = 0x0008;
constexpr uint16_t FormObj = 0x0010;
constexpr uint16_t FormPgm = 0x0020;
constexpr uint16_t FormBin = 0x0040;
constexpr uint16_t FormCmd = 0x0080;
constexpr uint16_t NumberTooBig = 0x0200;
constexpr uint16_t FileJustOpened = 0x0400;
constexpr uint16_t ShowMemory = 0x0800;
constexpr uint16_t ErrorFileWanted = 0x1000;
constexpr uint16_t WaitAfterError = 0x2000;
constexpr uint16_t StartupDone = 0x4000;
constexpr uint16_t RunActive = 0x8000;
constexpr uint16_t AnyForm = FormObj | FormPgm | FormBin | FormCmd;
constexpr uint16_t AnyFormOrSection = AnyForm | InSection;

// ListFlags bits.
constexpr uint16_t ListingWanted = 0x0001;
constexpr uint16_t ListingPass = 0x0002;
constexpr uint16_t ListingOn = 0x0004;
constexpr uint16_t ListDirectiveLine = 0x0008;
constexpr uint16_t NoTruncation = 0x0010;
constexpr uint16_t XrefWanted = 0x0300;
constexpr uint16_t ListLayout = 0x8000;

// A text that may be absent ("none" differs from an empty text).
using OptName = std::optional<std::string>;

struct RunState {
  uint16_t RunFlags = RunActive;
  uint16_t ListFlags = 0;
  uint16_t ErrorCount = 0;
  uint16_t WarningCount = 0;
  uint32_t LineCount = 0;
  // Counted in 32 bits so that code files past 64 KiB keep true positions.
  uint32_t CodeByteCount = 0;
  uint8_t StartTime[4] = {0, 0, 0, 0};  // hour, minute, second, hundredths
  OptName ErrorFileName, ListingFileName, XrefFileName, CodeFileName;
  OptName IncludePathList;
  OptName TempDirectory, PgmDirectory, ObjDirectory, CmdDirectory, BinDirectory;
  std::string ModuleName;
};

extern RunState run;

// The listing pass reads the source a second time with the same line logic.
inline bool ListingPassRunning() {
  return run.ListFlags & ListingPass;
}

}  // namespace mc6800
