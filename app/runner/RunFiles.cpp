#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Commands.hpp"
#include "app/runner/RunSetup.hpp"
#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioReport.hpp"
#include "app/runner/ScenarioRunner.hpp"

namespace tarmac {

namespace {

// Erases the progress line again on a terminal.
constexpr const char* kClearLine = "\r\x1b[K";

// A folder stands for the .scn files under it, at any depth, sorted by path, so that a CI job
// pointed at a folder runs what it holds, and a folder without any is an error rather than a pass.
bool ExpandFolders(const std::vector<std::string>& arguments, std::vector<std::string>& files,
                   std::ostream& out) {
  namespace fs = std::filesystem;
  for (const std::string& argument : arguments) {
    std::error_code error;
    if (!fs::is_directory(argument, error)) {
      files.push_back(argument);
      continue;
    }
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(argument, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
      if (it->path().extension() == ".scn" && it->is_regular_file())
        found.push_back(it->path().string());
    if (found.empty()) {
      out << argument << ": a folder without any .scn file\n";
      return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return true;
}

}  // namespace

int RunFiles(const std::vector<std::string>& arguments, const RunSettings& settings,
             std::ostream& out) {
  std::vector<std::string> files;
  if (!ExpandFolders(arguments, files, out)) return kUsageError;
  RunSetup setup;
  if (!setup.Open(settings, "", out, files)) return 1;
  const RunOptions& options = setup.options();

  int passed = 0, failed = 0;
  std::vector<FileOutcome> outcomes;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    std::string counter = "[" + std::to_string(i + 1) + "/" + std::to_string(files.size()) + "] ";
    if (settings.progress && settings.quiet)
      std::cerr << kClearLine << counter << file << std::flush;
    if (!settings.quiet) out << "== " << (settings.progress ? counter : "") << file << '\n';
    RunResult result;
    auto start = std::chrono::steady_clock::now();
    try {
      Scenario scenario = LoadScenarioFile(file);
      // An empty file (or /dev/null) tests nothing, which must not read as a pass.
      if (scenario.commands.empty()) throw ScenarioError(file + ": no commands");
      result = RunScenario(scenario, options);
    } catch (const std::exception& e) {
      result.passed = false;
      result.failure = e.what();
    }
    outcomes.push_back(
        {file, result.passed, result.failure,
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
    if (result.passed) {
      ++passed;
      continue;
    }
    ++failed;
    if (settings.progress && settings.quiet) std::cerr << kClearLine << std::flush;
    out << result.failure << '\n';
  }
  if (settings.progress && settings.quiet) std::cerr << kClearLine << std::flush;
  bool reported = true;
  if (std::ostream* junit = setup.junit()) {
    WriteJUnitReport(*junit, outcomes);
    junit->flush();
    if (!*junit) {
      out << settings.junitPath << ": cannot write the JUnit report file\n";
      reported = false;
    }
  }
  out << passed << " passed, " << failed << " failed\n";
  return failed == 0 && reported ? 0 : 1;
}

}  // namespace tarmac
