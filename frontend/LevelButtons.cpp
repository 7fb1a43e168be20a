/*
 * Walks a level list by index and opens each button whose preference key holds 1.
 */
#include "frontend/LevelButtons.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

void UnlockLevelButtons(const Component& owner, const std::vector<ComponentRef<Button>>& buttons,
                        const char* keyPrefix, const char* field) {
  Game& game = owner.game();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // The key is tested before the button, so a removed button is reported only if its level is
    // unlocked; a locked one is passed over silently.
    if (game.prefs().GetInt(Key(keyPrefix, static_cast<int>(i))) != 1) continue;
    Button* button = buttons[i].get();
    if (!button) {
      game.Warn(owner.TypeName() + "." + field + "[" + std::to_string(i) + "] has been removed");
      continue;
    }
    button->SetInteractable(true);
    SetFirstChildActive(owner, &button->gameObject(), false, field);
  }
}

}  // namespace tarmac
