#include "output/code_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fd_io.h"
#include "core/run_state.h"
#include "diag/msg.h"
#include "output/address_outputs.h"
#include "output/file_placement.h"
#include "output/regions.h"
#include "source/path_lookup.h"
#include "source/source_report.h"

namespace mc6800 {

CodeFileState codeFile;

namespace {

std::vector<RangeSum> rangeSums;

}  // namespace

namespace {

std::string FinalName() {
  return CodeFileStem() + ((run.RunFlags & FormCmd) ? ".cmd" : ".bin");
}

// Patches whose positions lie this close together share one read and one
// write of the bytes between them; reading a few hundred bytes costs less
// than a system call of its own.
constexpr uint32_t kPatchGap = 512;
constexpr uint32_t kPatchSpan = 16384;

uint32_t PatchPosition(uint64_t entry) {
  return static_cast<uint32_t>(entry >> 32);
}

}  // namespace

void QueuePatch(uint32_t position, uint8_t value) {
  if (codeFile.pendingCount == kPendingPatchCapacity) SettlePatches();
  uint32_t index = codeFile.pendingCount++;
  codeFile.pending[index] = (static_cast<uint64_t>(position) << 32) | (index << 8) | value;
}

namespace {

// Chooses the code form and creates the temporary file, under a name of its
// own so that two runs in one directory never share it.
void OpenCodeFile() {
  // Code placed with no origin before the first ORG has filled the buffer
  // (the pass reports it at its end); the PGM and OBJ forms were refused at
  // the start.
  if (!(run.RunFlags & AnyForm)) run.RunFlags |= FormBin;
  std::string pattern =
      (run.CmdDirectory ? *run.CmdDirectory : std::string()) + "6800codeXXXXXX.$$$";
  std::string path;
  int fd = CreateTemporaryFile(pattern, path);
  if (fd < 0) Report(Msg::CreateFailed, Subject::Name(pattern));
  codeFile.fd = fd;
  run.CodeFileName = path;
}

}  // namespace

void ResetCodeFile() {
  CloseCodeFileQuietly();
  codeFile = CodeFileState{};
  rangeSums.clear();
}

void FlushCode() {
  if (codeFile.fd < 0) OpenCodeFile();
  uint32_t n = codeFile.fill;
  if (n > kCodeBufferKept) n = codeFile.fill - kCodeBufferKept;
  if (n > 0 && !WriteAll(codeFile.fd, codeFile.buffer, n)) Report(Msg::CodeWriteFailed);
  std::memmove(codeFile.buffer, codeFile.buffer + n, codeFile.fill - n);
  codeFile.fill -= n;
  SettlePatches();
}

// Sorted by position, and by arrival among patches of one byte, the
// patches are applied in groups of nearby positions. A group that covers
// all of its bytes is written as it stands; otherwise the bytes between are
// read first.
void SettlePatches() {
  const uint32_t n = codeFile.pendingCount;
  if (n == 0) return;
  codeFile.pendingCount = 0;
  uint64_t* pending = codeFile.pending;
  std::sort(pending, pending + n);
  uint8_t block[kPatchSpan];
  uint32_t i = 0;
  while (i < n) {
    const uint32_t first = PatchPosition(pending[i]);
    uint32_t last = first;
    uint32_t distinct = 1;
    uint32_t j = i + 1;
    for (; j < n; ++j) {
      uint32_t position = PatchPosition(pending[j]);
      if (position - last > kPatchGap || position - first >= kPatchSpan) break;
      if (position != last) ++distinct;
      last = position;
    }
    const uint32_t span = last - first + 1;
    if (distinct != span && !ReadExactAt(codeFile.fd, first, block, span)) Report(Msg::PatchFailed);
    for (uint32_t k = i; k < j; ++k)
      block[PatchPosition(pending[k]) - first] = static_cast<uint8_t>(pending[k]);
    if (!WriteAllAt(codeFile.fd, first, block, span)) Report(Msg::PatchFailed);
    i = j;
  }
}

void AppendCodeByte(uint8_t value) {
  if (codeFile.fill >= kCodeBufferSize) FlushCode();
  codeFile.buffer[codeFile.fill++] = value;
  ++run.CodeByteCount;
}

void AppendCodeWord(uint16_t value) {
  if (codeFile.fill >= kCodeBufferSize - 1) FlushCode();
  codeFile.buffer[codeFile.fill++] = static_cast<uint8_t>(value >> 8);
  codeFile.buffer[codeFile.fill++] = static_cast<uint8_t>(value);
  run.CodeByteCount += 2;
}

void AppendCodeLong(uint32_t value) {
  if (codeFile.fill >= kCodeBufferSize - 3) FlushCode();
  for (int shift = 24; shift >= 0; shift -= 8)
    codeFile.buffer[codeFile.fill++] = static_cast<uint8_t>(value >> shift);
  run.CodeByteCount += 4;
}

void PatchWord(uint32_t position, uint16_t value) {
  // Each byte goes where it lies now: the first may be in the file while
  // the second is still buffered.
  PatchByte(position, static_cast<uint8_t>(value >> 8));
  PatchByte(position + 1, static_cast<uint8_t>(value));
}

void WriteChecksum(uint32_t position) {
  SettlePatches();
  uint8_t block[1024];
  uint16_t sum = 0;
  off_t offset = 0;
  for (;;) {
    ssize_t n = ReadSomeAt(codeFile.fd, static_cast<uint64_t>(offset), block, sizeof block);
    if (n < 0) Report(Msg::PatchFailed);
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) sum = static_cast<uint16_t>(sum + block[i]);
    offset += n;
  }
  uint8_t checksum = static_cast<uint8_t>(0x100 - (sum & 0xFF));
  if (!WriteAllAt(codeFile.fd, position, &checksum, 1)) Report(Msg::PatchFailed);
}

