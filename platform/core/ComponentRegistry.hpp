#pragma once
// What a game is made of, as the engine sees it: the component classes a scene file may name (each
// with its declared fields and actions) and the process-wide values the game keeps.
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/scene/Schema.hpp"

namespace tarmac {

class ComponentRegistry {
 public:
  // Registers class C under name; C may declare `static void Describe(Schema<C>&)`.
  template <class C>
  void Add(const char* name) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::unique_ptr<tarmac::Component>(std::make_unique<C>()); };
    // &C::Update names Component's own (empty) Update unless C or a base between overrides it.
    type.updates = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
    Schema<C> schema(type);
    if constexpr (requires { C::Describe(schema); }) C::Describe(schema);
    types_[name] = std::move(type);
    names_[std::type_index(typeid(C))] = name;
  }
  const ComponentType* Find(const std::string& name) const;
  // The name class C was registered under ("SpeedCheckerr"); "?" for a class never registered.
  template <class C>
  const std::string& NameOf() const {
    return NameOf(std::type_index(typeid(C)));
  }
  const std::string& NameOf(std::type_index type) const;
  std::vector<const ComponentType*> All() const;

  // Declares the process-wide value "Class.name" (see ProcessValues); declaring it twice is
  // harmless.
  void AddValue(std::string qualifiedName);
  const std::vector<std::string>& values() const { return values_; }

 private:
  std::map<std::string, ComponentType> types_;
  std::map<std::type_index, std::string> names_;
  std::vector<std::string> values_;
};

// The engine's own classes (Camera, Button, Rigidbody, ...). The game's own list lives with the
// game, which passes it to every Game it creates.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace tarmac
