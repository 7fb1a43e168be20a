/*
 * Guards access to scene-supplied lists and references, so that a bad index or an empty reference
 * is reported and skipped. InList checks the range, Element adds the check for a removed object,
 * and SetAllActive goes through Element, so one gap does not stop the rest of the list.
 */
#include "state/SceneLists.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

namespace {
std::string Where(const Component& owner, const char* field) {
  return owner.TypeName() + "." + field;
}
}  // namespace

bool InList(const Component& owner, std::size_t size, std::int64_t index, const char* field) {
  // The sign is tested first because -1 cast to unsigned would be a huge number; with 8 elements,
  // index 7 passes and 8 warns.
  if (index >= 0 && static_cast<std::uint64_t>(index) < size) return true;
  owner.game().Warn(Where(owner, field) + "[" + std::to_string(index) + "] does not exist (" +
                    std::to_string(size) + " elements)");
  return false;
}

GameObject* Element(const Component& owner, const std::vector<ObjectRef>& list, int index,
                    const char* field) {
  if (!InList(owner, list.size(), index, field)) return nullptr;
  GameObject* object = list[static_cast<std::size_t>(index)].get();
  // The slot is in range but its reference yields no object; the caller still gets nullptr, after
  // a different warning.
  if (!object)
    owner.game().Warn(Where(owner, field) + "[" + std::to_string(index) + "] has been removed");
  return object;
}

void SetActive(const Component& owner, const ObjectRef& object, bool active, const char* field) {
  if (GameObject* o = object.get())
    o->SetActive(active);
  else
    owner.game().Warn(Where(owner, field) + " is missing");
}

void SetAllActive(const Component& owner, const std::vector<ObjectRef>& list, bool active,
                  const char* field) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (GameObject* o = Element(owner, list, static_cast<int>(i), field)) o->SetActive(active);
}

void SetFirstChildActive(const Component& owner, GameObject* object, bool active,
                         const char* field) {
  // Returns without a warning, so a result of Element can be passed straight in: Element has
  // already reported the null.
  if (!object) return;
  if (object->childCount() == 0) {
    owner.game().Warn(Where(owner, field) + ": " + object->TraceName() + " has no first child");
    return;
  }
  object->child(0)->SetActive(active);
}

void SetLabel(const Component& owner, const ComponentRef<Text>& label, std::string_view text,
              const char* field) {
  if (Text* t = label.get())
    t->SetText(text);
  else
    owner.game().Warn(Where(owner, field) + " is missing");
}

// With no owner to name, this overload looks the label up through Resolve and adds no warning of
// its own.
void SetLabel(const ComponentRef<Text>& label, std::string_view text) {
  if (Text* t = label.Resolve()) t->SetText(text);
}

}  // namespace tarmac
