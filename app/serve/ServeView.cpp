/*
 * Turns a running game into JSON for a browser client: the full scene once, then only the
 * differences. Snapshot describes the objects in scene order and remembers in seen_ what it sent;
 * Changes compares the live objects with that memory, rebuilds it as it goes, and falls back to
 * Snapshot when the game's scene is no longer the one in scene_. What belongs to no object is
 * described by DescribeState and compared as one text, state_. Each call moves the remembered
 * baseline forward, so a message that is dropped is not repeated by the next call.
 */
#include "app/serve/ServeView.hpp"

#include <cmath>

#include "platform/components/Camera.hpp"
#include "platform/components/Layout.hpp"
#include "platform/components/MeshRenderer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/CharacterController.hpp"
#include "platform/packages/MinimapRenderer.hpp"
#include "platform/packages/VehicleController.hpp"

namespace tarmac {

namespace {

using nlohmann::json;

// Positions to a tenth of a millimetre: small messages, and a car at rest sends nothing.
double Round(double value) {
  // 1.23456 becomes 12345.6, rounds to 12346 and goes out as 1.2346. Rotations and texture offsets
  // get the same rounding.
  return std::round(value * 1e4) / 1e4;
}

json Triple(const Vec3& v) {
  return json::array({Round(v.x), Round(v.y), Round(v.z)});
}

// A reference without an object becomes null instead of being skipped, so a list of references
// keeps its length and each entry its index.
json Id(const ObjectRef& ref) {
  GameObject* object = ref.get();
  return object ? json(object->id()) : json(nullptr);
}

// The field's kind decides which C++ type its address is cast to, so a kind declared for a member
// of another type would read the wrong memory.
json FieldValue(Component& component, const FieldDesc& field) {
  switch (field.kind) {
    case FieldKind::Object:
    case FieldKind::Component:
      // A single reference must still yield a list of one, even when unset: front() on an empty
      // list is undefined.
      return Id(field.getObjects(component).front());
    case FieldKind::Objects:
    case FieldKind::Components: {
      json ids = json::array();
      for (const ObjectRef& ref : field.getObjects(component)) ids.push_back(Id(ref));
      return ids;
    }
    case FieldKind::Int:
      return *static_cast<int*>(field.address(component));
    case FieldKind::Ints:
      return *static_cast<std::vector<int>*>(field.address(component));
    case FieldKind::Float:
      // Sent at full precision, unlike the vectors below, so even a tiny step of a float field
      // counts as a change of its object's components.
      return *static_cast<double*>(field.address(component));
    case FieldKind::Floats:
      return *static_cast<std::vector<double>*>(field.address(component));
    case FieldKind::Bool:
      return *static_cast<bool*>(field.address(component));
    case FieldKind::String:
      return *static_cast<std::string*>(field.address(component));
    case FieldKind::Strings:
      return *static_cast<std::vector<std::string>*>(field.address(component));
    case FieldKind::Vector:
      return Triple(*static_cast<Vec3*>(field.address(component)));
    case FieldKind::Colour: {
      const Color& c = *static_cast<Color*>(field.address(component));
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Actions:
      // Action bindings are not sent: the field gets the null below, and a full description lists
      // its name with that null.
      break;
  }
  return nullptr;
}

// Object references are wanted in the scene message only; per frame they cost without changing.
bool IsReference(FieldKind kind) {
  return kind == FieldKind::Object || kind == FieldKind::Objects || kind == FieldKind::Component ||
         kind == FieldKind::Components || kind == FieldKind::Actions;
}

// Without references, those fields are skipped before they are read. The enabled flag is part of
// each entry, so switching a component off is a change even if no field moved. nlohmann's json
// keeps object keys sorted, so equal values give equal dumps, which the comparison in Changes
// relies on.
json Components(const GameObject& object, bool withReferences) {
  json list = json::array();
  for (const auto& component : object.components()) {
    json fields = json::object();
    for (const FieldDesc& field : component->type().fields)
      if (withReferences || !IsReference(field.kind))
        if (json value = FieldValue(*component, field); !value.is_null() || withReferences)
          fields[field.name] = std::move(value);
    // Not a scene field but what the material shows: the client slides the texture by it.
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get()))
      fields["textureOffset"] =
          json::array({Round(mesh->textureOffset.x), Round(mesh->textureOffset.y)});
    list.push_back(
        {{"type", component->TypeName()}, {"enabled", component->enabled()}, {"fields", fields}});
  }
  return list;
}

const char* StyleName(ControlStyle style) {
  return style == ControlStyle::TouchButtons ? "buttons" : "wheel";
}

// One character controller that is enabled on an active object is enough; a hidden walker does not
// count.
bool OnFoot(const Scene& scene) {
  for (GameObject* object : scene.Order())
    if (auto* character = object->GetComponent<CharacterController>())
      if (character->isActiveAndEnabled()) return true;
  return false;
}

// The camera the shown minimap draws from: the renderer points at it while the game runs, which
// the per-frame changes (values only) would not tell.
json MinimapCamera(const Scene& scene) {
  // The first active minimap in scene order that has a camera wins; one still without a camera is
  // passed over, not reported as null.
  for (GameObject* object : scene.Order())
    if (auto* minimap = object->GetComponent<MinimapRenderer>())
      if (minimap->isActiveAndEnabled() && minimap->camera()) return minimap->camera()->id();
  return nullptr;
}

}  // namespace

