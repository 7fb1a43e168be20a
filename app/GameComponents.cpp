#include "app/GameComponents.hpp"

#include "career/CareerComponents.hpp"
#include "frontend/FrontendComponents.hpp"
#include "openworld/OpenWorldComponents.hpp"
#include "parking/ParkingComponents.hpp"
#include "presentation/PresentationComponents.hpp"
#include "racing/RacingComponents.hpp"
#include "state/Selections.hpp"
#include "state/StateComponents.hpp"

namespace tarmac {

const ComponentRegistry& GameComponents() {
  // Built on first use and never changed afterwards, so games on several threads share it.
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    RegisterStateComponents(r);
    RegisterFrontendComponents(r);
    RegisterCareerComponents(r);
    RegisterOpenWorldComponents(r);
    RegisterRacingComponents(r);
    RegisterParkingComponents(r);
    RegisterPresentationComponents(r);
    RegisterSelectionValues(r);
    return r;
  }();
  return registry;
}

}  // namespace tarmac
