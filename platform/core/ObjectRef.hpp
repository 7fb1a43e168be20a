#pragma once
// Safe references from components to scene objects: a removed object reads as absent.
#include <memory>

namespace tarmac {

class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(const std::shared_ptr<GameObject>& object) : object_(object) {}
  // The object, or nullptr once it is removed or its scene replaced.
  GameObject* get() const { return object_.lock().get(); }
  bool IsValid() const { return !object_.expired(); }
  explicit operator bool() const { return IsValid(); }
  GameObject* operator->() const { return get(); }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

 private:
  std::weak_ptr<GameObject> object_;
};

// A reference to the first component of type T on a scene object.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(ObjectRef object) : object_(std::move(object)) {}
  // The component, or nullptr when the object is gone or carries no T.
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  const ObjectRef& object() const { return object_; }
  ObjectRef& object() { return object_; }

 private:
  ObjectRef object_;
};

}  // namespace tarmac