Vec3 ViewPosition(const GameObject& object) {
  return object.WorldPosition();
}

Vec3 ViewRotation(const GameObject& object) {
  return object.WorldRotation();
}

// Reference fields are left out, so a components change lacks them; the client has them from the
// object's full description.
json DescribeComponents(const GameObject& object) {
  return Components(object, false);
}

json DescribeObject(const GameObject& object) {
  return {{"id", object.id()},
          {"parent", object.parent() ? json(object.parent()->id()) : json(nullptr)},
          {"name", object.name()},
          {"path", object.Path()},
          {"traceName", object.TraceName()},  // how the events of the trace name it
          {"tag", object.tag()},
          {"active", object.activeSelf()},
          {"shown", object.activeInHierarchy()},
          {"position", Triple(ViewPosition(object))},
          {"rotation", Triple(ViewRotation(object))},
          {"components", Components(object, true)}};
}

// One shown layout is enough, wherever it stands in the order: with the first hidden and the
// second shown the answer is true. It is false only when at least one is declared and all of those
// are hidden.
bool DrivingControlsShown(const Scene& scene) {
  bool declared = false;
  for (GameObject* object : scene.Order())
    if (auto* layout = object->GetComponent<Layout>(); layout && layout->drivingControls) {
      if (object->activeInHierarchy()) return true;
      declared = true;
    }
  return !declared;
}

json DescribeState(Game& game) {
  json state = {{"scene", game.ActiveSceneName()},
                {"volume", game.listener().volume()},
                {"timeScale", game.timeScale()},
                {"style", StyleName(game.vehicles().controlStyle())}};
  // There may be no scene; the entries that need one then become null or false, and the message
  // keeps the same keys.
  Scene* scene = game.scene();
  Camera* camera = scene ? MainCamera(*scene) : nullptr;
  state["mainCamera"] = camera ? json(camera->gameObject().id()) : json(nullptr);
  GameObject* car = game.vehicles().playerVehicle();
  state["car"] = car ? json(car->id()) : json(nullptr);
  // What a speedometer shows: the speed as the car's vehicle controller reports it, in km/h.
  auto* controller = car ? car->GetComponent<VehicleController>() : nullptr;
  // Kept to a tenth, so smaller jitter does not resend the state: 87.46 becomes 874.6, rounds to
  // 875 and is sent as 87.5.
  state["speed"] = controller ? std::round(controller->speedKmh() * 10) / 10 : 0.0;
  state["driving"] = scene && car && car->activeInHierarchy() && DrivingControlsShown(*scene);
  state["onFoot"] = scene && OnFoot(*scene);
  state["minimapCamera"] = scene ? MinimapCamera(*scene) : json(nullptr);
  return state;
}

