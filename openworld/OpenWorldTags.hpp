#pragma once
// The tags of the open world's trigger volumes, exactly as the scene spells them.
namespace tarmac::tags {

// A car's door volume, where the on-foot character gets in.
inline constexpr const char* kDoor = "stridercontroller";
inline constexpr const char* kFail = "fail";
inline constexpr const char* kGate = "Gate";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kCheckPoint = "Check_point";
inline constexpr const char* kCongratulation = "Contarulation_openworld";
inline constexpr const char* kComplete = "Complete";
// The mission offers, by mission index.
inline constexpr const char* kMissionOffers[6] = {"CheckPointTimer",        "Stuntlevel",
                                                  "MaintainSpeedL",         "missionblueyelowbox",
                                                  "playStayInRadiusMeters", "SpeedChecker"};
// The checkpoint mission's checkpoints and the boxes mission's boxes.
inline constexpr const char* kCheckpoint = "checkpoint";
inline constexpr const char* kBlueBox = "BlueBox";
inline constexpr const char* kYellowBox = "YellowBox";
inline constexpr const char* kRedBox = "RedBox";

}  // namespace tarmac::tags
