#include "parking/ParkingComponents.hpp"

namespace tarmac {

void RegisterParkingComponents(ComponentRegistry& /*registry*/) {}

}  // namespace tarmac
