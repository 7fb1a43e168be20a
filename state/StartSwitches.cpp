/*
 * Applies one stored preference to one object and returns the raw value even when it switched
 * nothing.
 */
#include "state/StartSwitches.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

std::int32_t ApplyStartSwitch(Component& manager, const char* key, const ObjectRef& object) {
  std::int32_t value = manager.game().prefs().GetInt(key);
  if (value == 1 || value == 0) object.SetActive(value == 1);
  return value;
}

}  // namespace tarmac
