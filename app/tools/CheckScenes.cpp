/*
 * Builds each scene file that the build list names, reports what is wrong with it, and then notes
 * the scene files the list leaves out. CheckScenes makes one Game on a store of its own and uses
 * it for all the files; CheckSceneFile builds one scene and applies the manager, camera and
 * content rules to it. Errors decide the exit code, while notes on unlisted files do not.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/Commands.hpp"
#include "app/GameComponents.hpp"
#include "app/tools/CameraCheck.hpp"
#include "app/tools/SceneContent.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac {

namespace fs = std::filesystem;

namespace {

// Scene files in dir that build.json does not list: never loaded, probably forgotten.
std::vector<std::string> UnlistedFiles(const std::string& dir,
                                       const std::set<std::string>& listed) {
  std::vector<std::string> unlisted;
  std::error_code error;
  // With the error code passed in, a directory that cannot be opened gives an empty range instead
  // of an exception, so there are simply no notes.
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && entry.path().extension() == ".json" && name != "build.json" &&
        !listed.count(name))
      unlisted.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(unlisted.begin(), unlisted.end());
  return unlisted;
}

// The classes that run a scene: a scene holds at most one object with each, since every other
// component reports to "the" manager and a second one would run every outcome twice.
constexpr const char* kManagerClasses[] = {"Splash",
                                           "Splash_1",
                                           "profilee",
                                           "MainMenio",
                                           "loading",
                                           "LevelSelection",
                                           "LevelSelection_Openworld",
                                           "LevelSelection_racing",
                                           "GameManager",
                                           "Gamemanager_Openworld",
                                           "Gamemanager_racing",
                                           "GamePlayParking"};

// Each class is counted by itself, so a scene may hold two different managers. Objects are
// counted, not components: GameManager on objects A and B gives "is on 2 objects (A, B)", while
// two on the same object count once.
std::vector<std::string> DuplicatedManagers(const Scene& scene) {
  std::vector<std::string> errors;
  for (const char* manager : kManagerClasses) {
    std::vector<std::string> carriers;
    for (const GameObject* object : scene.Order())
      if (object->GetComponent(manager) != nullptr) carriers.push_back(object->TraceName());
    if (carriers.size() < 2) continue;
    std::string names;
    for (const std::string& carrier : carriers) names += (names.empty() ? "" : ", ") + carrier;
    errors.push_back(std::string("the manager ") + manager + " is on " +
                     std::to_string(carriers.size()) + " objects (" + names +
                     "); a scene has one manager");
  }
  return errors;
}

std::vector<std::string> CheckSceneFile(Game& game, const std::string& path) {
  std::vector<std::string> errors;
  std::unique_ptr<Scene> scene = BuildScene(game, path, "check", -1, errors);
  // The rules run only on a scene built without errors, since on an incomplete one they could
  // report mere consequences of the first error.
  if (scene && errors.empty()) {
    for (std::string& e : DuplicatedManagers(*scene)) errors.push_back(path + ": " + e);
    for (std::string& e : UnaimedCameras(*scene)) errors.push_back(path + ": " + e);
    for (std::string& e : CheckSceneContent(*scene)) errors.push_back(path + ": " + e);
  }
  return errors;
}

}  // namespace

int CheckScenes(const std::string& dir, std::ostream& out) {
  MemoryPreferenceStore store;
  GameOptions options;
  options.scenesDir = dir;
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>(store, GameComponents(), options);
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return 1;
  }
  // Taken back from the game rather than from dir, so the files checked and the search for
  // unlisted ones use the directory the game itself works with.
  const std::string& scenesDir = game->scenesDir();
  std::set<std::string> listed;
  int broken = 0;
  for (const BuildEntry& entry : game->buildList().entries()) {
    // Several build entries may share a file. It is checked once, and the total counts files, not
    // entries: a list of a, b, a ends with "2 scene files checked".
    if (!listed.insert(entry.file).second) continue;
    std::vector<std::string> errors = CheckSceneFile(*game, scenesDir + "/" + entry.file);
    if (errors.empty()) {
      out << "ok     " << entry.file << '\n';
      continue;
    }
    ++broken;
    out << "error  " << entry.file << '\n';
    for (const std::string& e : errors) out << "  " << e << '\n';
  }
  for (const std::string& file : UnlistedFiles(scenesDir, listed))
    out << "note   " << file << " is not listed in build.json, so no scene loads it\n";
  out << listed.size() << " scene files checked, " << broken << " with errors\n";
  // One broken file is enough for exit code 1, but the loop still goes through the rest, so a
  // single run shows all the errors.
  return broken == 0 ? 0 : 1;
}

}  // namespace tarmac
