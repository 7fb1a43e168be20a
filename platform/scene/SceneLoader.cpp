/*
 * Turns a JSON scene file into a Scene, or into a list of errors and no scene. BuildScene reads
 * the text, measures its nesting with DepthLimit, parses it and hands the objects to a Builder,
 * which works in three passes: create objects and components, bind their fields, check the physics
 * values. Binding waits for the first pass to end because a path may name an object further down
 * the file. The Builder adds faults to the caller's list and goes on; if the list has grown by the
 * end, the scene is discarded. ValidateSceneFile runs the same build and keeps just the errors.
 */
#include "platform/scene/SceneLoader.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Shape.hpp"

namespace tarmac {

namespace {

using nlohmann::json;

// Lists and objects within one another, counted from the file's top; real scenes use under 20.
constexpr int kMaxSceneDepth = 100;

// A first pass over the text that only counts nesting; it stops at the first level too deep (or
// at a syntax error, which the real parse then reports).
struct DepthLimit : nlohmann::json_sax<json> {
  int depth = 0;
  bool tooDeep = false;
  bool Enter() {
    // Level 100 passes and level 101 sets the flag. Returning false ends sax_parse there, so no
    // later call can clear it.
    tooDeep = ++depth > kMaxSceneDepth;
    return !tooDeep;
  }
  // Closing a level gives it back, so lists and objects side by side add nothing: the count is of
  // those open at once.
  bool Leave() {
    --depth;
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

// A component whose fields wait for the binding pass. fields points into the parsed document,
// which must stay alive and unchanged until then; it is null when the entry gave no usable
// "fields".
struct PendingFields {
  Component* component;
  const json* fields;
};

// Fills a scene from the parsed list. Objects must run first, then BindAll, then CheckPhysics,
// once each. Errors don't stop a pass, they only collect in the caller's list.
class Builder {
 public:
  Builder(Game& game, Scene& scene, std::string file, std::vector<std::string>& errors)
      : game_(game), scene_(scene), file_(std::move(file)), errors_(errors) {}

  void Objects(const json& list, GameObject* parent) {
    for (const json& entry : list) Object(entry, parent);
  }

  // Shapes, sizes and transforms the physics library could not take (a size of 0, a number too
  // large to be finite), refused here with the field that holds them.
  void CheckPhysics() {
    // Needs BindAll to have run: until then a component's sizes and shape are still the values its
    // class initialises.
    for (GameObject* object : scene_.Order())
      for (const FieldProblem& p : PhysicsProblems(*object))
        Error("object \"" + object->Path() + "\": " + p.field, p.what);
  }

  void BindAll() {
    // The index is a snapshot of names and children, so it is taken once the objects exist and
    // before the first path is resolved.
    IndexChildren();
    for (const PendingFields& p : pending_) Bind(*p.component, p.fields);
  }

 private:
  void Error(const std::string& where, const std::string& what) {
    errors_.push_back(file_ + ": " + where + ": " + what);
  }

  // An integer that an int holds: 99999999999 is an error, not whatever it wraps to.
  static bool IsInt(const json& v) {
    // Unsigned values are tested in their own type first: read as a signed 64-bit number,
    // 18446744073709551615 would become -1 and pass.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    // A number written with a fraction is a float to the parser, so 3.0 is refused here although
    // its value is whole.
    if (!v.is_number_integer()) return false;
    auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  }

  static bool IsVector(const json& v) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const json& n : v)
      if (!n.is_number()) return false;
    return true;
  }

