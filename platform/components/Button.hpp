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

 private:
  bool interactable_ = true;
  std::vector<ActionBinding> onClick_;
};

// Runs one action of a component with its argument; logs and skips on a mismatch.
bool InvokeAction(Component& component, const std::string& action, const ActionArg& arg);

}  // namespace tarmac
