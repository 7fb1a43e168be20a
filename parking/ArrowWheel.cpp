#include "parking/ArrowWheel.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

void ArrowWheel::Describe(Schema<ArrowWheel>& s) {
  s.Object("SteerControl", &ArrowWheel::SteerControl);
  s.Object("ArrowControl", &ArrowWheel::ArrowControl);
  s.Action("steering", &ArrowWheel::steering);
  s.Action("Arrow", &ArrowWheel::Arrow);
}

void ArrowWheel::steering() {
  SetActive(*this, SteerControl, false, "SteerControl");
  SetActive(*this, ArrowControl, true, "ArrowControl");
  // No key is written: the choice lasts as long as the process-wide style.
  game().vehicles().SetControlStyle(ControlStyle::SteeringWheel);
}

void ArrowWheel::Arrow() {
  SetActive(*this, SteerControl, true, "SteerControl");
  SetActive(*this, ArrowControl, false, "ArrowControl");
  game().vehicles().SetControlStyle(ControlStyle::TouchButtons);
}

}  // namespace tarmac
