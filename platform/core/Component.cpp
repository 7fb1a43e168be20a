/*
 * Keeps track of whether a component is enabled on an active object, and passes its trace calls on
 * to the engine. SetEnabled changes the flag; RefreshEnabledState compares the combined state with
 * the last one seen.
 */
#include "platform/core/Component.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

const std::string& Component::TypeName() const {
  return type_->name;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the scene is open only the flag changes, with no trace and no callback.
  if (object_->scene().open()) {
    Emit(enabled ? "enable" : "disable", object_->TraceName() + ":" + TypeName());
    RefreshEnabledState();
  }
}

void Component::RefreshEnabledState() {
  bool now = isActiveAndEnabled();
  // Enabling a component on an inactive object ends here: the combined state was false and still
  // is.
  if (now == wasActiveAndEnabled_) return;
  wasActiveAndEnabled_ = now;
  // The frame's lists follow at once, before the callbacks below can change the state again.
  object_->scene().Track(*this, now);
  if (now)
    OnEnable();
  else
    OnDisable();
}

void Component::Emit(std::string_view kind, std::string_view subject,
                     std::string_view detail) const {
  engine().Emit(kind, subject, detail);
}

void Component::Warn(const std::string& text) const {
  engine().Warn(text);
}

void Component::Log(std::string_view text) const {
  engine().Log(std::string(text));
}

}  // namespace tarmac
