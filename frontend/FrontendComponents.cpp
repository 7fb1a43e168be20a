#include "frontend/FrontendComponents.hpp"

namespace tarmac {

void RegisterFrontendComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tarmac
