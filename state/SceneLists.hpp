#pragma once
// Guarded access to scene-supplied objects and lists, shared by every screen and mode. A level
// number or a saved index is trusted to fit its list, but a stale save or a short list must never
// crash the game: an element that does not exist is skipped with a warning naming the owner, the
// field and the index.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

// Whether index fits a list of size elements; when not, warns "OWNER.field[index] does not exist
// (size elements)".
bool InList(const Component& owner, std::size_t size, std::int64_t index, const char* field);
// Element index of a list of values, or nullptr (with that warning) when out of range.
template <typename T>
const T* ElementAt(const Component& owner, const std::vector<T>& list, std::int64_t index,
                   const char* field) {
  return InList(owner, list.size(), index, field) ? &list[static_cast<std::size_t>(index)]
                                                  : nullptr;
}
// Element index of list, or nullptr (with a warning) when it is out of range or removed.
GameObject* Element(const Component& owner, const std::vector<ObjectRef>& list, int index,
                    const char* field);
// Shows or hides the object of a field; a missing object is skipped with a warning.
void SetActive(const Component& owner, const ObjectRef& object, bool active, const char* field);
// Shows or hides every element of a list.
void SetAllActive(const Component& owner, const std::vector<ObjectRef>& list, bool active,
                  const char* field);
// Shows or hides the first child (a highlight or a lock image) of an object.
void SetFirstChildActive(const Component& owner, GameObject* object, bool active,
                         const char* field);
// Writes a label; a missing label is skipped with a warning.
void SetLabel(const Component& owner, const ComponentRef<Text>& label, std::string_view text,
              const char* field);
// Writes a label; a missing label is skipped with the warning "WHERE is missing".
void SetLabel(const ComponentRef<Text>& label, std::string_view text);

}  // namespace tarmac
