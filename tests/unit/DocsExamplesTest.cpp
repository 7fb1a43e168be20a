// The scenarios docs/scenarios.md shows as examples to copy (fenced as ```scn) are played by the
// runner, so an example that stops passing fails the build rather than misleading its reader.
// The other fences (output, reference fragments) are left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(TARMAC_TEST_DATA_DIR "/../../docs/scenarios.md").lexically_normal();

struct Example {
  int firstLine = 0;  // the docs line of the example's first command line
  std::string text;
  bool closed = false;
};

// Every ```scn block, in the order the docs give them.
std::vector<Example> RunnableExamples() {
  std::ifstream in(kDocs);
  std::vector<Example> examples;
  Example* open = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (open && line.starts_with("```")) {
      open->closed = true;
      open = nullptr;
    } else if (open) {
      open->text += line + "\n";
    } else if (line == "```scn") {
      open = &examples.emplace_back(Example{number + 1, "", false});
    }
  }
  return examples;
}

// Parsed as if it were that part of the docs file, so a failure names the docs line. An example
// is written as a file of a folder under tests/scenarios/ would be, which is where a reader
// copies it: a relative `scenes` folder is taken from there.
Scenario ParseExample(const Example& example) {
  const fs::path scenarioFolder = fs::path(TARMAC_TEST_DATA_DIR) / ".." / "scenarios" / "docs";
  const std::string scenes = "scenes \"";
  std::istringstream lines(example.text);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(scenes) && line.ends_with("\"")) {
      fs::path dir = line.substr(scenes.size(), line.size() - scenes.size() - 1);
      if (dir.is_relative())
        line = scenes + (scenarioFolder / dir).lexically_normal().string() + "\"";
    }
    text += line + "\n";
  }
  return ParseScenario(std::string(example.firstLine - 1, '\n') + text, kDocs.string());
}

TEST(DocsExamples, EveryRunnableScenarioOfTheDocsPasses) {
  const std::vector<Example> examples = RunnableExamples();
  // No example found means the marker was lost, and nothing would be checked.
  ASSERT_FALSE(examples.empty()) << kDocs << " has no ```scn example";
  for (const Example& example : examples) {
    const std::string where = kDocs.string() + ":" + std::to_string(example.firstLine);
    SCOPED_TRACE(where);
    ASSERT_TRUE(example.closed) << "the example has no closing fence";
    std::ostringstream timeline;
    RunOptions options;
    options.timeline = &timeline;
    RunResult result;
    try {
      result = RunScenario(ParseExample(example), options);
    } catch (const ScenarioError& error) {
      ADD_FAILURE() << error.what();
      continue;
    }
    EXPECT_TRUE(result.passed) << result.failure << "\n" << timeline.str();
  }
}

}  // namespace
}  // namespace tarmac
