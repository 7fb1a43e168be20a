/*
 * Prepares what a run writes to and turns the settings into run options. The store is opened
 * first, then the trace file, then the JUnit report, and each output path is checked against what
 * must not be overwritten before it is opened, since opening empties the file. The first failure
 * writes its reason to the caller's stream and ends the set-up with false. The resulting options
 * hold plain pointers into this object and to that stream, so both must outlive the run.
 */
#include "app/runner/RunSetup.hpp"

#include <filesystem>
#include <system_error>

namespace tarmac {

namespace {

// A .scn file, or one of the files about to run (`--trace a.scn b.scn` with the trace's own FILE
// forgotten takes a.scn as the trace file).
bool IsScenarioFile(const std::string& path, const std::vector<std::string>& scenarioFiles) {
  namespace fs = std::filesystem;
  // This test reads only the name, so it also refuses a .scn path that does not exist yet.
  if (fs::path(path).extension() == ".scn") return true;
  std::error_code error;
  // Compares the files on disk, so another spelling of the path or a link is caught too. The
  // overload with an error code returns false for a missing file, the usual case for a new output,
  // where the other one would throw.
  for (const std::string& file : scenarioFiles)
    if (fs::equivalent(path, file, error)) return true;
  return false;
}

}  // namespace

bool RunSetup::OpenOutput(const std::string& path, const char* what,
                          const std::vector<std::string>& scenarioFiles, std::ofstream& file,
                          std::ostream& out) {
  // No path means the output is not wanted: the stream stays closed, which the trace option and
  // junit() turn into nullptr.
  if (path.empty()) return true;
  if (IsScenarioFile(path, scenarioFiles)) {
    out << path << ": a scenario file, not written over with " << what << '\n';
    return false;
  }
  std::error_code error;
  // Works only once Open has set store_, which is why the store is opened before the outputs.
  if (store_ && std::filesystem::equivalent(path, store_->path(), error)) {
    out << path << ": the preference store, not written over with " << what << '\n';
    return false;
  }
  file.open(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    out << path << ": cannot write " << what << " file\n";
    return false;
  }
  return true;
}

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
  if (!OpenOutput(settings.tracePath, "the trace", scenarioFiles, trace_, out)) return false;
  // Has to stand between the two openings. The trace file exists by now, so `./out.xml` and
  // `out.xml` are seen to be the same file, and the report has not yet emptied it.
  if (!settings.junitPath.empty() && !settings.tracePath.empty()) {
    std::error_code error;
    if (settings.junitPath == settings.tracePath ||
        std::filesystem::equivalent(settings.junitPath, settings.tracePath, error)) {
      out << settings.junitPath << ": the trace file, not written over with the JUnit report\n";
      return false;
    }
  }
  if (!OpenOutput(settings.junitPath, "the JUnit report", scenarioFiles, junit_, out)) return false;
  options_.framesPerSecond = settings.framesPerSecond;
  options_.scenesDir = settings.scenesDir;
  options_.store = store_.get();
  options_.timeline = settings.quiet ? nullptr : &out;
  options_.positions = settings.positions;
  options_.trace = trace_.is_open() ? &trace_ : nullptr;
  return true;
}

}  // namespace tarmac