  // Creates one object, then its components, then its children by way of Objects. Without a usable
  // name the entry is skipped along with everything nested in it; after later faults the rest of
  // the entry is still read.
  void Object(const json& entry, GameObject* parent) {
    std::string where = parent ? "object under \"" + parent->Path() + "\"" : "root object";
    // The order matters: indexing a const json by a key it lacks is undefined, so contains comes
    // before the lookup.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      Error(where, "each object needs a \"name\" text");
      return;
    }
    GameObject& object = scene_.CreateObject(entry["name"], parent);
    where = "object \"" + object.Path() + "\"";
    static const std::set<std::string> known{"name",     "tag",        "active",  "position",
                                             "rotation", "components", "children"};
    // An unknown key is an error rather than ignored, so a misspelt "postion" can't quietly leave
    // an object at its default place.
    for (auto& [key, value] : entry.items())
      if (!known.count(key)) Error(where, "unknown key \"" + key + "\"");
    if (entry.contains("tag")) {
      if (entry["tag"].is_string())
        object.SetTag(entry["tag"]);
      else
        Error(where, "\"tag\" must be a text");
    }
    if (entry.contains("active")) {
      if (entry["active"].is_boolean())
        object.SetActive(entry["active"].get<bool>());
      else
        Error(where, "\"active\" must be true or false");
    }
    for (const char* key : {"position", "rotation"}) {
      if (!entry.contains(key)) continue;
      if (!IsVector(entry[key])) {
        Error(where, std::string("\"") + key + "\" must be [x, y, z]");
        // Goes on to the other key, so a bad position and a bad rotation are both reported.
        continue;
      }
      Vec3 v{entry[key][0], entry[key][1], entry[key][2]};
      (std::string(key) == "position" ? object.position : object.rotation) = v;
    }
    if (entry.contains("components")) {
      if (!entry["components"].is_array())
        Error(where, "\"components\" must be a list");
      else
        for (const json& c : entry["components"]) Component(c, object, where);
    }
    if (entry.contains("children")) {
      if (!entry["children"].is_array())
        Error(where, "\"children\" must be a list");
      else
        Objects(entry["children"], &object);
    }
  }

