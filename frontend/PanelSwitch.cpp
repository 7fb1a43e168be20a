#include "frontend/PanelSwitch.hpp"

#include "state/SceneLists.hpp"

namespace tarmac {

void PanelSwitch::Describe(Schema<PanelSwitch>& s) {
  s.Objects("hide", &PanelSwitch::hide, Need::Optional);
  s.Objects("show", &PanelSwitch::show, Need::Optional);
  s.Action("Switch", &PanelSwitch::Switch);
}

void PanelSwitch::Switch() {
  // Hide first, so a switch that hides and shows the same panel leaves it shown.
  SetAllActive(*this, hide, false, "hide");
  SetAllActive(*this, show, true, "show");
}

}  // namespace tarmac
