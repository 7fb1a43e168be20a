#pragma once
// The subcommands of the tarmac program, callable from tests as from the command line.
#include <ostream>
#include <string>
#include <vector>

namespace tarmac {

// Exit codes of every subcommand: 0 passed, 1 an expectation or the store failed, 2 a usage or
// input error (a bad option, a value of the wrong kind).
inline constexpr int kUsageError = 2;

struct RunSettings {
  int framesPerSecond = 60;
  std::string scenesDir;   // empty: the project's scenes/ or $TARMAC_SCENES
  std::string prefsPath;   // empty: a fresh temporary store per file
  std::string tracePath;   // empty: no JSON trace
  std::string junitPath;   // empty: no JUnit report (run only)
  bool quiet = false;      // only failures and the summary
  bool progress = false;   // a progress line per file (several files on a terminal)
  bool positions = false;  // the player car's position and speed once a second in the timeline
};

// `tarmac run FILE...`: 0 when every file passed, 1 otherwise.
int RunFiles(const std::vector<std::string>& files, const RunSettings& settings, std::ostream& out);
// `tarmac play-through`: the built-in first session against the default (or given) store.
int PlayThrough(const RunSettings& settings, std::ostream& out);
// The built-in first-session scenario.
const std::string& PlayThroughScenario();
// `tarmac check-scenes [DIR]`: 0 when every listed scene file would load.
int CheckScenes(const std::string& dir, std::ostream& out);
// `tarmac prefs [--player ID] list|get|set`: the store's own keys (the local player's), or one
// player's save.
int PrefsList(const std::string& path, std::ostream& out, const std::string& player = "");
int PrefsGet(const std::string& path, const std::string& key, std::ostream& out,
             const std::string& player = "");
int PrefsSet(const std::string& path, const std::string& key, const std::string& value, bool asText,
             std::ostream& out, const std::string& player = "");
// `tarmac prefs players`: every player with their last play.
int PrefsPlayers(const std::string& path, std::ostream& out);

// `tarmac describe SCENE`: the scene's objects by path with tags and components, each component's
// declared fields (and the objects they bind), button actions and operations, each button's bound
// actions.
int DescribeScene(const std::string& sceneName, const std::string& scenesDir, std::ostream& out);

// The whole command line; returns the exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace tarmac