json SceneView::Snapshot(Game& game) {
  // Forgets the previous scene first, or its ids would be reported as removed by the next Changes.
  seen_.clear();
  scene_ = game.scene();
  json objects = json::array();
  if (scene_)
    for (GameObject* object : scene_->Order()) {
      objects.push_back(DescribeObject(*object));
      // Components are dumped only for objects that are shown, since Changes does not compare
      // hidden ones.
      seen_[object->id()] = {object->activeSelf(), object->activeInHierarchy(),
                             ViewPosition(*object), ViewRotation(*object),
                             object->activeInHierarchy() ? DescribeComponents(*object).dump() : ""};
    }
  json state = DescribeState(game);
  state_ = state.dump();
  return {{"type", "scene"},
          {"name", game.ActiveSceneName()},
          {"index", game.ActiveBuildIndex()},
          {"objects", std::move(objects)},
          {"state", std::move(state)}};
}

json SceneView::Changes(Game& game) {
  // The result can thus be a whole scene message with its "type" entry instead of a change list; a
  // caller has to handle both.
  if (game.scene() != scene_) return Snapshot(game);
  json changes = json::array();
  std::map<std::uint32_t, Seen> now;
  if (scene_)
    for (GameObject* object : scene_->Order()) {
      auto it = seen_.find(object->id());
      if (it == seen_.end()) {
        // An object that appeared since the last call goes out whole, references included. It
        // enters the new baseline at once, and there is nothing older to compare it with.
        changes.push_back(DescribeObject(*object));
        now[object->id()] = {object->activeSelf(), object->activeInHierarchy(),
                             ViewPosition(*object), ViewRotation(*object), ""};
        continue;
      }
      Seen seen = it->second;
      json change = json::object();
      bool shown = object->activeInHierarchy();
      // The chained assignments update the message and the remembered copy together, so the
      // baseline stays equal to what was sent.
      if (seen.active != object->activeSelf())
        change["active"] = seen.active = object->activeSelf();
      if (seen.shown != shown) change["shown"] = seen.shown = shown;
      // Hidden objects are not compared: whatever changed shows when they are shown again.
      if (shown) {
        Vec3 p = ViewPosition(*object), r = ViewRotation(*object);
        // Both sides are rounded before comparing, and the baseline moves only when a value is
        // sent, so slow drift adds up until it shows. From 1.00000, a step to 1.00004 still rounds
        // to 1.0000 and is silent; the next, to 1.00008, rounds to 1.0001 and is sent.
        if (!(Triple(p) == Triple(seen.position))) change["position"] = Triple(seen.position = p);
        if (!(Triple(r) == Triple(seen.rotation))) change["rotation"] = Triple(seen.rotation = r);
        json components = DescribeComponents(*object);
        std::string dump = components.dump();
        if (dump != seen.components) {
          change["components"] = std::move(components);
          seen.components = std::move(dump);
        }
      }
      // The id is added last, because an entry holding an id would no longer be empty and every
      // object would be sent each frame.
      if (!change.empty()) {
        change["id"] = object->id();
        changes.push_back(std::move(change));
      }
      now[object->id()] = std::move(seen);
    }
  json removed = json::array();
  // Ids known before but not met in this pass are gone from the scene. This has to run before
  // seen_ is replaced, as it needs both maps.
  for (const auto& [id, seen] : seen_)
    if (!now.count(id)) removed.push_back(id);
  seen_ = std::move(now);

  json message = json::object();
  if (!changes.empty()) message["changes"] = std::move(changes);
  if (!removed.empty()) message["removed"] = std::move(removed);
  json state = DescribeState(game);
  // The state is sent whole even if one entry differs, such as a speed going from 87.5 to 87.6.
  if (std::string dump = state.dump(); dump != state_) {
    state_ = std::move(dump);
    message["state"] = std::move(state);
  }
  return message;
}

}  // namespace tarmac
