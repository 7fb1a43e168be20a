#include "parking/ArrowWheel.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void ArrowWheel::Describe(Schema<ArrowWheel>& s) {
  s.Object("SteerControl", &ArrowWheel::SteerControl);
  s.Object("ArrowControl", &ArrowWheel::ArrowControl);
  s.Action("steering", &ArrowWheel::steering);
  s.Action("Arrow", &ArrowWheel::Arrow);
}

void ArrowWheel::OnEnable() {
  // The style is process-wide and also chosen elsewhere (the menu's control screen, the pause
  // panel's buttons), so each time the switch comes into view it offers the style not in use,
  // never the one the player already drives with.
  OfferTheOtherStyle(game().vehicles().controlStyle());
}

void ArrowWheel::steering() {
  OfferTheOtherStyle(ControlStyle::SteeringWheel);
  // No key is written: the choice lasts as long as the process-wide style.
  game().vehicles().SetControlStyle(ControlStyle::SteeringWheel);
}

void ArrowWheel::Arrow() {
  OfferTheOtherStyle(ControlStyle::TouchButtons);
  game().vehicles().SetControlStyle(ControlStyle::TouchButtons);
}

void ArrowWheel::OfferTheOtherStyle(ControlStyle inUse) {
  bool touchButtonsInUse = inUse == ControlStyle::TouchButtons;
  SteerControl.SetActive(touchButtonsInUse);
  ArrowControl.SetActive(!touchButtonsInUse);
}

}  // namespace tarmac
