#pragma once
// What `run` and `play-through` share: the store, the trace file and the run options they give.
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Commands.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

class RunSetup {
 public:
  // Opens the store at settings.prefsPath (or at defaultStorePath when that is empty; neither:
  // every scenario gets a temporary store) and the trace file; false, with the reason written
  // to out, when one cannot be opened.
  // The trace file is refused when it is a scenario file (a .scn, or one of scenarioFiles).
  bool Open(const RunSettings& settings, const std::string& defaultStorePath, std::ostream& out,
            const std::vector<std::string>& scenarioFiles = {});
  const RunOptions& options() const { return options_; }
  SqlitePreferenceStore* store() const { return store_.get(); }

 private:
  std::unique_ptr<SqlitePreferenceStore> store_;
  std::ofstream trace_;
  RunOptions options_;
};

}  // namespace tarmac
