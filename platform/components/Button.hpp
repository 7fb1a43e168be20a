#pragma once
// A button: when pressed while interactable, runs its bound actions in order.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Button : public Component {
 public:
  static void Describe(Schema<Button>& s);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Runs every bound action, as a tap does; the caller checks that a player could tap it.
  void Press();
  const std::vector<ActionBinding>& onClick() const { return onClick_; }

  // How front ends draw and reach the button; the game never reads them.
  std::string label;  // the words on it, as a player reads them
  std::string icon;   // a picture drawn beside the label (or alone): "pause", "camera", ...
  std::string key;    // the key of a keyboard that presses it too: "Escape" for a pause button
  // The faces of one switch carry the same toggle name; where several are shown at once, the
  // last one in scene order is drawn (an "off" face lies over its "on" face).
  std::string toggle;
  // A button a pedal presses instead of a finger: "gas" when the gas pedal goes down, "gas-up"
  // when it is let go. Drawn as the pedal, not as a button of its own.
  std::string pedal;
  // The driving control style the button chooses ("buttons" or "wheel"): drawn selected while
  // that style is the one in use.
  std::string controlStyle;

 private:
  bool interactable_ = true;
  std::vector<ActionBinding> onClick_;
};

// Runs one action of a component with its argument; logs and skips on a mismatch.
bool InvokeAction(Component& component, const std::string& action, const ActionArg& arg);

}  // namespace tarmac
