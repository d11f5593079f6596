/*
 * Starts a child process with its output on two pipes, collects both streams, and reports how the
 * child ended. RunProcess does the work for both public runners: it forks, sets up directory and
 * limits in the child, then alternates between checking for its end and calling Drain. Both pipes
 * must be emptied while the child runs, since a full one would block it. FindOnPath stands apart
 * and only looks a name up.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace mc6800::test {

namespace {

// Limits in bytes; zero leaves the child with the limits it inherits.
struct Limits {
  long long addressSpace = 0;
  long long fileSize = 0;
};

// Reads what is ready on the open ends of the two pipes, waiting at most
// waitMs; an end is closed (set to -1) at its end of file.
void Drain(int (&fds)[2], std::string* (&texts)[2], int waitMs) {
  pollfd p[2];
  int n = 0;
  for (int i = 0; i < 2; ++i)
    if (fds[i] >= 0) p[n++] = {fds[i], POLLIN, 0};
  // A timeout and an interrupted poll both just return; the callers loop and try again.
  if (n == 0 || poll(p, n, waitMs) <= 0) return;
  for (int k = 0; k < n; ++k) {
    // A pipe whose writers are gone may report POLLHUP alone; the read then returns 0 and closes
    // the end.
    if (!(p[k].revents & (POLLIN | POLLHUP))) continue;
    // Entries are packed, so k isn't the stream's index: once standard output is closed, p[0] is
    // standard error.
    int i = p[k].fd == fds[0] ? 0 : 1;
    char buf[8192];
    ssize_t got = read(fds[i], buf, sizeof buf);
    if (got > 0) {
      texts[i]->append(buf, got);
    } else if (got == 0 || errno != EINTR) {
      close(fds[i]);
      fds[i] = -1;
    }
  }
}

// Runs program (looked up along PATH when `search`) in dir, standard input
// from /dev/null, standard output and error on pipes. Pipes, not files, so
// that a file size limit meant for the program's outputs does not cut them.
RunResult RunProcess(const std::string& program, bool search, const char* argv0,
                     const std::string& dir, const std::vector<std::string>& args,
                     int timeoutSeconds, const std::function<void(int)>& whileRunning,
                     Limits limits) {
  RunResult result;
  int outPipe[2], errPipe[2];
  // A failed pipe or fork returns the default result, with exit code -1.
  if (pipe(outPipe) != 0) return result;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    // Exit codes 126 (no such directory) and 127 (program not started) reach the caller like the
    // program's own. _exit avoids flushing stdio buffers copied from the parent.
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (limits.addressSpace > 0) {
      rlimit limit{static_cast<rlim_t>(limits.addressSpace),
                   static_cast<rlim_t>(limits.addressSpace)};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (limits.fileSize > 0) {
      // An ignored signal stays ignored across exec, as the limits stay in force.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(limits.fileSize), static_cast<rlim_t>(limits.fileSize)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(argv0));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (search)
      execvp(program.c_str(), argv.data());
    else
      execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop its write ends, or the pipes would never reach end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  int fds[2] = {outPipe[0], errPipe[0]};
  std::string* texts[2] = {&result.out, &result.err};
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (whileRunning) {
    // Read meanwhile, so that a chatty child never blocks on a full pipe.
    std::atomic<bool> done = false;
    std::thread reader([&] {
      while (!done) Drain(fds, texts, 20);
    });
    // The reader thread owns fds and texts until the join; this thread must not touch them before.
    whileRunning(pid);
    done = true;
    reader.join();
  }
  int status = 0;
  // The timeout counts from here, so time spent in whileRunning isn't included.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Waits for the killed child, so that no zombie is left.
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    // The short wait for output also paces this loop while a pipe is open.
    Drain(fds, texts, 2);
  }
  // What is left in the pipes; a grandchild holding them open is not waited for.
  auto drainDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((fds[0] >= 0 || fds[1] >= 0) && std::chrono::steady_clock::now() < drainDeadline)
    Drain(fds, texts, 50);
  for (int fd : fds)
    if (fd >= 0) close(fd);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  // After a timeout the SIGKILL is our own, so signal stays 0 and timedOut tells the story.
  if (WIFSIGNALED(status) && !result.timedOut) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunAssemblerProcess(const std::string& dir, const std::vector<std::string>& args,
                              int timeoutSeconds, const std::function<void(int)>& whileRunning,
                              long long addressSpaceLimit, long long fileSizeLimit) {
  // The child changes directory before exec, so a relative MC6800_EXE would be resolved from dir.
  return RunProcess(MC6800_EXE, false, "6800", dir, args, timeoutSeconds, whileRunning,
                    {addressSpaceLimit, fileSizeLimit});
}

RunResult RunProgramProcess(const std::string& program, const std::string& dir,
                            const std::vector<std::string>& args, int timeoutSeconds) {
  // A name containing a slash isn't searched for along PATH; if relative, it too starts from dir.
  return RunProcess(program, true, program.c_str(), dir, args, timeoutSeconds, nullptr, {});
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "";
  size_t start = 0;
  for (;;) {
    size_t end = list.find(':', start);
    std::string dir = list.substr(start, end == std::string::npos ? end : end - start);
    // Empty entries are skipped, as the middle one in "/bin::/usr/bin", so the current directory
    // isn't searched through them.
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      struct stat st {};
      // The regular-file test excludes directories, which often have execute permission too.
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
}

}  // namespace mc6800::test
