#include "platform/core/GameObject.hpp"

#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Scheduler.hpp"

namespace tarmac {

GameObject::GameObject(Scene& scene, std::string name, std::uint32_t id)
    : scene_(&scene), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() = default;

Game& GameObject::game() const {
  return scene_->game();
}

Engine& GameObject::engine() const {
  return scene_->engine();
}

GameObject* GameObject::child(std::size_t index) const {
  if (index < children_.size()) return children_[index];
  engine().Warn("child " + std::to_string(index) + " of " + TraceName() + " does not exist (" +
                std::to_string(children_.size()) + " children)");
  return nullptr;
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (GameObject* c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

Component* GameObject::GetComponent(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

std::string GameObject::Path() const {
  if (path_.empty()) path_ = parent_ ? parent_->Path() + "/" + name_ : name_;
  return path_;
}

const std::string& GameObject::TraceName() const {
  if (traceName_.empty()) return path_.empty() ? (Path(), path_) : path_;
  return traceName_;
}

// Zero parts are skipped rather than added, so that an object under parents at the origin keeps
// its values bit for bit (0 + -0.0 would give +0.0).
Vec3 GameObject::Pose::Place(const Vec3& local) const {
  Vec3 turned = Rotate(rotation, local);
  return IsZero(position) ? turned : position + turned;
}

GameObject::Pose GameObject::WorldPose() const {
  if (!parent_) return {position, rotation};
  Pose frame = parent_->WorldPose();
  return {frame.Place(position), ComposeEuler(frame.rotation, rotation)};
}

Vec3 GameObject::WorldPosition() const {
  return parent_ ? parent_->WorldPose().Place(position) : position;
}

Vec3 GameObject::WorldRotation() const {
  return parent_ ? ComposeEuler(parent_->WorldRotation(), rotation) : rotation;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
  return WorldPose().Place(local);
}

void GameObject::SetWorldPosition(const Vec3& world) {
  if (!parent_) {
    position = world;
    return;
  }
  Pose frame = parent_->WorldPose();
  Vec3 offset = IsZero(frame.position) ? world : world - frame.position;
  position = IsZero(frame.rotation) ? offset : RotationOf(frame.rotation).Transposed() * offset;
}

void GameObject::SetWorldRotation(const Vec3& world) {
  rotation = parent_ ? RelativeEuler(parent_->WorldRotation(), world) : world;
}

void GameObject::SetActive(bool active) {
  if (removed_) return;
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!scene_->open()) {
    RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    return;
  }
  engine().Emit(active ? "show" : "hide", TraceName());
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // Hiding an object ends the sequences it (or a child) owns, before anything else runs.
  if (!active) engine().scheduler().EndInactiveOwners(this);
}

void GameObject::RefreshHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && scene_->open())
    for (auto& c : components_) c->RefreshEnabledState();
  // A callback above may have set this object's flag again (an OnDisable that shows it): the
  // children follow the state that holds now, not the one this call began with.
  for (GameObject* c : children_) c->RefreshHierarchy(activeInHierarchy_);
}

}  // namespace tarmac
