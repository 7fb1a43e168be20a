#pragma once
// Runs the whole tarmac command line in-process, as a shell would, and keeps what it printed:
// a command's exit code alone cannot tell a right answer from silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Commands.hpp"

namespace tarmac::testing {

struct ProgramRun {
  int exit = -1;
  std::string out;
  std::string err;
};

inline ProgramRun RunProgram(const std::vector<std::string>& args) {
  std::vector<std::string> words{"tarmac"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ProgramRun run;
  run.exit = RunCommandLine(static_cast<int>(argv.size()), argv.data());
  run.out = ::testing::internal::GetCapturedStdout();
  run.err = ::testing::internal::GetCapturedStderr();
  return run;
}

}  // namespace tarmac::testing
