#pragma once
#include "platform/ComponentRegistry.hpp"

namespace tarmac {

// Registers the component classes of this folder under their scene-file names.
void RegisterParkingComponents(ComponentRegistry& registry);

}  // namespace tarmac
