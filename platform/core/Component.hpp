#pragma once
// The base of every behaviour placed on a scene object.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/GameObject.hpp"

namespace tarmac {

struct ComponentType;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  // The whole game, for game code (which includes Game.hpp to use it).
  Game& game() const { return object_->game(); }
  // What the engine's own components need of it: the trace, the clock, the sequences, physics
  // and input.
  Engine& engine() const { return object_->engine(); }
  // The registered class name ("MainMenio", "Camera").
  const std::string& TypeName() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  // Enables or disables the component; disabling does not end the sequences it started.
  void SetEnabled(bool enabled);
  // Enabled on an object active in the hierarchy.
  bool isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && !object_->removed();
  }
  bool started() const { return started_; }

  // Once, before the first Update, the first time the component is enabled on an active object.
  virtual void Start() {}
  // Every frame while enabled on an active object.
  virtual void Update() {}
  // Physics reports, delivered to every component of the object, enabled or not.
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerStay(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(GameObject& /*other*/) {}
  // When the component becomes active and enabled, and when it stops being so.
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  // Trace events (see Engine): an effect a player could notice, a skipped operation ("warn"),
  // the developer log, never shown to the player ("log").
  void Emit(std::string_view kind, std::string_view subject, std::string_view detail = {}) const;
  void Warn(const std::string& text) const;
  void Log(std::string_view text) const;

 private:
  friend class Scene;
  friend class GameObject;
  friend class Game;
  // Calls OnEnable or OnDisable when active-and-enabled changed.
  void RefreshEnabledState();
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::uint32_t index_ = 0;  // among its object's components
  bool enabled_ = true;
  bool started_ = false;
  bool wasActiveAndEnabled_ = false;
  // Membership of the scene's frame lists (see Scene::RunPendingStarts and RunUpdates).
  bool queuedForStart_ = false;
  bool inUpdates_ = false;
};

}  // namespace tarmac
