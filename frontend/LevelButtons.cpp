/*
 * Opens the buttons of a level list from the saved results, reading each key first and touching an
 * element only when its value is 1.
 */
#include "frontend/LevelButtons.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void UnlockLevelButtons(Game& game, const ComponentRefList<Button>& buttons,
                        const char* keyPrefix) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (game.prefs().GetInt(Key(keyPrefix, static_cast<int>(i))) != 1) continue;
    const auto index = static_cast<std::int64_t>(i);
    GameObject* object = buttons.Element(index);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    // A live object without a Button is skipped too, its first child left as it was.
    if (!button) continue;
    button->SetInteractable(true);
    buttons.SetFirstChildActive(index, false);
  }
}

}  // namespace tarmac