  // Adds one component and queues its fields. An unknown type adds nothing, so faults inside its
  // fields go unreported until the type name is right.
  void Component(const json& entry, GameObject& object, const std::string& where) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Error(where, "each component needs a \"type\" text");
      return;
    }
    std::string typeName = entry["type"];
    const ComponentType* type = game_.registry().Find(typeName);
    if (!type) {
      Error(where, "unknown component \"" + typeName + "\"");
      return;
    }
    for (auto& [key, value] : entry.items())
      if (key != "type" && key != "enabled" && key != "fields")
        Error(where + ": " + typeName, "unknown key \"" + key + "\"");
    // The qualified name is needed because inside this class plain Component means this method.
    tarmac::Component& component = scene_.AddComponent(object, *type);
    if (entry.contains("enabled")) {
      if (entry["enabled"].is_boolean())
        component.SetEnabled(entry["enabled"].get<bool>());
      else
        Error(where + ": " + typeName, "\"enabled\" must be true or false");
    }
    const json* fields = nullptr;
    if (entry.contains("fields")) {
      if (entry["fields"].is_object())
        fields = &entry["fields"];
      else
        Error(where + ": " + typeName, "\"fields\" must be an object");
    }
    // Queued even without fields, since Bind is what reports the required ones as missing.
    pending_.push_back({&component, fields});
  }

  // Turns a path value into an object. A null result has already been reported, so callers skip
  // the item without adding an error.
  GameObject* Resolve(const json& value, const std::string& where) {
    if (!value.is_string()) {
      Error(where, "expected an object path, found " + value.dump());
      return nullptr;
    }
    GameObject* found = FindByPath(value.get<std::string>());
    if (!found) Error(where, "no object at path \"" + value.get<std::string>() + "\"");
    return found;
  }

  // Each object's children by name (the first of a name wins, as Scene::FindByPath has it), so
  // that a file with many objects and long lists of paths binds in n log n, not n squared.
  void IndexChildren() {
    // Roots are filed under a null parent. emplace leaves an existing key alone, which is what
    // makes the first of several equal names win.
    for (GameObject* root : scene_.Roots()) firstChild_.emplace(Key{nullptr, root->name()}, root);
    for (GameObject* object : scene_.Order())
      for (GameObject* child : object->children())
        firstChild_.emplace(Key{object, child->name()}, child);
  }

  // As Scene::FindByPath: "A/B/C" is root A, its first child B, that one's first child C.
  GameObject* FindByPath(const std::string& path) const {
    // For "A/BC" the first turn cuts at index 1 and looks up A under null; the second starts at 2,
    // finds no slash and looks up BC under A. An empty part, as in "A//B", is looked up as an
    // empty name.
    GameObject* current = nullptr;
    std::size_t start = 0;
    while (true) {
      std::size_t slash = path.find('/', start);
      auto it = firstChild_.find(
          Key{current,
              path.substr(start, slash == std::string::npos ? std::string::npos : slash - start)});
      if (it == firstChild_.end()) return nullptr;
      current = it->second;
      if (slash == std::string::npos) return current;
      start = slash + 1;
    }
  }

  void NameForTrace(GameObject& object, const std::string& name) {
    // Only the first field bound to an object names it. Components are bound in the order they
    // were created, and the fields of each in key order, as nlohmann::json sorts its object keys.
    if (!named_.insert(&object).second) return;
    object.SetTraceName(name);
  }

  // Resolves a single path or a list of them into references; a single value is wrapped in a list
  // of one so that both share the loop. Items that fail are left out, and their errors make
  // BuildScene drop the scene.
  std::vector<ObjectRef> ObjectList(const json& value, const FieldDesc& field,
                                    const std::string& where, const std::string& qualified,
                                    bool list) {
    std::vector<ObjectRef> refs;
    if (list && !value.is_array()) {
      Error(where, "expected a list of object paths");
      return refs;
    }
    json items = list ? value : json::array({value});
    for (std::size_t i = 0; i < items.size(); ++i) {
      // null leaves a hole: an optional object the scene does not have.
      if (items[i].is_null() && (!list || field.need == Need::Optional)) {
        // A null single value gives one empty reference. In a list that holds only for optional
        // fields; in a required list null falls through to Resolve, which reports it.
        refs.emplace_back();
        continue;
      }
      GameObject* target = Resolve(items[i], where);
      if (!target) continue;
      // hasComponent is unset for plain object fields, which accept an object whatever it carries.
      if (field.hasComponent && !field.hasComponent(*target)) {
        Error(where, "object \"" + target->Path() + "\" has no " + field.componentType);
        continue;
      }
      // The index is the position in the file, holes included: with [null, "A"] in a field Doors
      // of class Gate, A is named "Gate.Doors[1]".
      NameForTrace(*target, list ? qualified + "[" + std::to_string(i) + "]" : qualified);
      refs.push_back(target->ref());
    }
    return refs;
  }

  // Checks a value, then writes it to the member at address. T must be the member's exact type, as
  // the cast from void* checks nothing. On a mismatch the member keeps its value.
  template <class T, class Check>
  void Scalar(const json& value, void* address, Check ok, const char* expected,
              const std::string& where) {
    if (!ok(value))
      return Error(where, std::string("expected ") + expected + ", found " + value.dump());
    *static_cast<T*>(address) = value.get<T>();
  }

  template <class T, class Check>
  void List(const json& value, void* address, Check ok, const char* expected,
            const std::string& where) {
    if (!value.is_array()) return Error(where, std::string("expected a list of ") + expected);
    // Collected aside, so the member is replaced only when the whole list passes. The first bad
    // item ends the check with one error for the field.
    std::vector<T> items;
    for (const json& v : value) {
      if (!ok(v)) return Error(where, std::string("expected a list of ") + expected);
      items.push_back(v.get<T>());
    }
    *static_cast<std::vector<T>*>(address) = std::move(items);
  }

  // Reads one action object or a list of them, and appends a binding for each that passes.
  void Actions(const json& value, void* address, const std::string& where) {
    auto* bindings = static_cast<std::vector<ActionBinding>*>(address);
    json items = value.is_array() ? value : json::array({value});
    for (const json& item : items) {
      if (!item.is_object() || !item.contains("target") || !item.contains("component") ||
          !item.contains("action") || !item["component"].is_string() ||
          !item["action"].is_string()) {
        Error(where, "each action needs \"target\", \"component\" and \"action\"");
        continue;
      }
      GameObject* target = Resolve(item["target"], where);
      if (!target) continue;
      std::string component = item["component"], action = item["action"];
      const ComponentType* type = game_.registry().Find(component);
      // An unknown component class and an unknown action both leave desc null and share one
      // message. Only the type's actions are searched, so naming an operation fails here too.
      const ActionDesc* desc = type ? type->Action(action) : nullptr;
      if (!desc) {
        Error(where, component + " has no action \"" + action + "\"");
        continue;
      }
      if (!target->GetComponent(component)) {
        Error(where, "object \"" + target->Path() + "\" has no " + component);
        continue;
      }
      // Stays empty for an action without argument. The alternative stored must match desc->arg,
      // because invoke reads it with std::get, which throws on another type.
      ActionArg arg;
      // An explicit null counts as given, so "arg": null is refused even for an action that takes
      // no argument.
      const json* given = item.contains("arg") ? &item["arg"] : nullptr;
      if (desc->arg == ArgKind::Int && given && IsInt(*given))
        arg = given->get<int>();
      else if (desc->arg == ArgKind::String && given && given->is_string())
        arg = given->get<std::string>();
      else if (desc->arg != ArgKind::None || given) {
        Error(where, component + "." + action +
                         (desc->arg == ArgKind::Int      ? " takes an integer \"arg\""
                          : desc->arg == ArgKind::String ? " takes a text \"arg\""
                                                         : " takes no \"arg\""));
        continue;
      }
      bindings->push_back({target->ref(), component, action, arg});
    }
  }

  // Writes the given fields into the component, then looks for required ones that were not given.
  void Bind(tarmac::Component& component, const json* fields) {
    const ComponentType& type = component.type();
    std::string owner = "object \"" + component.gameObject().Path() + "\": " + type.name;
    std::set<std::string> given;
    if (fields) {
      for (auto& [name, value] : fields->items()) {
        const FieldDesc* field = type.Field(name);
        std::string where = owner + "." + name;
        if (!field) {
          Error(owner, "unknown field \"" + name + "\"");
          continue;
        }
        // Recorded before the value is checked, so a required field with a bad value isn't also
        // reported as missing.
        given.insert(name);
        BindField(component, *field, value, where, type.name + "." + name);
      }
    }
    for (const FieldDesc& field : type.fields)
      if (field.need == Need::Required && !given.count(field.name))
        Error(owner + "." + field.name, "required field is missing");
  }

  // Picks the check and the member type by field.kind. The type written here must agree with the
  // member that Schema registers for that kind.
  void BindField(tarmac::Component& component, const FieldDesc& field, const json& value,
                 const std::string& where, const std::string& qualified) {
    auto number = [](const json& v) { return v.is_number(); };
    auto integer = [](const json& v) { return IsInt(v); };
    auto text = [](const json& v) { return v.is_string(); };
    auto boolean = [](const json& v) { return v.is_boolean(); };
    switch (field.kind) {
      case FieldKind::Object:
      case FieldKind::Component:
        // Returning early keeps the member as the class initialised it.
        if (value.is_null() && field.need == Need::Optional) return;
        field.setObjects(component, ObjectList(value, field, where, qualified, false));
        return;
      case FieldKind::Objects:
      case FieldKind::Components:
        field.setObjects(component, ObjectList(value, field, where, qualified, true));
        return;
      case FieldKind::Int:
        return Scalar<int>(value, field.address(component), integer, "an integer", where);
      case FieldKind::Ints:
        return List<int>(value, field.address(component), integer, "integers", where);
      case FieldKind::Float:
        return Scalar<double>(value, field.address(component), number, "a number", where);
      case FieldKind::Floats:
        return List<double>(value, field.address(component), number, "numbers", where);
      case FieldKind::Bool:
        return Scalar<bool>(value, field.address(component), boolean, "true or false", where);
      case FieldKind::String:
        return Scalar<std::string>(value, field.address(component), text, "a text", where);
      case FieldKind::Strings:
        return List<std::string>(value, field.address(component), text, "texts", where);
      case FieldKind::Vector:
        if (!IsVector(value)) return Error(where, "expected [x, y, z]");
        *static_cast<Vec3*>(field.address(component)) = {value[0], value[1], value[2]};
        return;
      case FieldKind::Colour: {
        // Three or four numbers; without the fourth, alpha is 1.0, so [1, 0, 0] becomes (1, 0, 0,
        // 1.0).
        bool ok = value.is_array() && (value.size() == 3 || value.size() == 4);
        for (std::size_t i = 0; ok && i < value.size(); ++i) ok = value[i].is_number();
        if (!ok) return Error(where, "expected a colour [r, g, b] or [r, g, b, a]");
        *static_cast<Color*>(field.address(component)) = {
            value[0], value[1], value[2], value.size() == 4 ? value[3].get<double>() : 1.0};
        return;
      }
      case FieldKind::Actions:
        return Actions(value, field.address(component), where);
    }
  }

  Game& game_;
  Scene& scene_;
  std::string file_;
  std::vector<std::string>& errors_;
  std::vector<PendingFields> pending_;
  std::set<GameObject*> named_;
  using Key = std::pair<const GameObject*, std::string>;
  // Finds a child from its parent and name; a null parent means a root.
  std::map<Key, GameObject*> firstChild_;
};

}  // namespace

