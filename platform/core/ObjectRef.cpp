/*
 * Turns a failed lookup through a reference or list into a warning that names the field, and a
 * nullptr or false the caller can skip on.
 */
#include "platform/core/ObjectRef.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace tarmac {

std::string FieldBinding::Where() const {
  if (!bound()) return "(unbound reference)";
  std::string where = *owner + "." + field;
  if (index >= 0) where += "[" + std::to_string(index) + "]";
  return where;
}

void FieldBinding::Warn(std::string_view text) const {
  // The text is joined on as is, so callers begin it with their own space or bracket.
  if (bound()) engine->Warn(Where() + std::string(text));
}

bool IndexInList(const FieldBinding& binding, std::size_t size, std::int64_t index) {
  if (index >= 0 && static_cast<std::uint64_t>(index) < size) return true;
  // The list's own binding has index -1, so Where() adds no brackets: index 3 of 3 gives
  // "OWNER.field[3] does not exist (3 elements)".
  binding.Warn("[" + std::to_string(index) + "] does not exist (" + std::to_string(size) +
               " elements)");
  return false;
}

GameObject* ObjectRef::Resolve() const {
  GameObject* object = get();
  if (!object) binding_.Warn(" is missing");
  return object;
}

void ObjectRef::SetActive(bool active) const {
  if (GameObject* object = Resolve()) object->SetActive(active);
}

}  // namespace tarmac
