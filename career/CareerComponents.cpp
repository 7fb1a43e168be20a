#include "career/CareerComponents.hpp"

namespace tarmac {

void RegisterCareerComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tarmac
