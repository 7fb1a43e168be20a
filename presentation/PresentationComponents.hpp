#pragma once
#include "platform/core/ComponentRegistry.hpp"

namespace tarmac {

// Registers the component classes of this folder under their scene-file names.
void RegisterPresentationComponents(ComponentRegistry& registry);

}  // namespace tarmac
