/*
 * Finds a component type's fields, actions and operations by exact name, first match first; the
 * result is null or points into the type's own vector, so adding entries may invalidate it.
 */
#include "platform/scene/Schema.hpp"

namespace tarmac {

const FieldDesc* ComponentType::Field(const std::string& fieldName) const {
  for (const FieldDesc& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const ActionDesc* ComponentType::Action(const std::string& actionName) const {
  for (const ActionDesc& a : actions)
    if (a.name == actionName) return &a;
  return nullptr;
}

const ActionDesc* ComponentType::Operation(const std::string& operationName) const {
  for (const ActionDesc& o : operations)
    if (o.name == operationName) return &o;
  return nullptr;
}

}  // namespace tarmac
