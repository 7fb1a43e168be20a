#pragma once
// The component classes a scene file may name, each with its declared fields and actions.
#include <map>
#include <memory>
#include <string>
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
    Schema<C> schema(type);
    if constexpr (requires { C::Describe(schema); }) C::Describe(schema);
    types_[name] = std::move(type);
  }
  const ComponentType* Find(const std::string& name) const;
  std::vector<const ComponentType*> All() const;

 private:
  std::map<std::string, ComponentType> types_;
};

// The engine's own classes (Camera, Button, Rigidbody, ...).
void RegisterEngineComponents(ComponentRegistry& registry);
// Every class of the engine and of the game; built once and shared read-only by all games.
const ComponentRegistry& GameComponents();

}  // namespace tarmac
