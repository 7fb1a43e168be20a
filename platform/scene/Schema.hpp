#pragma once
// Each component class declares its scene-file fields, its button actions and the operations
// other components call once, in a static Describe(Schema<Self>&). That one declaration drives
// binding, validation, the runner's field paths and its `call` command.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace tarmac {

enum class FieldKind {
  Object,      // ObjectRef, a path
  Objects,     // ObjectRefList, a list of paths
  Component,   // ComponentRef<T>, a path to an object carrying a T
  Components,  // ComponentRefList<T>
  Int,         // int
  Ints,        // std::vector<int> or ValueList<int>
  Float,       // double
  Floats,      // std::vector<double> or ValueList<double>
  Bool,        // bool
  String,      // std::string
  Strings,     // std::vector<std::string> or ValueList<std::string>
  Vector,      // Vec3, [x, y, z]
  Colour,      // Color, [r, g, b] or [r, g, b, a]
  Actions,     // std::vector<ActionBinding>, [{"target": path, "component": class, "action": name,
               // "arg": 3}]
};

// Whether a scene must give the field; optional fields keep the value the class initialises.
enum class Need { Required, Optional };

struct FieldDesc {
  std::string name;
  FieldKind kind;
  Need need;
  std::string componentType;  // for Component(s): the class the object must carry
  // For value kinds: the member, typed by kind.
  std::function<void*(Component&)> address;
  // For object kinds (Object, Objects, Component, Components): the bound objects, in order.
  std::function<std::vector<ObjectRef>(Component&)> getObjects;
  std::function<void(Component&, std::vector<ObjectRef>)> setObjects;
  // For Component(s): whether an object carries the class.
  std::function<bool(GameObject&)> hasComponent;
  // For fields of references and value lists: tells the member which field it fills, so its
  // warnings name it (see FieldBinding). Called once when the component is created.
  std::function<void(Component&, const FieldBinding&)> bind;
};

// The argument a button or `call` passes to an action.
using ActionArg = std::variant<std::monostate, int, std::string>;
enum class ArgKind { None, Int, String };

struct ActionDesc {
  std::string name;
  ArgKind arg;
  std::function<void(Component&, const ActionArg&)> invoke;
};

// A button's bound action: the operation of the first component of a class on the target object.
struct ActionBinding {
  ObjectRef target;
  std::string component;
  std::string action;
  ActionArg arg;
};

// A registered component class.
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldDesc> fields;
  std::vector<ActionDesc> actions;
  // The operations other components call on it (a manager's outcomes): a scenario's `call`
  // reaches them, a button never does, so a scene cannot bind them.
  std::vector<ActionDesc> operations;
  // The class overrides Component::Update, so the frame must visit it.
  bool updates = true;
  const FieldDesc* Field(const std::string& fieldName) const;
  const ActionDesc* Action(const std::string& actionName) const;
  const ActionDesc* Operation(const std::string& operationName) const;
};

template <class C>
class Schema {
 public:
  explicit Schema(ComponentType& type) : type_(type) {}

