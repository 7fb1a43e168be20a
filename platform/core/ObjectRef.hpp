#pragma once
// Safe references from components to scene objects: a removed object reads as absent.
//
// A reference that fills a component's declared field knows which field it fills (its binding:
// the owner's class and the field's name, set when the component is created), so a step that
// finds it missing warns in the field's own name ("Gamemanager_racing.UI is missing") without the
// caller spelling it. Copies carry the binding: a manager's panel shown by another component still
// warns as the manager's field. A reference made in code is unbound and fails silently.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarmac {

class Engine;
class GameObject;

// The field a reference fills: "OWNER.field" or, for a list element, "OWNER.field[index]".
struct FieldBinding {
  Engine* engine = nullptr;            // where warnings go; null for an unbound reference
  const std::string* owner = nullptr;  // the registered class name, which outlives every scene
  const char* field = nullptr;         // the declared field's name, owned by the class's schema
  std::int64_t index = -1;             // the element's index in a list field, -1 for a field
  bool bound() const { return engine != nullptr; }
  // "OWNER.field" or "OWNER.field[index]"; "(unbound reference)" when unbound.
  std::string Where() const;
  // Warns "WHERE" + text in the game's trace; nothing when unbound.
  void Warn(std::string_view text) const;
  FieldBinding Element(std::size_t i) const {
    FieldBinding element = *this;
    element.index = static_cast<std::int64_t>(i);
    return element;
  }
};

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

  // The object, or nullptr with the warning "WHERE is missing".
  GameObject* Resolve() const;
  // Shows or hides the object; a missing one is skipped with the warning "WHERE is missing".
  void SetActive(bool active) const;
  // The object's first T; nullptr with the warning "WHERE is missing" when the object is gone,
  // and silently when it carries no T.
  template <class T>
  T* GetComponent() const;

  // Makes this reference the one a scene filled: an assignment keeps the binding it had.
  void Bind(const FieldBinding& binding) { binding_ = binding; }
  const FieldBinding& binding() const { return binding_; }
  FieldBinding& binding() { return binding_; }
  // Points the reference at what other points at, keeping this reference's own binding.
  void Rebind(const ObjectRef& other) { object_ = other.object_; }

 private:
  std::weak_ptr<GameObject> object_;
  FieldBinding binding_;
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
  // The component, or nullptr with the warning "WHERE is missing".
  T* Resolve() const {
    T* component = get();
    if (!component) object_.binding().Warn(" is missing");
    return component;
  }
  const ObjectRef& object() const { return object_; }
  ObjectRef& object() { return object_; }

 private:
  ObjectRef object_;
};

// The references of a list field, in the scene's order. Every lookup by index is checked: an index
// outside the list is skipped with "WHERE[i] does not exist (n elements)", a removed element with
// "WHERE[i] has been removed".
template <class Ref>
class RefList {
 public:
  RefList() = default;
  std::size_t size() const { return refs_.size(); }
  bool empty() const { return refs_.empty(); }
  auto begin() const { return refs_.begin(); }
  auto end() const { return refs_.end(); }
  const std::vector<Ref>& refs() const { return refs_; }

  // Whether index names an element; when not, warns that it does not exist.
  bool Contains(std::int64_t index) const;
  // The element's reference (binding included), or nullptr when index is outside the list.
  const Ref* At(std::int64_t index) const {
    return Contains(index) ? &refs_[Slot(index)] : nullptr;
  }
  // The element's object, or nullptr with a warning when it is outside the list or removed.
  GameObject* Element(std::int64_t index) const;
  // Shows or hides one element; a missing one is skipped with a warning.
  void SetActive(std::int64_t index, bool active) const;
  // Shows or hides every element.
  void SetAllActive(bool active) const;
  // Shows or hides the first child (a highlight or a lock image) of an element.
  void SetFirstChildActive(std::int64_t index, bool active) const;

  // Fills the list, each element bound as "OWNER.field[i]".
  void Assign(std::vector<Ref> refs);
  void Bind(const FieldBinding& binding);
  const FieldBinding& binding() const { return binding_; }

 private:
  static std::size_t Slot(std::int64_t index) { return static_cast<std::size_t>(index); }
  static GameObject* ObjectOf(const Ref& ref);
  static FieldBinding& BindingOf(Ref& ref);
  std::vector<Ref> refs_;
  FieldBinding binding_;
};

using ObjectRefList = RefList<ObjectRef>;
template <class T>
using ComponentRefList = RefList<ComponentRef<T>>;

// A list of scene-supplied values (prices, score thresholds) with checked lookups, warning as
// RefList does.
template <class T>
class ValueList {
 public:
  ValueList() = default;
  ValueList(std::initializer_list<T> values) : values_(values) {}
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
  // Whether index names an element; when not, warns that it does not exist.
  bool Contains(std::int64_t index) const;
  // The element, or nullptr with that warning.
  const T* At(std::int64_t index) const {
    return Contains(index) ? &values_[static_cast<std::size_t>(index)] : nullptr;
  }
  std::vector<T>& values() { return values_; }
  const std::vector<T>& values() const { return values_; }
  void Bind(const FieldBinding& binding) { binding_ = binding; }
  const FieldBinding& binding() const { return binding_; }

 private:
  std::vector<T> values_;
  FieldBinding binding_;
};

// Whether index fits a list of size elements; when not, warns "WHERE[index] does not exist (size
// elements)" through binding.
bool IndexInList(const FieldBinding& binding, std::size_t size, std::int64_t index);

template <class T>
bool ValueList<T>::Contains(std::int64_t index) const {
  return IndexInList(binding_, values_.size(), index);
}

}  // namespace tarmac
