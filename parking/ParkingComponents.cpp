/*
 * Ties three parking classes to the strings a registry lookup must match, so changing a string
 * here breaks the scenes that use it.
 */
#include "parking/ParkingComponents.hpp"

#include "parking/ArrowWheel.hpp"
#include "parking/GamePlayParking.hpp"
#include "parking/Playerparking.hpp"

namespace tarmac {

void RegisterParkingComponents(ComponentRegistry& registry) {
  registry.Add<GamePlayParking>("GamePlayParking");
  registry.Add<Playerparking>("Playerparking");
  registry.Add<ArrowWheel>("ArrowWheel");
}

}  // namespace tarmac
