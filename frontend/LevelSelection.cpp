#include "frontend/LevelSelection.hpp"

#include "platform/core/Game.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {
const LevelScreenSettings kParking{
    keys::kLevel, &LevelSelection::levelNo, scenes::kParking, scenes::kMainMenu, true, false};
}  // namespace

void LevelSelection::Describe(Schema<LevelSelection>& s) {
  DescribeCommon(s);
  s.Object("musicc", &LevelSelection::musicc);
  s.Object("soundd", &LevelSelection::soundd);
}

LevelSelection::LevelSelection() : LevelSelectionScreen(kParking) {}

std::int32_t& LevelSelection::levelNo(Game& game) {
  return ParkingLevel(game);
}

void LevelSelection::ApplyModeAudio() {
  // A value other than 1 or 0 leaves the source as the scene built it.
  std::int32_t music = game().prefs().GetInt(keys::kMusic);
  if (music == 1 || music == 0) SetActive(*this, musicc, music == 1, "musicc");
  std::int32_t sound = game().prefs().GetInt(keys::kSound);
  if (sound == 1 || sound == 0) SetActive(*this, soundd, sound == 1, "soundd");
}

}  // namespace tarmac
