#pragma once
// The process-wide selections, each owned by the class named in its key ("MainMenio.levelNo" is
// MainMenio's levelNo). They live in the game instance and survive scene loads; 0 at start.
#include <cstdint>

#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

namespace value_names {
inline constexpr const char* kCareerLevel = "MainMenio.levelNo";
inline constexpr const char* kParkingLevel = "LevelSelection.levelNo";
inline constexpr const char* kOpenWorldLevel = "LevelSelection_Openworld.LevelNo";
inline constexpr const char* kRacingLevel = "LevelSelection_racing.LevelNo";
inline constexpr const char* kVehicle = "Vehicalselection._index";
inline constexpr const char* kAvatar = "profilee.avt";
inline constexpr const char* kCountry = "profilee.con";
inline constexpr const char* kCheckpointIndex = "mission_2CheckPointTimer.checkpointIndex";
inline constexpr const char* kOpenWorldProgress = "Gamemanager_Openworld.progress";
}  // namespace value_names

// Declares every selection below as a process-wide value of the game.
inline void RegisterSelectionValues(ComponentRegistry& registry) {
  using namespace value_names;
  for (const char* name : {kCareerLevel, kParkingLevel, kOpenWorldLevel, kRacingLevel, kVehicle,
                           kAvatar, kCountry, kCheckpointIndex, kOpenWorldProgress})
    registry.AddValue(name);
}

// Each accessor looks its value up by name; a reference it returns stays valid for the game's
// life, so code reading a value every frame keeps the reference.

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
