#pragma once
// What `expect field` reads and `set` writes: the declared fields of a component (by the names
// scene files give them), the few engine properties no scene file sets (a component's enabled
// flag, a material's texture offset, an object's world transform) and the engine-wide settings.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioReader.hpp"

namespace tarmac {

class Component;
class Game;
class GameObject;

// A field by the name a script gives it: CLASS.FIELD[i], or PATH:TYPE.PROPERTY[i].
struct FieldName {
  // The object whose component is read; empty: the first component of CLASS.
  std::string path;
  // CLASS or TYPE.
  std::string type;
  std::string property;
  std::optional<std::size_t> index;
  // As the script gave it.
  std::string Text() const;
};
// Reads CLASS.FIELD[i], or PATH:TYPE.PROPERTY[i] too when pathAllowed.
FieldName ReadFieldName(LineReader& r, bool pathAllowed);
// Numbers, true or false, or a text in quotes: the rest of the line.
FieldValue ReadFieldValue(LineReader& r);

// A property found, or why it could not be read.
struct FieldRead {
  std::optional<FieldValue> value;
  std::string error;
  // The name can never be read (no such property, an index on a single value): a mistake in the
  // script, which no waiting mends.
  bool malformed = false;
};

// The property of a component: a declared field, or `enabled`, or an engine extra
// (`MeshRenderer.textureOffset`); index picks one element of a list or one number of a vector.
FieldRead ReadComponentProperty(Component& component, const std::string& property,
                                std::optional<std::size_t> index);
// `position` or `rotation` of the object's world transform.
FieldRead ReadTransform(const GameObject& object, const std::string& property,
                        std::optional<std::size_t> index);
// An engine-wide setting, "RenderSettings.ambientColor" and the like; nullopt when owner.property
// names none.
std::optional<FieldRead> ReadSetting(Game& game, const std::string& owner,
                                     const std::string& property, std::optional<std::size_t> index);
// The engine-wide settings by name, for messages and the docs.
std::vector<std::string> SettingNames();

// Writes a declared value field of the component (or one element of a list, one number of a
// vector); the error when the value does not fit, else empty.
std::string WriteComponentField(Component& component, const std::string& field,
                                std::optional<std::size_t> index, const FieldValue& value);

// The value as a script would write it: `1 0.5 2`, `true`, `"text"`.
std::string DescribeValue(const FieldValue& value);

}  // namespace tarmac
