/*
 * Looks up a component's field or action by exact name, scanning in declaration order; the
 * returned pointer aims into the vector, so later additions can invalidate it.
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

}  // namespace tarmac
