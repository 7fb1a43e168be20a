#pragma once
// Every preference key the game reads or writes. Indexed keys are a prefix plus the decimal
// index: Key(keys::kLevels, 3) is "Levels3".
namespace tarmac::keys {

// The coin balance.
inline constexpr const char* kTotalCash = "TotalCash";
// + n: 1 when garage vehicle n is owned ("Vehicle0" is set on every garage start).
inline constexpr const char* kVehicle = "Vehicle";
// 1 = music (sound effects) on in the career and parking modes and the parking selection.
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
// Inverted: 0 = the main menu's music (sound) is on. The menu credits coins while soundmain is 0.
inline constexpr const char* kMusicMain = "musicmain";
inline constexpr const char* kSoundMain = "soundmain";
// Main-menu control style: 1 touch buttons, 0 steering wheel.
inline constexpr const char* kControl = "control";
// The parking pause menu's control style; a different key from "control".
inline constexpr const char* kParkingControl = "Control";
// + n: career level n won (n = 0..6), unlocks element n of the career buttons.
inline constexpr const char* kLevels = "Levels";
// + n: element n of the parking buttons unlocked.
inline constexpr const char* kLevel = "Level";
// + n: element n of the open-world buttons unlocked.
inline constexpr const char* kOpenWorldLevel = "LevelSelection_Openworld";
// + n: racing level n completed, unlocks element n of the racing buttons.
inline constexpr const char* kRacingLevel = "LevelSelection_racing";
// The chosen avatar's index and the player's name.
inline constexpr const char* kAvatar = "Avtar";
inline constexpr const char* kAvatarName = "AvtarName";

}  // namespace tarmac::keys
