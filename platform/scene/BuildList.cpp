/*
 * Reads the list of scenes from build.json, then answers lookups by name, alias or index. Load
 * checks the scenes before the aliases, since an alias is accepted only if IndexOf can already
 * find its target. The first fault throws a SceneError, so a list is returned only when the whole
 * file passed.
 */
#include "platform/scene/BuildList.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace tarmac {

BuildList BuildList::Load(const std::string& dir) {
  std::string path = dir + "/build.json";
  std::error_code error;
  // The error_code form does not throw; a path that does not exist gives false here and is
  // reported by the failed open below.
  if (std::filesystem::is_directory(path, error))
    throw SceneError(path + ": is a directory, not the build list");
  std::ifstream in(path);
  if (!in) throw SceneError(path + ": cannot read the build list");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw SceneError(path + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw SceneError(path + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
  BuildList list;
  std::set<std::string> names;
  for (const auto& entry : doc["scenes"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("file") || !entry["file"].is_string())
      throw SceneError(path + ": scene " + std::to_string(list.entries_.size()) +
                       " needs a \"name\" and a \"file\"");
    std::string file = entry["file"];
    // Scene files live in the scenes folder; a build list cannot point elsewhere.
    if (file.find("..") != std::string::npos || file.empty() || file.front() == '/')
      throw SceneError(path + ": scene file \"" + file + "\" must be inside the scenes folder");
    std::string name = entry["name"];
    if (!names.insert(name).second)
      throw SceneError(path + ": scene name \"" + name + "\" is listed twice");
    list.entries_.push_back({name, file});
  }
  // The first entry is the launch scene: without one the game has nothing to start.
  if (list.entries_.empty())
    throw SceneError(path + ": lists no scenes; the first one listed is the launch scene");
  // Other names that loading calls use for a listed scene ("Mainmenu" for "MainMenio").
  if (doc.contains("aliases")) {
    if (!doc["aliases"].is_object())
      throw SceneError(path + ": \"aliases\" must map names to listed scene names");
    // Keys come in sorted order and a target may be an alias stored earlier, so "b" to "a" works
    // once "a" is in. An alias to itself or to a later alias is refused, which keeps the recursion
    // in IndexOf finite.
    for (const auto& [alias, target] : doc["aliases"].items()) {
      if (!target.is_string() || !list.IndexOf(target.get<std::string>()))
        throw SceneError(path + ": alias \"" + alias + "\" must name a listed scene");
      // IndexOf looks at aliases first, so an alias equal to a scene name would hide that scene.
      if (names.count(alias)) throw SceneError(path + ": alias \"" + alias + "\" is a scene name");
      list.aliases_[alias] = target.get<std::string>();
    }
  }
  return list;
}

// The index is the entry's place in the file, from 0; names match exactly, case included.
std::optional<int> BuildList::IndexOf(const std::string& name) const {
  if (auto alias = aliases_.find(name); alias != aliases_.end()) return IndexOf(alias->second);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

// Returns nullptr for a negative or too large index. The pointer leads into entries_, so it must
// not outlive the list.
const BuildEntry* BuildList::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

}  // namespace tarmac