  void Object(const char* name, ObjectRef C::*member, Need need = Need::Required) {
    AddObjects(
        name, FieldKind::Object, need, "",
        [member](tarmac::Component& c) {
          return std::vector<ObjectRef>{static_cast<C&>(c).*member};
        },
        [member](tarmac::Component& c, std::vector<ObjectRef> refs) {
          (static_cast<C&>(c).*member).Rebind(refs.empty() ? ObjectRef() : refs.front());
        },
        nullptr, BindMember(member));
  }
  void Objects(const char* name, ObjectRefList C::*member, Need need = Need::Required) {
    AddObjects(
        name, FieldKind::Objects, need, "",
        [member](tarmac::Component& c) { return (static_cast<C&>(c).*member).refs(); },
        [member](tarmac::Component& c, std::vector<ObjectRef> refs) {
          (static_cast<C&>(c).*member).Assign(std::move(refs));
        },
        nullptr, BindMember(member));
  }
  // A field bound to an object that must carry a T (typeName is T's registered name).
  template <class T>
  void Component(const char* name, ComponentRef<T> C::*member, const char* typeName,
                 Need need = Need::Required) {
    AddObjects(
        name, FieldKind::Component, need, typeName,
        [member](tarmac::Component& c) {
          return std::vector<ObjectRef>{(static_cast<C&>(c).*member).object()};
        },
        [member](tarmac::Component& c, std::vector<ObjectRef> refs) {
          (static_cast<C&>(c).*member).object().Rebind(refs.empty() ? ObjectRef() : refs.front());
        },
        [](GameObject& o) { return o.GetComponent<T>() != nullptr; },
        [member](tarmac::Component& c, const FieldBinding& binding) {
          (static_cast<C&>(c).*member).object().Bind(binding);
        });
  }
  template <class T>
  void Components(const char* name, ComponentRefList<T> C::*member, const char* typeName,
                  Need need = Need::Required) {
    AddObjects(
        name, FieldKind::Components, need, typeName,
        [member](tarmac::Component& c) {
          std::vector<ObjectRef> refs;
          for (auto& r : static_cast<C&>(c).*member) refs.push_back(r.object());
          return refs;
        },
        [member](tarmac::Component& c, std::vector<ObjectRef> refs) {
          std::vector<ComponentRef<T>> list;
          for (auto& r : refs) list.push_back(ComponentRef<T>(r));
          (static_cast<C&>(c).*member).Assign(std::move(list));
        },
        [](GameObject& o) { return o.GetComponent<T>() != nullptr; }, BindMember(member));
  }
  void Int(const char* name, int C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Int, need, member);
  }
  void Ints(const char* name, std::vector<int> C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Ints, need, member);
  }
  void Ints(const char* name, ValueList<int> C::*member, Need need = Need::Optional) {
    AddValues(name, FieldKind::Ints, need, member);
  }
  void Float(const char* name, double C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Float, need, member);
  }
  void Floats(const char* name, std::vector<double> C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Floats, need, member);
  }
  void Floats(const char* name, ValueList<double> C::*member, Need need = Need::Optional) {
    AddValues(name, FieldKind::Floats, need, member);
  }
  void Bool(const char* name, bool C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Bool, need, member);
  }
  void String(const char* name, std::string C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::String, need, member);
  }
  void Strings(const char* name, std::vector<std::string> C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Strings, need, member);
  }
  void Strings(const char* name, ValueList<std::string> C::*member, Need need = Need::Optional) {
    AddValues(name, FieldKind::Strings, need, member);
  }
  void Vector(const char* name, Vec3 C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Vector, need, member);
  }
  void Colour(const char* name, Color C::*member, Need need = Need::Optional) {
    Add(name, FieldKind::Colour, need, member);
  }

  void Actions(const char* name, std::vector<ActionBinding> C::*member,
               Need need = Need::Optional) {
    Add(name, FieldKind::Actions, need, member);
  }

  // A button action without argument, with an integer or with a text.
  void Action(const char* name, void (C::*fn)()) {
    type_.actions.push_back({name, ArgKind::None, [fn](tarmac::Component& c, const ActionArg&) {
                               (static_cast<C&>(c).*fn)();
                             }});
  }
  void Action(const char* name, void (C::*fn)(int)) {
    type_.actions.push_back({name, ArgKind::Int, [fn](tarmac::Component& c, const ActionArg& a) {
                               (static_cast<C&>(c).*fn)(std::get<int>(a));
                             }});
  }
  void Action(const char* name, void (C::*fn)(std::string)) {
    type_.actions.push_back({name, ArgKind::String, [fn](tarmac::Component& c, const ActionArg& a) {
                               (static_cast<C&>(c).*fn)(std::get<std::string>(a));
                             }});
  }

  // An operation without argument that other components call; one that returns the Task of a
  // timed sequence starts that sequence.
  template <class R>
  void Operation(const char* name, R (C::*fn)()) {
    type_.operations.push_back({name, ArgKind::None, [fn](tarmac::Component& c, const ActionArg&) {
                                  (static_cast<C&>(c).*fn)();
                                }});
  }

 private:
  template <class M>
  void Add(const char* name, FieldKind kind, Need need, M C::*member) {
    FieldDesc field{name, kind, need, "", nullptr, nullptr, nullptr, nullptr, nullptr};
    field.address = [member](tarmac::Component& c) -> void* {
      return &(static_cast<C&>(c).*member);
    };
    type_.fields.push_back(std::move(field));
  }
  // A value list: the loader fills its vector, as for a plain vector member.
  template <class T>
  void AddValues(const char* name, FieldKind kind, Need need, ValueList<T> C::*member) {
    FieldDesc field{name, kind, need, "", nullptr, nullptr, nullptr, nullptr, BindMember(member)};
    field.address = [member](tarmac::Component& c) -> void* {
      return &(static_cast<C&>(c).*member).values();
    };
    type_.fields.push_back(std::move(field));
  }
  template <class M>
  static std::function<void(tarmac::Component&, const FieldBinding&)> BindMember(M C::*member) {
    return [member](tarmac::Component& c, const FieldBinding& binding) {
      (static_cast<C&>(c).*member).Bind(binding);
    };
  }
  void AddObjects(const char* name, FieldKind kind, Need need, const char* typeName,
                  std::function<std::vector<ObjectRef>(tarmac::Component&)> get,
                  std::function<void(tarmac::Component&, std::vector<ObjectRef>)> set,
                  std::function<bool(GameObject&)> has,
                  std::function<void(tarmac::Component&, const FieldBinding&)> bind) {
    type_.fields.push_back({name, kind, need, typeName, nullptr, std::move(get), std::move(set),
                            std::move(has), std::move(bind)});
  }
  ComponentType& type_;
};

}  // namespace tarmac
