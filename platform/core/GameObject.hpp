#pragma once
// A scene object: name, tag, activation, transform, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

class Component;
class Scene;
class Engine;
class Game;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name, std::uint32_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Unique within its scene, in scene order of creation.
  std::uint32_t id() const { return id_; }

  // The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  // Active itself and through every parent.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object with its children; hiding ends the timed sequences it owns.
  void SetActive(bool active);

  // The transform is a tree: position (metres) and rotation (Euler degrees, y the heading) are
  // relative to the parent, so moving or turning an object carries its children with it. For a
  // root object they are world values. World values are computed from the chain of parents on
  // each call (nothing cached, so a changed parent is seen at once).
  Vec3 position;
  Vec3 rotation;
  Vec3 WorldPosition() const;
  Vec3 WorldRotation() const;
  struct Pose {
    Vec3 position, rotation;
    // A point given in this frame, in world space: what WorldPosition gives a child of an object
    // at this pose, so that a walk over many children reads their parent's pose once.
    Vec3 Place(const Vec3& local) const;
  };
  // Both world values in one walk up the parents.
  Pose WorldPose() const;
  // Sets the local values that put the object at this world position or rotation under its
  // current parent.
  void SetWorldPosition(const Vec3& world);
  void SetWorldRotation(const Vec3& world);
  // A point given in this object's own frame, in world space.
  Vec3 TransformPoint(const Vec3& local) const;
  // The world heading's direction on the ground.
  Vec3 forward() const { return ForwardOf(WorldRotation()); }

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  // Child i, or nullptr (with a log line) when i is out of range.
  GameObject* child(std::size_t index) const;
  GameObject* FindChild(const std::string& name) const;
  const std::vector<GameObject*>& children() const { return children_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The first component of type T, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The first component whose registered type name is typeName.
  Component* GetComponent(const std::string& typeName) const;

  ObjectRef ref() { return ObjectRef(shared_from_this()); }
  Scene& scene() const { return *scene_; }
  Game& game() const;
  Engine& engine() const;
  // "Parent/Child" from the scene root.
  std::string Path() const;
  // How the trace names this object: the component field bound to it, else its path.
  const std::string& TraceName() const;
  void SetTraceName(std::string name) { traceName_ = std::move(name); }
  bool removed() const { return removed_; }

 private:
  friend class Scene;
  friend class Scheduler;
  void RefreshHierarchy(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::uint32_t id_;
  std::uint32_t orderIndex_ = 0;  // position in the scene's order, kept by Scene::Order()
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool removed_ = false;
  std::uint32_t liveSequences_ = 0;  // live sequences it owns, kept by the scheduler
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string traceName_;
  mutable std::string path_;
};

template <class T>
T* ComponentRef<T>::get() const {
  GameObject* object = object_.get();
  return object ? object->GetComponent<T>() : nullptr;
}

template <class T>
T* ObjectRef::GetComponent() const {
  GameObject* object = Resolve();
  return object ? object->GetComponent<T>() : nullptr;
}

template <class Ref>
bool RefList<Ref>::Contains(std::int64_t index) const {
  return IndexInList(binding_, refs_.size(), index);
}

template <class Ref>
GameObject* RefList<Ref>::ObjectOf(const Ref& ref) {
  if constexpr (std::is_same_v<Ref, ObjectRef>)
    return ref.get();
  else
    return ref.object().get();
}

template <class Ref>
FieldBinding& RefList<Ref>::BindingOf(Ref& ref) {
  if constexpr (std::is_same_v<Ref, ObjectRef>)
    return ref.binding();
  else
    return ref.object().binding();
}

template <class Ref>
GameObject* RefList<Ref>::Element(std::int64_t index) const {
  if (!Contains(index)) return nullptr;
  GameObject* object = ObjectOf(refs_[Slot(index)]);
  if (!object) binding_.Element(Slot(index)).Warn(" has been removed");
  return object;
}

template <class Ref>
void RefList<Ref>::SetActive(std::int64_t index, bool active) const {
  if (GameObject* object = Element(index)) object->SetActive(active);
}

template <class Ref>
void RefList<Ref>::SetAllActive(bool active) const {
  for (std::size_t i = 0; i < refs_.size(); ++i) SetActive(static_cast<std::int64_t>(i), active);
}

template <class Ref>
void RefList<Ref>::SetFirstChildActive(std::int64_t index, bool active) const {
  GameObject* object = Element(index);
  if (!object) return;
  if (object->childCount() == 0) {
    binding_.Warn(": " + object->TraceName() + " has no first child");
    return;
  }
  object->child(0)->SetActive(active);
}

template <class Ref>
void RefList<Ref>::Assign(std::vector<Ref> refs) {
  refs_ = std::move(refs);
  Bind(binding_);
}

template <class Ref>
void RefList<Ref>::Bind(const FieldBinding& binding) {
  binding_ = binding;
  for (std::size_t i = 0; i < refs_.size(); ++i) BindingOf(refs_[i]) = binding.Element(i);
}

}  // namespace tarmac
