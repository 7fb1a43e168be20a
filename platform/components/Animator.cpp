/*
 * Keeps named flags and emits an event on every set, even when the value is unchanged.
 */
#include "platform/components/Animator.hpp"

#include <algorithm>

namespace tarmac {

void Animator::SetBool(const std::string& name, bool value) {
  // An empty declared list accepts any name; otherwise an undeclared one warns but is still
  // stored.
  if (!declared_.empty() && std::find(declared_.begin(), declared_.end(), name) == declared_.end())
    Warn("animator of " + gameObject().TraceName() + " has no parameter \"" + name + "\"");
  values_[name] = value;
  Emit("bool", gameObject().TraceName(), name + "=" + (value ? "true" : "false"));
}

bool Animator::GetBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

}  // namespace tarmac
