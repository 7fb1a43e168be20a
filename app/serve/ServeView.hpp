#pragma once
// What the browser client is told of a game: the whole scene when one loads, then, each frame,
// only what changed. Objects carry their components' scene-file fields as the schema declares
// them, so the client can draw a component class it has never heard of from its fields.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.hpp"

namespace tarmac {

class Game;
class GameObject;
class Scene;

// The world position and rotation a client draws an object at.
Vec3 ViewPosition(const GameObject& object);
Vec3 ViewRotation(const GameObject& object);

// One object with everything the client needs to draw it.
nlohmann::json DescribeObject(const GameObject& object);
// An object's components with their value fields (object references become object ids).
nlohmann::json DescribeComponents(const GameObject& object);

// Whether the scene's driving controls are shown: the objects whose Layout the scene declares
// its driving controls. A scene that declares none has no driving to take away, so driving
// input is let through.
bool DrivingControlsShown(const Scene& scene);

// The parts of the game that are not objects: the main camera, volume, controls to draw.
nlohmann::json DescribeState(Game& game);

class SceneView {
 public:
  // The scene message: every object of the scene, in scene order, and the state.
  nlohmann::json Snapshot(Game& game);
  // The changes since the last Snapshot or Changes: objects whose activation, transform or
  // component values changed (only objects shown or just hidden are compared), removed object
  // ids, and the state when it changed. Empty object when nothing changed.
  nlohmann::json Changes(Game& game);

 private:
  struct Seen {
    bool active = false;
    bool shown = false;
    Vec3 position, rotation;
    std::string components;  // the dump of DescribeComponents, compared as text
  };
  std::map<std::uint32_t, Seen> seen_;
  std::string state_;
  const Scene* scene_ = nullptr;
};

}  // namespace tarmac
