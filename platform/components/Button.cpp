/*
 * Holds a button's state and turns a press into calls on other components. Press resolves each
 * binding to an object and then to a component, and InvokeAction finds the action by name in that
 * component's type, checks the argument and calls it. InputField runs its bindings through the
 * same InvokeAction.
 */
#include "platform/components/Button.hpp"

namespace tarmac {

void Button::Describe(Schema<Button>& s) {
  s.Bool("interactable", &Button::interactable_);
  s.Actions("onClick", &Button::onClick_);
  s.String("label", &Button::label);
  s.String("icon", &Button::icon);
  s.String("key", &Button::key);
  s.String("toggle", &Button::toggle);
  s.String("pedal", &Button::pedal);
  s.String("controlStyle", &Button::controlStyle);
}

void Button::SetInteractable(bool interactable) {
  // Setting the state it already has traces nothing, so lock and unlock mark real changes.
  if (interactable == interactable_) return;
  interactable_ = interactable;
  Emit(interactable ? "unlock" : "lock", gameObject().TraceName());
}

void Button::Press() {
  Emit("press", gameObject().TraceName());
  for (const ActionBinding& binding : onClick_) {
    GameObject* target = binding.target.get();
    Component* component = target ? target->GetComponent(binding.component) : nullptr;
    if (!component) {
      Warn("button " + gameObject().TraceName() + ": no " + binding.component + " to run " +
           binding.action);
      // Only this binding is skipped; the ones after it still run.
      continue;
    }
    InvokeAction(*component, binding.action, binding.arg);
  }
}

bool InvokeAction(Component& component, const std::string& action, const ActionArg& arg) {
  const ActionDesc* desc = component.type().Action(action);
  if (!desc) {
    component.Warn(component.TypeName() + " has no action " + action);
    return false;
  }
  // An action that takes no argument accepts whatever the binding holds. Otherwise the alternative
  // must match: an Int action given index 2 (a text) is refused.
  bool fits = (desc->arg == ArgKind::None) || (desc->arg == ArgKind::Int && arg.index() == 1) ||
              (desc->arg == ArgKind::String && arg.index() == 2);
  if (!fits) {
    component.Warn(component.TypeName() + "." + action + " needs " +
                   (desc->arg == ArgKind::Int ? "an integer" : "a text"));
    return false;
  }
  desc->invoke(component, arg);
  return true;
}

}  // namespace tarmac
