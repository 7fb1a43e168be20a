#include "app/RunSetup.hpp"

namespace tarmac {

bool RunSetup::Open(const RunSettings& settings, const std::string& defaultStorePath,
                    std::ostream& out) {
  std::string storePath = settings.prefsPath.empty() ? defaultStorePath : settings.prefsPath;
  if (!storePath.empty()) {
    try {
      store_ = std::make_unique<SqlitePreferenceStore>(storePath);
    } catch (const std::exception& e) {
      out << e.what() << '\n';
      return false;
    }
  }
  if (!settings.tracePath.empty()) {
    trace_.open(settings.tracePath, std::ios::binary | std::ios::trunc);
    if (!trace_) {
      out << settings.tracePath << ": cannot write the trace file\n";
      return false;
    }
  }
  options_.framesPerSecond = settings.framesPerSecond;
  options_.scenesDir = settings.scenesDir;
  options_.store = store_.get();
  options_.timeline = settings.quiet ? nullptr : &out;
  options_.trace = trace_.is_open() ? &trace_ : nullptr;
  return true;
}

}  // namespace tarmac
