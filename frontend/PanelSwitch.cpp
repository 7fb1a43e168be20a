#include "frontend/PanelSwitch.hpp"

namespace tarmac {

void PanelSwitch::Describe(Schema<PanelSwitch>& s) {
  s.Objects("hide", &PanelSwitch::hide, Need::Optional);
  s.Objects("show", &PanelSwitch::show, Need::Optional);
  s.Action("Switch", &PanelSwitch::Switch);
}

void PanelSwitch::Switch() {
  // Hide first, so a switch that hides and shows the same panel leaves it shown.
  hide.SetAllActive(false);
  show.SetAllActive(true);
}

}  // namespace tarmac
