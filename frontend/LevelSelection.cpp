/*
 * Sets up the level screen of the parking mode: the shared base takes its key, level slot and
 * scenes from kParking, and this class adds the music and sound switches.
 */
#include "frontend/LevelSelection.hpp"

#include "platform/core/Game.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"
#include "state/StartSwitches.hpp"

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

// Returns a reference, so whoever calls it through kParking can set the level as well as read it.
std::int32_t& LevelSelection::levelNo(Game& game) {
  return ParkingLevel(game);
}

void LevelSelection::ApplyModeAudio() {
  ApplyStartSwitch(*this, keys::kMusic, musicc);
  ApplyStartSwitch(*this, keys::kSound, soundd);
}

}  // namespace tarmac
