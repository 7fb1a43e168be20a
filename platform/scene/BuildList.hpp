#pragma once
// The scenes the game can load, by name and build index, read from scenes/build.json.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarmac {

// A scene or build file that cannot be used; the message names the file, object and field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BuildEntry {
  std::string name;  // as loading calls give it ("MainMenio")
  std::string file;  // relative to the scenes folder
};

class BuildList {
 public:
  // Reads dir/build.json: {"scenes": [{"name", "file"}, ...], "aliases": {"other name": "name"}};
  // throws SceneError when it is missing or malformed.
  static BuildList Load(const std::string& dir);
  // The build index of a scene name or alias.
  std::optional<int> IndexOf(const std::string& name) const;
  const BuildEntry* At(int index) const;
  const std::vector<BuildEntry>& entries() const { return entries_; }

 private:
  std::vector<BuildEntry> entries_;
  std::map<std::string, std::string> aliases_;
};

}  // namespace tarmac
