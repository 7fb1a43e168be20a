#pragma once
// Scene wiring for a button that opens or closes panels (settings, the quit question, the career
// list, the faces of the music and sound switches): the button binds PanelSwitch.Switch beside
// the screen controller's own action, so the controllers keep to their game rules.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class PanelSwitch : public Component {
 public:
  static void Describe(Schema<PanelSwitch>& s);
  // Button action: hides every object of `hide`, then shows every object of `show`.
  void Switch();

  ObjectRefList hide;
  ObjectRefList show;
};

}  // namespace tarmac