std::unique_ptr<Scene> BuildScene(Game& game, const std::string& path, const std::string& name,
                                  int buildIndex, std::vector<std::string>& errors) {
  std::error_code error;
  // An ifstream can open a directory on some systems, so this is tested first. With the error code
  // the call doesn't throw, and a missing path falls through to the open below.
  if (std::filesystem::is_directory(path, error)) {
    errors.push_back(path + ": is a directory, not a scene file");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot read the scene file");
    return nullptr;
  }
  std::ostringstream text;
  // An empty file leaves content empty, which json::parse then reports as invalid JSON.
  text << in.rdbuf();
  const std::string content = text.str();
  // Refused before the document is built: deeper values would overflow the stack of every
  // recursive walk (the builder's, copies, error messages) long before anything could report them.
  DepthLimit depth;
  // The result is ignored because it is false for a syntax error as well; tooDeep tells the two
  // apart.
  json::sax_parse(content, &depth);
  if (depth.tooDeep) {
    errors.push_back(path + ": nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    return nullptr;
  }
  json doc;
  try {
    doc = json::parse(content);
  } catch (const json::exception& e) {
    errors.push_back(path + ": not valid JSON: " + e.what());
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    errors.push_back(path + ": expected {\"objects\": [...]}");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(game, name, buildIndex);
  // The caller's list may already hold errors from elsewhere, so success is judged by growth, not
  // by emptiness.
  std::size_t before = errors.size();
  for (auto& [key, value] : doc.items()) {
    if (key == "gravity" && value.is_boolean())
      scene->SetGravity(value.get<bool>());
    else if (key == "gravity")
      errors.push_back(path + ": \"gravity\" must be true or false");
    else if (key != "objects")
      errors.push_back(path + ": unknown key \"" + key + "\" (objects, gravity)");
  }
  // The builder keeps pointers into doc and references to the scene and errors, so it must not
  // outlive them.
  Builder builder(game, *scene, path, errors);
  builder.Objects(doc["objects"], nullptr);
  // Bind even after structural errors, so one check reports every fault of the file.
  builder.BindAll();
  builder.CheckPhysics();
  if (errors.size() != before) return nullptr;
  return scene;
}

std::vector<std::string> ValidateSceneFile(Game& game, const std::string& path) {
  std::vector<std::string> errors;
  // The returned scene is destroyed at once; the name "check" and index -1 serve only this trial
  // build.
  BuildScene(game, path, "check", -1, errors);
  return errors;
}

}  // namespace tarmac
