/*
 * Turns RunSettings into the RunOptions that a scenario run takes, opening the store and the trace
 * file on the way. Open stops at the first problem, writes the reason to out and returns false.
 */
#include "app/RunSetup.hpp"

#include <filesystem>
#include <system_error>

namespace tarmac {

namespace {

// A .scn file, or one of the files about to run (`--trace a.scn b.scn` with the trace's own FILE
// forgotten takes a.scn as the trace file).
bool IsScenarioFile(const std::string& path, const std::vector<std::string>& scenarioFiles) {
  namespace fs = std::filesystem;
  // Judged by name alone, so a .scn that does not exist yet is refused too.
  if (fs::path(path).extension() == ".scn") return true;
  std::error_code error;
  // equivalent() compares the files and not their spelling, so "./a.scn" matches "a.scn". With an
  // error code it returns false for a missing file instead of throwing.
  for (const std::string& file : scenarioFiles)
    if (fs::equivalent(path, file, error)) return true;
  return false;
}

}  // namespace

bool RunSetup::Open(const RunSettings& settings, const std::string& defaultStorePath,
                    std::ostream& out, const std::vector<std::string>& scenarioFiles) {
  std::string storePath = settings.prefsPath.empty() ? defaultStorePath : settings.prefsPath;
  if (!storePath.empty()) {
    try {
      // Only the game's own default place gets its folders made.
      store_ = std::make_unique<SqlitePreferenceStore>(
          storePath, settings.prefsPath.empty() ? SqlitePreferenceStore::Folder::Create
                                                : SqlitePreferenceStore::Folder::MustExist);
    } catch (const std::exception& e) {
      out << e.what() << '\n';
      return false;
    }
  }
  if (!settings.tracePath.empty()) {
    if (IsScenarioFile(settings.tracePath, scenarioFiles)) {
      out << settings.tracePath << ": a scenario file, not written over with the trace\n";
      return false;
    }
    std::error_code error;
    if (store_ && std::filesystem::equivalent(settings.tracePath, store_->path(), error)) {
      out << settings.tracePath << ": the preference store, not written over with the trace\n";
      return false;
    }
    // Opening with trunc empties the file at once, so both refusals above must come first.
    trace_.open(settings.tracePath, std::ios::binary | std::ios::trunc);
    if (!trace_) {
      out << settings.tracePath << ": cannot write the trace file\n";
      return false;
    }
  }
  // The options hold plain pointers to store_, trace_ and out, so this object and the stream must
  // outlive the runs.
  options_.framesPerSecond = settings.framesPerSecond;
  options_.scenesDir = settings.scenesDir;
  options_.store = store_.get();
  options_.timeline = settings.quiet ? nullptr : &out;
  options_.positions = settings.positions;
  options_.trace = trace_.is_open() ? &trace_ : nullptr;
  return true;
}

}  // namespace tarmac