void QueueRangeSum(const RangeSum& sum) {
  rangeSums.push_back(sum);
}

void WriteRangeSums(const std::vector<Region>& regions) {
  if (rangeSums.empty()) return;
  SettlePatches();
  for (const RangeSum& want : rangeSums) {
    uint32_t sum = 0;
    for (const Region& r : regions) {
      // The bytes of the region placed before the sum's own byte, at
      // addresses inside the range.
      const uint32_t first = std::max<uint32_t>(r.address, want.from);
      uint32_t last = std::min<uint32_t>(r.address + r.length, want.to);
      last = std::min<uint32_t>(
          last, r.address + (want.position > r.offset ? want.position - r.offset : 0));
      for (uint32_t a = first; a < last;) {
        uint8_t block[1024];
        const size_t n = std::min<size_t>(sizeof block, last - a);
        if (ReadSomeAt(codeFile.fd, r.offset + (a - r.address), block, n) !=
            static_cast<ssize_t>(n))
          Report(Msg::PatchFailed);
        for (size_t i = 0; i < n; ++i) sum += block[i];
        a += static_cast<uint32_t>(n);
      }
    }
    const uint8_t byte = static_cast<uint8_t>(sum);
    if (!WriteAllAt(codeFile.fd, want.position, &byte, 1)) Report(Msg::PatchFailed);
  }
  rangeSums.clear();
}

void CloseCodeFile() {
  if (codeFile.fd >= 0) SettlePatches();
  int fd = codeFile.fd;
  codeFile.fd = -1;
  if (fd >= 0 && ::close(fd) != 0)
    Report(Msg::CloseFailed, run.CodeFileName ? Subject::Name(*run.CodeFileName) : Subject{});
  if (!run.CodeFileName || run.ErrorCount != 0) return;
  std::string finalName = FinalName();
  if (!ReplaceFile(run.CodeFileName->c_str(), ToPosixPath(finalName).c_str()))
    Report(Msg::RenameFailed, Subject::Name(finalName));
  run.CodeFileName = finalName;
  RenameAddressOutputs();
}

void DiscardCode() {
  CloseCodeFileQuietly();
  if (run.CodeFileName) RemoveQuietly(*run.CodeFileName);
  run.CodeFileName.reset();
  codeFile = CodeFileState{};
  rangeSums.clear();
}

void CloseCodeFileQuietly() {
  if (codeFile.fd >= 0) ::close(codeFile.fd);
  codeFile.fd = -1;
}

}  // namespace mc6800
