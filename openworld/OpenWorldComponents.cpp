#include "openworld/OpenWorldComponents.hpp"

namespace tarmac {

void RegisterOpenWorldComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tarmac
