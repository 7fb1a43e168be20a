/*
 * Turns a path written in a scenario into one object of the loaded scene, or into an error text
 * saying why not. ResolvePath splits the path at its slashes, lets ResolveFirst interpret the
 * first part in one of several forms, and then walks down through children for the rest. Errors
 * come in two sorts: a path that is wrong as written is marked malformed, while one that merely
 * finds nothing at the moment is not. FirstComponent sets the order in which components are
 * chosen, and the object commands use it as well, so paths and commands agree on which component a
 * class name means.
 */
#include "app/runner/PathResolver.hpp"

#include <charconv>
#include <vector>

#include "app/runner/Closest.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"

namespace tarmac {

namespace {

// Keeps empty parts, so `a//b` gives three parts and a trailing slash gives an empty last one;
// ResolvePath relies on this to reject them.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    // With no slash left, the length is npos minus start, still far larger than the text, and
    // substr cuts it at the end. `Canvas/Panel` yields six characters from 0, then everything from
    // 7.
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

bool ParseIndex(const std::string& text, std::size_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be digits: `2x` stops early, while `-1`, an empty text and a number too
  // large for size_t fail to convert.
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

PathResult Nothing(const std::string& path, const std::string& part, const std::string& why) {
  PathResult r;
  // The part is quoted only when it differs from the whole path, so a path of one part is not
  // named twice.
  r.error = "path \"" + path + "\": " + (part == path ? "" : "\"" + part + "\" ") +
            "found nothing (" + why + ")";
  return r;
}

PathResult Malformed(const std::string& path, const std::string& why) {
  PathResult r;
  r.error = "path \"" + path + "\": " + why;
  r.malformed = true;
  return r;
}

GameObject* FirstNamed(const Scene& scene, const std::string& name) {
  if (GameObject* active = scene.Find(name)) return active;
  // A second pass over all objects, so that one which Find does not return can still be named.
  // Removed objects are not skipped here; ResolvePath checks its final object for that.
  for (GameObject* o : scene.Order())
    if (o->name() == name) return o;
  return nullptr;
}

// "CLASS.field" or "CLASS.field[i]", when CLASS is a registered class with that field.
PathResult ResolveField(Game& game, const std::string& path, const std::string& part,
                        const ComponentType& type) {
  // Skips the class name and its dot. For `MainMenio.LevelBtn[2]` that is 10 characters, leaving
  // `LevelBtn[2]`; the bracket is at 8, the index text is 11 - 8 - 2 = 1 character long, and the
  // name is then cut to `LevelBtn`.
  std::string fieldName = part.substr(type.name.size() + 1);
  bool indexed = false;
  std::size_t index = 0;
  if (std::size_t open = fieldName.find('['); open != std::string::npos) {
    // The closing bracket is tested first, which keeps the length from wrapping below zero when
    // the text ends in `[`. Empty brackets reach ParseIndex and fail there.
    if (fieldName.back() != ']' ||
        !ParseIndex(fieldName.substr(open + 1, fieldName.size() - open - 2), index))
      return Malformed(path, "bad index in \"" + part + "\"");
    indexed = true;
    fieldName.resize(open);
  }
  const FieldDesc* field = type.Field(fieldName);
  if (!field) {
    std::vector<std::string> known;
    for (const FieldDesc& f : type.fields) known.push_back(f.name);
    return Malformed(path, type.name + " has no field \"" + fieldName + "\"" +
                               ClosestNames(fieldName, known, type.name + "."));
  }
  if (!field->getObjects)
    return Malformed(path, type.name + "." + fieldName + " holds a value, not an object");
  // Everything up to here and the two index checks depend on the class alone, so these mistakes
  // are malformed whatever the scene holds.
  bool list = field->kind == FieldKind::Objects || field->kind == FieldKind::Components;
  if (list && !indexed)
    return Malformed(path, type.name + "." + fieldName + " is a list: give an element, [0]");
  if (!list && indexed) return Malformed(path, type.name + "." + fieldName + " is not a list");
  Component* component = FirstComponent(game, type.name);
  if (!component)
    return Nothing(path, part, "no " + type.name + " in scene \"" + game.ActiveSceneName() + "\"");
  std::vector<ObjectRef> refs = field->getObjects(*component);
  // A field that is not a list keeps index 0 and passes through the same check. With three
  // elements, [2] is the last one accepted.
  if (index >= refs.size())
    return Nothing(path, part,
                   type.name + "." + fieldName + " has " + std::to_string(refs.size()) +
                       " element" + (refs.size() == 1 ? "" : "s"));
  PathResult r;
  r.object = refs[index].get();
  if (!r.object) return Nothing(path, part, "its object was removed or is not set");
  return r;
}

// The object names of the scene, and "CLASS.field" for a part with a dot (a mistyped class).
std::string NearNames(Game& game, const std::string& part) {
  std::vector<std::string> known;
  if (part.find('.') != std::string::npos) {
    // Offers only fields that hold objects, since a path through a value field would be refused.
    for (const ComponentType* type : game.registry().All())
      for (const FieldDesc& f : type->fields)
        if (f.getObjects) known.push_back(type->name + "." + f.name);
  } else {
    for (const GameObject* o : game.scene()->Order()) known.push_back(o->name());
  }
  return ClosestNames(part, known);
}

// The forms are tried in a fixed order, and the first that matches decides: an object named `car`
// cannot be reached by that name as the first part. The caller has made sure that a scene is
// loaded and the part is not empty.
PathResult ResolveFirst(Game& game, const std::string& path, const std::string& part) {
  Scene& scene = *game.scene();
  if (part == "car") {
    PathResult r;
    r.object = game.vehicles().playerVehicle();
    if (!r.object) return Nothing(path, part, "no player vehicle in this scene");
    return r;
  }
  if (part[0] == '@') {
    const ComponentType* type = game.registry().Find(part.substr(1));
    if (!type) return Malformed(path, "no component class \"" + part.substr(1) + "\"");
    Component* component = FirstComponent(game, type->name);
    if (!component)
      return Nothing(path, part,
                     "no " + type->name + " in scene \"" + game.ActiveSceneName() + "\"");
    PathResult r;
    r.object = &component->gameObject();
    return r;
  }
  if (part.rfind("tag:", 0) == 0) {
    PathResult r;
    r.object = scene.FindWithTag(part.substr(4));
    if (!r.object) return Nothing(path, part, "no active object has that tag");
    return r;
  }
  // A dot alone does not make a field: if the text before it is no registered class, the part is
  // looked up as an object name, so names containing dots still work.
  if (std::size_t dot = part.find('.'); dot != std::string::npos)
    if (const ComponentType* type = game.registry().Find(part.substr(0, dot)))
      return ResolveField(game, path, part, *type);
  PathResult r;
  r.object = FirstNamed(scene, part);
  if (!r.object) return Nothing(path, part, "no object of that name" + NearNames(game, part));
  return r;
}

}  // namespace

// Returns the first component on an active object in scene order, or else the first on an inactive
// one, or null. If the first holder is hidden and the second shown, the second wins; if both are
// hidden, the first does.
Component* FirstComponent(Game& game, const std::string& typeName) {
  if (!game.scene()) return nullptr;
  Component* inactive = nullptr;
  for (GameObject* o : game.scene()->Order()) {
    if (o->removed()) continue;
    Component* c = o->GetComponent(typeName);
    if (!c) continue;
    if (o->activeInHierarchy()) return c;
    if (!inactive) inactive = c;
  }
  return inactive;
}

PathResult ResolvePath(Game& game, const std::string& path) {
  if (path.empty()) return Malformed(path, "empty path");
  if (!game.scene()) {
    PathResult r;
    r.error = "path \"" + path + "\": no scene is loaded (use launch or load first)";
    return r;
  }
  std::vector<std::string> parts = Split(path);
  // Has to precede the walk, which looks at the first character of each part.
  for (const std::string& part : parts)
    if (part.empty()) return Malformed(path, "an empty part between slashes");
  // A failure here leaves object null, so the loop is skipped and the error is returned as it
  // stands.
  PathResult r = ResolveFirst(game, path, parts[0]);
  std::string walked = parts[0];
  for (std::size_t i = 1; i < parts.size() && r.object; ++i) {
    const std::string& part = parts[i];
    GameObject* parent = r.object;
    // `#` picks a child by position from 0, which can tell apart siblings that share a name.
    if (part[0] == '#') {
      std::size_t index = 0;
      if (!ParseIndex(part.substr(1), index))
        return Malformed(path, "bad child index \"" + part + "\"");
      if (index >= parent->childCount())
        return Nothing(path, part,
                       walked + " has " + std::to_string(parent->childCount()) + " child" +
                           (parent->childCount() == 1 ? "" : "ren"));
      r.object = parent->children()[index];
    } else {
      r.object = parent->FindChild(part);
      if (!r.object) {
        std::vector<std::string> children;
        for (const GameObject* child : parent->children()) children.push_back(child->name());
        return Nothing(path, part,
                       walked + " has no child of that name" + ClosestNames(part, children));
      }
    }
    // Extended after the step succeeds, so a message names the parent that was reached, not the
    // part that failed.
    walked += "/" + part;
  }
  // Passing the path as the part as well keeps it from being quoted twice.
  if (r.object && r.object->removed()) return Nothing(path, path, "it was removed");
  return r;
}

}  // namespace tarmac
