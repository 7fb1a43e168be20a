/*
 * Stores typed text, traces it in quotes, then runs the end-of-edit bindings.
 */
#include "platform/components/InputField.hpp"

#include "platform/components/Button.hpp"

namespace tarmac {

void InputField::Type(std::string text) {
  text_ = std::move(text);
  Emit("typed", gameObject().TraceName(), "\"" + text_ + "\"");
  for (const ActionBinding& binding : onEndEdit_) {
    GameObject* target = binding.target.get();
    // Unlike in Button::Press, a binding that finds no component is skipped without a warning.
    if (Component* c = target ? target->GetComponent(binding.component) : nullptr)
      InvokeAction(*c, binding.action, binding.arg);
  }
}

}  // namespace tarmac
