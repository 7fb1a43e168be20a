#pragma once
// The scene names exactly as the loading calls give them, and the career entry's build index.
namespace tarmac::scenes {

inline constexpr const char* kSplash1 = "Splash_1";
inline constexpr const char* kProfile = "profie";
inline constexpr const char* kMainMenu = "MainMenio";
// The open-world selection's way back; the build list maps it to "MainMenio".
inline constexpr const char* kMainmenu = "Mainmenu";
inline constexpr int kCareerEntryIndex = 6;
inline constexpr const char* kCareer = "GamePlay";
// What `loading` loads; the build list maps it to "GamePlay".
inline constexpr const char* kCareerLower = "gameplay";
inline constexpr const char* kParkingSelection = "Levelselectionparking";
inline constexpr const char* kParking = "Parking";
inline constexpr const char* kRacingSelection = "Levelselection_racing";
inline constexpr const char* kRacing = "Gameplay_racing";
inline constexpr const char* kOpenWorldSelection = "Open_world";
inline constexpr const char* kOpenWorld = "Gamemanager_Openworld";

}  // namespace tarmac::scenes
