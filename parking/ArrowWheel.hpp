#pragma once
// The parking screen's control-style switch: two on-screen buttons, each choosing its style and
// handing the place over to the other, so the button shown is always the style not in use.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"
#include "platform/services/EngineServices.hpp"

namespace tarmac {

class ArrowWheel : public Component {
 public:
  static void Describe(Schema<ArrowWheel>& s);
  void OnEnable() override;

  // Button actions: the steering wheel, and the touch (arrow) buttons.
  void steering();
  void Arrow();

  // The buttons that choose the steering wheel and the touch buttons.
  ObjectRef SteerControl;
  ObjectRef ArrowControl;

 private:
  // Shows the button of the style not in use and hides the other.
  void OfferTheOtherStyle(ControlStyle inUse);
};

}  // namespace tarmac
