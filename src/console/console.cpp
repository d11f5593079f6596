/*
 * Writes text to two streams while keeping the progress line, the banner and held texts from
 * overwriting one another. Text for either stream funnels through Write, which stores it while
 * output is held and otherwise erases the progress line before writing. Cursor controls go through
 * Control instead and leave the line-end flags alone. InitConsole comes first, as it replaces the
 * whole shared state with defaults.
 */
#include "console/console.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace mc6800 {

ConsoleState console;

namespace {

void EraseProgress() {
  if (!console.progressShown || console.drawingProgress) return;
  fputs("\r\x1b[K", console.con);
  console.progressShown = false;
  console.progressErased = true;
}

// midLine follows held text too, so it is already set when that text is released. A final '\r'
// counts as a line end for midLine but not for freshLine, which needs '\n' before a new progress
// line may be drawn.
void Write(FILE* f, std::string_view text, bool& midLine) {
  if (text.empty()) return;
  char last = text.back();
  midLine = last != '\n' && last != '\r';
  if (console.holding) {
    const bool toConsole = f == console.con;
    // Consecutive texts for one stream share an entry; a change of stream starts a new one, which
    // keeps the order between the two.
    if (console.held.empty() || console.held.back().console != toConsole)
      console.held.push_back({toConsole, std::string()});
    console.held.back().text.append(text);
    return;
  }
  EraseProgress();
  if (!console.drawingProgress) console.freshLine = last == '\n';
  fwrite(text.data(), 1, text.size(), f);
}

void Control(const char* sequence) {
  if (!console.terminal || console.holding) return;
  // Buffered standard output has to reach the screen before the cursor moves.
  FlushOut();
  fputs(sequence, console.con);
}

}  // namespace

void InitConsole(FILE* out, FILE* con, const char* argv0) {
  console = {};
  console.out = out;
  console.con = con;
  setvbuf(con, nullptr, _IONBF, 0);
  int fd = fileno(con);
  console.terminal = fd >= 0 && isatty(fd);
  console.outTerminal = fileno(out) >= 0 && isatty(fileno(out));
  struct stat outStat {
  }, conStat{};
  int outFd = fileno(out);
  console.sharedFile = fd >= 0 && outFd >= 0 && fstat(fd, &conStat) == 0 &&
                       fstat(outFd, &outStat) == 0 && conStat.st_dev == outStat.st_dev &&
                       conStat.st_ino == outStat.st_ino;
  ReadScreenWidth();
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0)
    console.programPath.assign(buf, n);
  else if (argv0)
    console.programPath = argv0;
}

void WritePendingBanner() {
  if (console.pendingBanner.empty()) return;
  std::string banner;
  // The swap empties the pending text before writing, so the banner appears once however many
  // callers ask for it.
  banner.swap(console.pendingBanner);
  // First of all, also while a pass's texts are held back: whichever pass
  // stands, the banner comes before its texts.
  if (console.terminal) fputs("\r", console.con);
  fwrite(banner.data(), 1, banner.size(), console.out);
  console.outMidLine = false;
  console.freshLine = true;
}

void SetPendingBanner(std::string line) {
  console.pendingBanner = std::move(line);
}

void SetQuiet() {
  console.quiet = true;
  // The banner is dropped here because WritePendingBanner does not look at quiet.
  console.pendingBanner.clear();
}

void Out(std::string_view text) {
  WritePendingBanner();
  if (console.quiet) return;
  Write(console.out, text, console.outMidLine);
}
void OutLine() {
  Out("\n");
}
void FlushOut() {
  fflush(console.out);
}

void Con(std::string_view text) {
  WritePendingBanner();
  FlushOut();
  Write(console.con, text, console.conMidLine);
}

void ConLine() {
  Con("\n");
}

void ConReturn() {
  if (console.terminal) Con("\r");
}

void ReadScreenWidth() {
  if (!console.terminal) return;
  winsize ws{};
  // A failed call or a width of 0 keeps the previous value; wider windows are capped, so 300
  // columns count as 255.
  if (ioctl(fileno(console.con), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
    console.columns = ws.ws_col > 255 ? 255 : ws.ws_col;
}

int64_t MonotonicMillis() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int ScreenColumns() {
  return console.columns;
}
bool ConsoleIsTerminal() {
  return console.terminal;
}
void HideCursor() {
  Control("\x1b[?25l");
}
void ShowCursor() {
  Control("\x1b[?25h");
}
void ClearToEndOfLine() {
  Control("\x1b[K");
}

void RepeatChar(std::string_view character, int count) {
  if (!console.terminal || console.holding || count <= 0) return;
  std::string text;
  for (int i = 0; i < count; ++i) text.append(character);
  // With a count of 3 this appends ESC[3D, which steps back over the three cells just written;
  // each character must therefore fill one cell.
  text += "\x1b[" + std::to_string(count) + "D";
  Con(text);
}

void CursorRight(int count) {
  // Terminals take a parameter of 0 as 1, so a zero count must send nothing.
  if (count > 0) Control(("\x1b[" + std::to_string(count) + "C").c_str());
}

void CursorToColumn(int column) {
  Control(("\x1b[" + std::to_string(column) + "G").c_str());
}

void CloseOpenLines() {
  WritePendingBanner();
  if (console.outMidLine) OutLine();
  FlushOut();
  if (console.conMidLine) ConLine();
}

void HoldOutput() {
  console.holding = true;
}

void ReleaseHeldOutput(bool write) {
  console.holding = false;
  std::vector<HeldText> held;
  // Swapping the list out leaves it empty for the next hold, also when the texts are forgotten.
  held.swap(console.held);
  if (!write || held.empty()) return;
  EraseProgress();
  const std::string& last = held.back().text;
  console.freshLine = !last.empty() && last.back() == '\n';
  for (const HeldText& h : held) {
    // Standard output is buffered and the console is not, so without this flush console text would
    // overtake earlier held output.
    if (h.console) FlushOut();
    fwrite(h.text.data(), 1, h.text.size(), h.console ? console.con : console.out);
  }
}

TimeOfDay GetTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Hundredths come from nanoseconds: 987654321 / 10000000 gives 98.
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(ts.tv_nsec / 10000000)};
}

const std::string& ProgramPath() {
  return console.programPath;
}

std::string ProgramDirectory() {
  const std::string& path = ProgramPath();
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) cut = path.find(':');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

long long AvailableMemory() {
  FILE* f = fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  long long kb = -1;
  while (fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "MemAvailable:", 13) == 0) {
      kb = std::atoll(line + 13);
      break;
    }
  }
  fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

}  // namespace mc6800
