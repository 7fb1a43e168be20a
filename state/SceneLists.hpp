#pragma once
// Guarded writes to scene-supplied labels, shared by every screen and mode. Lookups of objects and
// lists go through the references themselves (platform/core/ObjectRef.hpp): a missing object or an
// index outside its list is skipped with a warning naming the owner, the field and the index.
#include <string_view>

#include "platform/components/Text.hpp"
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

// Writes a label; a missing label is skipped with the warning "WHERE is missing".
void SetLabel(const ComponentRef<Text>& label, std::string_view text);

}  // namespace tarmac
