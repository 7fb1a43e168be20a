#include "racing/RacingComponents.hpp"

namespace tarmac {

void RegisterRacingComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tarmac
