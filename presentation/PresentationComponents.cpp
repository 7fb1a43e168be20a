#include "presentation/PresentationComponents.hpp"

namespace tarmac {

void RegisterPresentationComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tarmac
