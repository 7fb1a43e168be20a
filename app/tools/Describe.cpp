// `tarmac describe SCENE`: what a scenario can address in a scene, without reading its JSON.
#include <memory>

#include "app/Commands.hpp"
#include "app/GameComponents.hpp"
#include "platform/components/Button.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac {

namespace {

// These words are the command's output and differ from the enumerators in places: Float prints as
// "number", Bool as "flag", String as "text". The switch has no default, so a compiler can warn
// when a new kind is not handled.
const char* KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Object:
      return "object";
    case FieldKind::Objects:
      return "objects";
    case FieldKind::Component:
      return "component";
    case FieldKind::Components:
      return "components";
    case FieldKind::Int:
      return "int";
    case FieldKind::Ints:
      return "ints";
    case FieldKind::Float:
      return "number";
    case FieldKind::Floats:
      return "numbers";
    case FieldKind::Bool:
      return "flag";
    case FieldKind::String:
      return "text";
    case FieldKind::Strings:
      return "texts";
    case FieldKind::Vector:
      return "vector";
    case FieldKind::Colour:
      return "colour";
    case FieldKind::Actions:
      return "actions";
  }
  return "?";
}

// The leading space belongs to the result, so the caller can append it directly: an int 3 gives "
// 3", a string gives its text in quotes, and an action without an argument adds nothing.
std::string ArgText(const ActionArg& arg) {
  if (const int* i = std::get_if<int>(&arg)) return " " + std::to_string(*i);
  if (const std::string* s = std::get_if<std::string>(&arg)) return " \"" + *s + "\"";
  return "";
}

// The objects a field binds, by path; what a scenario's CLASS.field[i] reaches.
std::string Bound(Component& component, const FieldDesc& field) {
  // Value fields have no getObjects to call; they print only their name and kind.
  if (!field.getObjects) return "";
  std::string text;
  for (const ObjectRef& ref : field.getObjects(component)) {
    const GameObject* object = ref.get();
    // An unset reference keeps its place as "(none)", so the position in the line is the index to
    // use: in " = A, (none), C", C is at index 2.
    text += (text.empty() ? " = " : ", ") + (object ? object->Path() : std::string("(none)"));
  }
  return text;
}

void DescribeComponent(Component& component, std::ostream& out) {
  const ComponentType& type = component.type();
  out << "  " << type.name << (component.enabled() ? "" : "  (disabled)") << '\n';
  for (const FieldDesc& field : type.fields)
    out << "    ." << field.name << "  " << KindName(field.kind) << Bound(component, field) << '\n';
  // Button actions and the operations other components call, apart: a scene binds only the
  // first, a scenario's `call` reaches both.
  auto list = [&out](const char* title, const std::vector<ActionDesc>& entries) {
    // A component without entries of this sort gets no title line.
    if (entries.empty()) return;
    out << "    " << title << ':';
    for (const ActionDesc& entry : entries)
      out << ' ' << entry.name
          << (entry.arg == ArgKind::Int      ? "(int)"
              : entry.arg == ArgKind::String ? "(text)"
                                             : "");
    out << '\n';
  };
  list("actions", type.actions);
  list("operations", type.operations);
  // Only a Button has press bindings. They are printed one to a line in the order onClick holds
  // them.
  if (auto* button = dynamic_cast<Button*>(&component))
    for (const ActionBinding& binding : button->onClick())
      out << "    on press: " << binding.component << '.' << binding.action << ArgText(binding.arg)
          << '\n';
}

}  // namespace

int DescribeScene(const std::string& sceneName, const std::string& scenesDir, std::ostream& out) {
  // The command works on a store of its own, so describing a scene needs no player's save. It is
  // declared before the game, which is built on it and so is destroyed first.
  MemoryPreferenceStore store;
  GameOptions options;
  options.scenesDir = scenesDir;
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>(store, GameComponents(), options);
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return 1;
  }
  // An unknown name ends with the usage code, which sets a mistyped scene apart from one that is
  // listed but fails to build (exit code 1).
  const std::optional<int> index = game->buildList().IndexOf(sceneName);
  if (!index) {
    out << "no scene \"" << sceneName << "\" in " << game->scenesDir() << "/build.json\n";
    return kUsageError;
  }
  // At can be dereferenced without a check because the index has just come from the same list.
  const BuildEntry& entry = *game->buildList().At(*index);
  std::vector<std::string> errors;
  std::unique_ptr<Scene> scene =
      BuildScene(*game, game->scenesDir() + "/" + entry.file, entry.name, *index, errors);
  // Whether there is a scene to describe decides here, not whether errors is empty, unlike the
  // scene check, where any error counts.
  if (!scene) {
    for (const std::string& e : errors) out << e << '\n';
    return 1;
  }
  out << "scene " << entry.name << " (build index " << *index << ", " << entry.file << ")\n";
  for (GameObject* object : scene->Order()) {
    out << object->Path();
    if (!object->tag().empty() && object->tag() != "Untagged") out << "  tag:" << object->tag();
    // Shows the object's own flag only: a child that is active itself but sits under an inactive
    // parent carries no mark, so look at its parents' lines too.
    if (!object->activeSelf()) out << "  (inactive)";
    out << '\n';
    // Inactive objects and disabled components are described as well, since a scene may switch
    // them on later.
    for (const auto& component : object->components()) DescribeComponent(*component, out);
  }
  return 0;
}

}  // namespace tarmac
