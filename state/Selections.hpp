#pragma once
// The process-wide selections, each owned by the class named in its key ("MainMenio.levelNo" is
// MainMenio's levelNo). They live in the game instance and survive scene loads; 0 at start.
#include <cstdint>

#include "platform/core/Game.hpp"
#include "platform/core/ProcessValues.hpp"

namespace tarmac {

// MainMenio.levelNo: the career level, 0-based (level n of the career is n - 1).
inline std::int32_t& CareerLevel(Game& g) {
  return g.values().Get(value_names::kCareerLevel);
}
// LevelSelection.levelNo: the parking level, 0-based.
inline std::int32_t& ParkingLevel(Game& g) {
  return g.values().Get(value_names::kParkingLevel);
}
// LevelSelection_Openworld.LevelNo: the open-world level (in the open world, the mission).
inline std::int32_t& OpenWorldLevel(Game& g) {
  return g.values().Get(value_names::kOpenWorldLevel);
}
// LevelSelection_racing.LevelNo: the racing level, 0-based.
inline std::int32_t& RacingLevel(Game& g) {
  return g.values().Get(value_names::kRacingLevel);
}
// Vehicalselection._index: the selected vehicle, an index into every mode's list of player cars.
inline std::int32_t& SelectedVehicle(Game& g) {
  return g.values().Get(value_names::kVehicle);
}
// profilee.avt and profilee.con: the chosen avatar and country.
inline std::int32_t& ChosenAvatar(Game& g) {
  return g.values().Get(value_names::kAvatar);
}
inline std::int32_t& ChosenCountry(Game& g) {
  return g.values().Get(value_names::kCountry);
}
// mission_2CheckPointTimer.checkpointIndex: checkpoints passed in the checkpoint mission.
inline std::int32_t& CheckpointIndex(Game& g) {
  return g.values().Get(value_names::kCheckpointIndex);
}
// The open world's progress number, from which its unlock key is formed.
inline std::int32_t& OpenWorldProgress(Game& g) {
  return g.values().Get(value_names::kOpenWorldProgress);
}

}  // namespace tarmac
