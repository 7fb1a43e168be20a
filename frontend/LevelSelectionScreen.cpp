/*
 * Opens the level list from the keys named in settings_, and turns a choice into a stored level
 * number followed by an advert break and the mode's scene; the derived screens differ only in
 * those settings and in their own audio hook.
 */
#include "frontend/LevelSelectionScreen.hpp"

#include <string>

#include "frontend/LevelButtons.hpp"
#include "platform/core/Game.hpp"
#include "state/AdvertBreak.hpp"
#include "state/DeviceSettings.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

void LevelSelectionScreen::Start() {
  Game& g = game();
  if (settings_.appliesModeAudio) ApplyModeAudio();
  g.SetTimeScale(1);
  g.device().SetTargetFrameRate(kPlatformDefaultFrameRate);
  if (settings_.appliesModeAudio) g.listener().SetVolume(1);
  g.device().SetSleepTimeout(kNeverSleep);
  if (settings_.showsCoins)
    SetLabel(totalcoins, std::to_string(g.prefs().GetInt(keys::kTotalCash)));
  UnlockLevelButtons(g, LevelButton, settings_.unlockPrefix);
  g.ads().HideBottomLeftBanner();
}

void LevelSelectionScreen::SelectLevel(int LevelS) {
  game().SetTimeScale(1);
  // Stored before the break starts, because Delay_Levels is passed no level and loads the same
  // scene whichever button was pressed.
  settings_.levelNumber(game()) = LevelS;
  loading_p.SetActive(true);
  Delay_Levels();
}

Task LevelSelectionScreen::Delay_Levels() {
  // The banner stays up: the mode scene's manager decides about banners.
  co_await AdvertBreak(*this, loading_p, Banner::KeepUp);
  game().LoadScene(settings_.modeScene);
}

void LevelSelectionScreen::Back() {
  game().LoadScene(settings_.backScene);
}

}  // namespace tarmac
