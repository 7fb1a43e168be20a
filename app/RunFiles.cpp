/*
 * Runs the scenario files one after another with the same options, collects an outcome for each,
 * then writes the report and the totals. A failing file does not stop the ones after it.
 */
#include <chrono>
#include <iostream>
#include <memory>

#include "app/Commands.hpp"
#include "app/RunSetup.hpp"
#include "app/Scenario.hpp"
#include "app/ScenarioReport.hpp"
#include "app/ScenarioRunner.hpp"

namespace tarmac {

namespace {

// Erases the progress line again on a terminal.
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

int RunFiles(const std::vector<std::string>& files, const RunSettings& settings,
             std::ostream& out) {
  RunSetup setup;
  if (!setup.Open(settings, "", out, files)) return 1;
  const RunOptions& options = setup.options();

  int passed = 0, failed = 0;
  std::vector<FileOutcome> outcomes;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    std::string counter = "[" + std::to_string(i + 1) + "/" + std::to_string(files.size()) + "] ";
    // With --quiet the counter goes to std::cerr without a line break, so the next file overwrites
    // it and out holds just the failures and the summary.
    if (settings.progress && settings.quiet)
      std::cerr << kClearLine << counter << file << std::flush;
    if (!settings.quiet) out << "== " << (settings.progress ? counter : "") << file << '\n';
    RunResult result;
    auto start = std::chrono::steady_clock::now();
    // A file that cannot be read or parsed throws; it becomes a failed outcome like any other.
    try {
      result = RunScenario(LoadScenarioFile(file), options);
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
    // Cleared first, or the failure would start behind the progress text.
    if (settings.progress && settings.quiet) std::cerr << kClearLine << std::flush;
    out << result.failure << '\n';
  }
  if (settings.progress && settings.quiet) std::cerr << kClearLine << std::flush;
  bool reported = true;
  if (std::ostream* junit = setup.junit()) {
    WriteJUnitReport(*junit, outcomes);
    // Flushed before the test, since a full disk may show only when the buffer is written.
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
