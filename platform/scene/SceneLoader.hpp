#pragma once
// Reads a scene file (JSON) into a scene. The whole file is checked before anything runs: an
// unknown component or field, a path that names no object, a wrong type, a missing required
// field each give an error naming the file, the object and the field, and no scene is built.
//
// A scene file ("gravity" optional: whether bodies fall; unset, a scene with a road or ramp has
// gravity):
//   {"gravity": true,
//    "objects": [{"name": "Canvas", "tag": "UI", "active": true,
//                  "position": [0, 0, 0], "rotation": [0, 90, 0],
//                  "components": [{"type": "MainMenio", "enabled": true,
//                                  "fields": {"LoadingPanel": "Canvas/Loading",
//                                             "LevelBtn": ["Canvas/L1", "Canvas/L2"]}}],
//                  "children": [...]}]}
// Object paths are names from the root down, separated by "/".
#include <memory>
#include <string>
#include <vector>

namespace tarmac {

class Game;
class Scene;

// The scene in file path, or nullptr with errors filled in.
std::unique_ptr<Scene> BuildScene(Game& game, const std::string& path, const std::string& name,
                                  int buildIndex, std::vector<std::string>& errors);
// The errors of the scene file at path; empty when it would load.
std::vector<std::string> ValidateSceneFile(Game& game, const std::string& path);

}  // namespace tarmac
