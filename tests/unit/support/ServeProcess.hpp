#pragma once
// Programs run as separate processes: a database server's tools, and `tarmac serve` itself where
// a test needs a process it can kill or starve of file descriptors.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace tarmac::testing {

// Starts a program; its pid, with its standard output on *out when asked and its standard error
// into the file errors names (else nowhere).
inline pid_t Spawn(const std::vector<std::string>& args, int* out = nullptr,
                   const std::string& errors = "") {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (out) {
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                   errors.empty() ? "/dev/null" : errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    close(pipeEnds[1]);
    *out = pipeEnds[0];
  }
  return pid;
}

// Runs a program to its end; its exit code, or -1.
inline int RunToEnd(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `tarmac serve --port 0` with the options given (started at the main menu unless they say),
// its port once it listens (0 when it did not), its log in the file errors names.
struct ServeProcess {
  pid_t pid = -1;
  int port = 0;
  explicit ServeProcess(std::vector<std::string> options, std::vector<std::string> prefix = {},
                        const std::string& errors = "") {
    std::vector<std::string> args = prefix;
    for (const char* word : {TARMAC_BIN, "serve", "--port", "0", "--start", "MainMenio"})
      args.push_back(word);
    args.insert(args.end(), options.begin(), options.end());
    int out = -1;
    pid = Spawn(args, &out, errors);
    std::string text;
    char c;
    while (text.find("/\n") == std::string::npos && read(out, &c, 1) == 1) text += c;
    close(out);
    auto colon = text.rfind(':');
    if (colon != std::string::npos) port = std::atoi(text.c_str() + colon + 1);
  }
  void Kill() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~ServeProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

}  // namespace tarmac::testing
