#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace mc6800::test {

RunResult RunAssemblerProcess(const std::string& dir, const std::vector<std::string>& args,
                              int timeoutSeconds, const std::function<void(int)>& whileRunning,
                              long long addressSpaceLimit, long long fileSizeLimit) {
  char outPattern[] = "/tmp/mc6800-out-XXXXXX";
  char errPattern[] = "/tmp/mc6800-err-XXXXXX";
  int outFd = mkstemp(outPattern);
  int errFd = mkstemp(errPattern);
  RunResult result;
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (addressSpaceLimit > 0) {
      rlimit limit{static_cast<rlim_t>(addressSpaceLimit), static_cast<rlim_t>(addressSpaceLimit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    std::string exe = MC6800_EXE;
    argv.push_back(const_cast<char*>("6800"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  if (whileRunning) whileRunning(pid);
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  close(outFd);
  close(errFd);
  result.out = ReadFile(outPattern);
  result.err = ReadFile(errPattern);
  unlink(outPattern);
  unlink(errPattern);
  return result;
}

}  // namespace mc6800::test
