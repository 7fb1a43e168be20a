#pragma once
// The process-wide values: integers that carry the player's selections across scene loads. They
// start at 0, are never saved under their own names, and live in the game instance; each is
// reached through the class that owns it (for example MainMenio::levelNo(game)).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarmac {

class ProcessValues {
 public:
  ProcessValues();
  // The value "Class.name"; nullptr when no class owns such a value.
  std::int32_t* Find(const std::string& qualifiedName);
  // The value "Class.name", which must be one of Names().
  std::int32_t& Get(const std::string& qualifiedName);
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::int32_t> values_;
};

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

}  // namespace tarmac
