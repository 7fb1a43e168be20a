#include "state/StartSwitches.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

std::int32_t ApplyStartSwitch(Component& manager, const char* key, const ObjectRef& object) {
  std::int32_t value = manager.game().prefs().GetInt(key);
  if (value == 1 || value == 0) object.SetActive(value == 1);
  return value;
}

std::int32_t ApplyStartSwitch(Component& manager, const char* key, const ObjectRef& object,
                              const char* field) {
  std::int32_t value = manager.game().prefs().GetInt(key);
  if (value == 1 || value == 0) SetActive(manager, object, value == 1, field);
  return value;
}

}  // namespace tarmac
