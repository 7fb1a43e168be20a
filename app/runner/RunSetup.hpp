#pragma once
// What `run` and `play-through` share: the store, the trace file and the run options they give.
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Commands.hpp"
#include "app/runner/ScenarioRunner.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

class RunSetup {
 public:
  // Opens the store at settings.prefsPath (or at defaultStorePath when that is empty; neither:
  // every scenario gets a temporary store) and the trace file; false, with the reason written
  // to out, when one cannot be opened.
  // The trace file and the JUnit report are refused when one is a scenario file (a .scn, or one
  // of scenarioFiles), the store or the other.
  bool Open(const RunSettings& settings, const std::string& defaultStorePath, std::ostream& out,
            const std::vector<std::string>& scenarioFiles = {});
  const RunOptions& options() const { return options_; }
  SqlitePreferenceStore* store() const { return store_.get(); }
  // The JUnit report's file (settings.junitPath), or nullptr.
  std::ostream* junit() { return junit_.is_open() ? &junit_ : nullptr; }

 private:
  // Opens path for writing unless it is empty; refuses a scenario file and the store.
  bool OpenOutput(const std::string& path, const char* what,
                  const std::vector<std::string>& scenarioFiles, std::ofstream& file,
                  std::ostream& out);
  std::unique_ptr<SqlitePreferenceStore> store_;
  std::ofstream trace_;
  std::ofstream junit_;
  RunOptions options_;
};

}  // namespace tarmac
