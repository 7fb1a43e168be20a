#pragma once
// The music and sound switches a mode scene applies when it starts. Only a stored 0 or 1 switches:
// any other value leaves the object as the scene built it.
#include <cstdint>

#include "platform/core/ObjectRef.hpp"

namespace tarmac {

class Component;

// Reads key ("music", "sound"): 1 shows object, 0 hides it, anything else leaves it. A missing
// object is skipped with the warning "WHERE is missing", in the name of the field object fills.
// Returns the value read, for a mode whose 0 does more (the parking scene's top banners).
std::int32_t ApplyStartSwitch(Component& manager, const char* key, const ObjectRef& object);

}  // namespace tarmac
