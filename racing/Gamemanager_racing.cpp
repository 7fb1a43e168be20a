#include "racing/Gamemanager_racing.hpp"

#include <string>

#include "platform/components/Camera.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/ComputerDriver.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/DeviceSettings.hpp"
#include "state/MemoryTier.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {

// The vehicle package's driving behaviour for races.
constexpr int kRaceBehaviourPreset = 2;
// Both ways of losing lose the one race: the second starts nothing.
constexpr const char* kRaceLost = "race lost";

// The intro of level 0: three shots, then 2 s of black before the start-engine button.
constexpr double kFirstShot = 18.0;
constexpr double kSecondShot = 5.0;
constexpr double kThirdShot = 5.5;
constexpr double kIntroBlack = 2.0;
constexpr int kIntroShotCount = 3;

// The celebration of a drift win, before its advert break.
constexpr double kDriftCelebration = 10.0;

// Level 1 lets the car go faster; levels 2 and 0 (after its intro) pull the camera back.
constexpr double kLevel1TopSpeed = 250.0;
constexpr double kFarFollowDistance = 8.5;

}  // namespace

void Gamemanager_racing::Describe(Schema<Gamemanager_racing>& s) {
  s.Object("bgm", &Gamemanager_racing::bgm);
  s.Object("drivecamera", &Gamemanager_racing::drivecamera);
  s.Object("DriveCameraRig", &Gamemanager_racing::DriveCameraRig);
  s.Object("ENV", &Gamemanager_racing::ENV);
  s.Object("Directional_Light", &Gamemanager_racing::Directional_Light);
  s.Object("nextt", &Gamemanager_racing::nextt, Need::Optional);
  s.Object("addloadingpannel", &Gamemanager_racing::addloadingpannel);
  s.Object("pause_p", &Gamemanager_racing::pause_p);
  s.Object("failpanel", &Gamemanager_racing::failpanel);
  s.Object("startengine", &Gamemanager_racing::startengine);
  s.Object("blackpanel", &Gamemanager_racing::blackpanel);
  s.Object("UI", &Gamemanager_racing::UI);
  s.Object("completepanel", &Gamemanager_racing::completepanel);
  s.Objects("AIcars", &Gamemanager_racing::AIcars);
  s.Objects("levels", &Gamemanager_racing::levels);
  s.Objects("danceingirl", &Gamemanager_racing::danceingirl);
  s.Objects("instruction", &Gamemanager_racing::instruction);
  s.Objects("Player", &Gamemanager_racing::Player);
  s.Objects("Startpos", &Gamemanager_racing::Startpos);
  s.Objects("end_pint", &Gamemanager_racing::end_pint, Need::Optional);
  s.Component<Text>("totalcoins", &Gamemanager_racing::totalcoins, "Text");
  s.Action("startenginee", &Gamemanager_racing::startenginee);
  s.Action("Pause", &Gamemanager_racing::Pause);
  s.Action("resume", &Gamemanager_racing::resume);
  s.Action("restart", &Gamemanager_racing::restart);
  s.Action("next", &Gamemanager_racing::next);
  s.Action("home", &Gamemanager_racing::home);
  s.Action("Levels", &Gamemanager_racing::Levels);
  s.Action("musicOn", &Gamemanager_racing::musicOn);
  s.Action("musicOf", &Gamemanager_racing::musicOf);
  s.Action("rewardedads", &Gamemanager_racing::rewardedads);
  s.Operation("Fail", &Gamemanager_racing::Fail);
  s.Operation("complete", &Gamemanager_racing::complete);
  s.Operation("complete1", &Gamemanager_racing::complete1);
}

void Gamemanager_racing::Start() {
  Game& g = game();
  ApplyMemoryTier(*this, {DriveCameraRig, "DriveCameraRig", Directional_Light, "Directional_Light"},
                  {.showsTopBanners = true});
  g.SetTimeScale(1);
  g.vehicles().SetBehaviourPreset(kRaceBehaviourPreset);
  g.device().SetSleepTimeout(kNeverSleep);
  std::int32_t level = RacingLevel(g);
  SetListEntryActive(levels, level, true, "levels");
  PlaceSelectedCar();
  SetUpLevel(level);
  g.ads().HideBottomLeftBanner();
}

void Gamemanager_racing::PlaceSelectedCar() {
  Game& g = game();
  GameObject* rig = DriveCameraRig.get();
  if (rig) g.vehicles().SetPlayerCamera(rig->ref());
  GameObject* car = PlayerCar();
  if (!car) return;
  car->SetActive(true);
  if (GameObject* start = Element(*this, Startpos, RacingLevel(g), "Startpos")) {
    car->SetWorldPosition(start->WorldPosition());
    car->SetWorldRotation(start->WorldRotation());
  }
  // The vehicle package drives, and the camera follows, the registered player vehicle.
  g.vehicles().SetPlayerVehicle(car->ref());
  if (auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr) chase->target = car->ref();
}

void Gamemanager_racing::SetUpLevel(std::int32_t level) {
  switch (level) {
    case 0:
      level1();
      break;
    case 1:
      SetActive(ENV, false, "ENV");
      SetListEntryActive(instruction, 1, true, "instruction");
      SetTopSpeed(kLevel1TopSpeed);
      break;
    case 2:
      SetListEntryActive(instruction, 2, true, "instruction");
      SetFollowDistance(kFarFollowDistance);
      break;
    case 3:
    case 4:
      SetActive(ENV, false, "ENV");
      SetListEntryActive(instruction, level, true, "instruction");
      break;
    default:
      // Further levels need no set-up of their own.
      break;
  }
}

Task Gamemanager_racing::level1() {
  SetActive(startengine, false, "startengine");
  SetActive(bgm, false, "bgm");
  SetIntroShotActive(0, true);
  SetDriveCameraEnabled(false);
  co_await Wait(kFirstShot);
  SetIntroShotActive(1, true);
  co_await Wait(kSecondShot);
  SetIntroShotActive(2, true);
  co_await Wait(kThirdShot);
  SetDriveCameraEnabled(true);
  SetActive(blackpanel, true, "blackpanel");
  co_await Wait(kIntroBlack);
  for (int shot = 0; shot < kIntroShotCount; ++shot) SetIntroShotActive(shot, false);
  SetActive(startengine, true, "startengine");
  SetActive(bgm, true, "bgm");
  SetActive(blackpanel, false, "blackpanel");
  SetListEntryActive(instruction, 0, true, "instruction");
  SetFollowDistance(kFarFollowDistance);
}

void Gamemanager_racing::SetIntroShotActive(int shot, bool active) {
  GameObject* level = Element(*this, levels, 0, "levels");
  if (!level) return;
  if (static_cast<std::size_t>(shot) < level->childCount())
    level->children()[static_cast<std::size_t>(shot)]->SetActive(active);
  else
    game().Warn("Gamemanager_racing.levels[0] has no intro shot " + std::to_string(shot) + " (" +
                std::to_string(level->childCount()) + " children)");
}

void Gamemanager_racing::startenginee() {
  SetActive(UI, true, "UI");
  // The computer cars begin to drive only now.
  EnableRacingDrivers();
}

void Gamemanager_racing::EnableRacingDrivers() {
  for (int i = 0; i < kRacingCarCount; ++i) {
    GameObject* car = Element(*this, AIcars, i, "AIcars");
    if (!car) continue;
    SetDriverEnabled(*car, true);
  }
}

void Gamemanager_racing::SetDriverEnabled(GameObject& car, bool enabled) {
  if (auto* driver = car.GetComponent<ComputerDriver>())
    driver->SetEnabled(enabled);
  else
    game().Warn("Gamemanager_racing: computer car " + car.TraceName() + " has no ComputerDriver");
}

void Gamemanager_racing::Pause() {
  Delay_Pause();
}

Task Gamemanager_racing::Delay_Pause() {
  for (std::size_t i = 0; i < AIcars.size(); ++i) {
    GameObject* car = Element(*this, AIcars, static_cast<int>(i), "AIcars");
    if (!car) continue;
    SetFrozen(car, true, "AIcars");
    SetDriverEnabled(*car, false);
  }
  SetFrozen(PlayerCar(), true, "Player");
  game().listener().SetVolume(0);
  // The banner stays up until resume.
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(pause_p, true, "pause_p");
}

void Gamemanager_racing::resume() {
  game().ads().HideBottomLeftBanner();
  SetActive(pause_p, false, "pause_p");
  for (std::size_t i = 0; i < AIcars.size(); ++i) {
    GameObject* car = Element(*this, AIcars, static_cast<int>(i), "AIcars");
    if (!car) continue;
    SetFrozen(car, false, "AIcars");
    SetDriverEnabled(*car, true);
  }
  SetFrozen(PlayerCar(), false, "Player");
  game().listener().SetVolume(1);
  game().SetTimeScale(1);
}

bool Gamemanager_racing::ClaimLoad(const char* action) {
  if (sceneChange().Begin()) return true;
  game().Log(std::string("Gamemanager_racing: ") + action + " ignored, a scene change is pending");
  return false;
}

void Gamemanager_racing::restart() {
  if (!ClaimLoad("restart")) return;
  Game& g = game();
  g.listener().SetVolume(1);
  g.LoadScene(g.ActiveBuildIndex());
  // The load takes effect at the end of the frame: this acts on the outgoing scene only.
  SetFrozen(PlayerCar(), false, "Player");
}

void Gamemanager_racing::next() {
  if (!ClaimLoad("next")) return;
  std::int32_t level = RacingLevel(game());
  if (level < static_cast<std::int32_t>(levels.size()) - 1)
    Delay_Next();
  else
    game().LoadScene(scenes::kMainMenu);
}

Task Gamemanager_racing::Delay_Next() {
  game().SetTimeScale(1);
  co_await AdvertBreak(*this, addloadingpannel, Banner::None);
  ++RacingLevel(game());
  game().LoadScene(game().ActiveBuildIndex());
}

void Gamemanager_racing::home() {
  if (!ClaimLoad("home")) return;
  game().LoadScene(scenes::kMainMenu);
  game().listener().SetVolume(1);
}

void Gamemanager_racing::Levels() {
  if (!ClaimLoad("Levels")) return;
  game().LoadScene(scenes::kRacingSelection);
  game().listener().SetVolume(1);
}

void Gamemanager_racing::musicOn() {
  SetActive(bgm, true, "bgm");
}

void Gamemanager_racing::musicOf() {
  SetActive(bgm, false, "bgm");
}

void Gamemanager_racing::rewardedads() {
  if (!HasNetwork(game().device())) return;
  game().ads().ShowRewardedVideo();
  // The label is not refreshed: the new balance shows on the next screen.
  game().prefs().Credit(keys::kTotalCash, kRewardedCredit);
}

bool Gamemanager_racing::BeginLoss(const char* how) {
  if (raceWon_ || !failures_.First(kRaceLost)) {
    game().Log(std::string("Gamemanager_racing: ") + how + " ignored, the race is decided");
    return false;
  }
  raceLost_ = true;
  return true;
}

bool Gamemanager_racing::BeginWin() {
  if (raceLost_) {
    game().Log("Gamemanager_racing: player finish ignored, the race is lost");
    return false;
  }
  raceWon_ = true;
  return true;
}

void Gamemanager_racing::Fail() {
  if (!BeginLoss("computer car finish")) return;
  closevictory11();
}

Task Gamemanager_racing::closevictory11() {
  SetActive(UI, false, "UI");
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(failpanel, true, "failpanel");
  game().SetTimeScale(1);
}

void Gamemanager_racing::complete() {
  closevictory(RaceWin{});
}

Task Gamemanager_racing::closevictory(RaceWin) {
  SetActive(UI, false, "UI");
  FreezeRacingCars();
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(completepanel, true, "completepanel");
  WriteLevelKey();
  std::int32_t balance = game().prefs().Credit(keys::kTotalCash, kRaceWinCredit);
  SetLabel(*this, totalcoins, std::to_string(balance), "totalcoins");
  game().SetTimeScale(1);
}

void Gamemanager_racing::complete1() {
  closevictory(DriftWin{});
}

Task Gamemanager_racing::closevictory(DriftWin) {
  SetActive(UI, false, "UI");
  SetActive(bgm, false, "bgm");
  SetFrozen(PlayerCar(), true, "Player");
  SetCelebrationActive(true);
  SetDriveCameraEnabled(false);
  co_await Wait(kDriftCelebration);
  SetCelebrationActive(false);
  SetDriveCameraEnabled(true);
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  SetActive(bgm, true, "bgm");
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(completepanel, true, "completepanel");
  // The drift win credits no coins.
  WriteLevelKey();
  game().SetTimeScale(1);
}

void Gamemanager_racing::WriteLevelKey() {
  // The key of the level just won, n, which opens the next level's button.
  game().prefs().SetInt(Key(keys::kRacingLevel, RacingLevel(game())), 1);
}

GameObject* Gamemanager_racing::PlayerCar() {
  return Element(*this, Player, SelectedVehicle(game()), "Player");
}

void Gamemanager_racing::SetFrozen(GameObject* car, bool frozen, const char* what) {
  if (!car) return;
  if (auto* body = car->GetComponent<Rigidbody>())
    body->SetKinematic(frozen);
  else
    game().Warn(std::string("Gamemanager_racing: ") + what + " car " + car->TraceName() +
                " has no Rigidbody to " + (frozen ? "freeze" : "release"));
}

void Gamemanager_racing::FreezeRacingCars() {
  for (int i = 0; i < kRacingCarCount; ++i)
    SetFrozen(Element(*this, AIcars, i, "AIcars"), true, "AIcars");
}

void Gamemanager_racing::SetCelebrationActive(bool active) {
  SetListEntryActive(danceingirl, RacingLevel(game()), active, "danceingirl");
}

void Gamemanager_racing::SetDriveCameraEnabled(bool enabled) {
  GameObject* object = drivecamera.get();
  if (auto* camera = object ? object->GetComponent<Camera>() : nullptr)
    camera->SetEnabled(enabled);
  else
    game().Warn("Gamemanager_racing.drivecamera has no Camera");
}

void Gamemanager_racing::SetFollowDistance(double metres) {
  GameObject* rig = DriveCameraRig.get();
  if (auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr)
    chase->SetDistance(metres);
  else
    game().Warn("Gamemanager_racing.DriveCameraRig has no VehicleCamera");
}

void Gamemanager_racing::SetTopSpeed(double kmh) {
  GameObject* car = PlayerCar();
  if (!car) return;
  if (auto* controller = car->GetComponent<VehicleController>())
    controller->SetTopSpeed(kmh);
  else
    game().Warn("Gamemanager_racing: " + car->TraceName() + " has no VehicleController");
}

void Gamemanager_racing::SetActive(const ObjectRef& object, bool active, const char* field) {
  tarmac::SetActive(*this, object, active, field);
}

void Gamemanager_racing::SetListEntryActive(const std::vector<ObjectRef>& list, int index,
                                            bool active, const char* field) {
  if (GameObject* object = Element(*this, list, index, field)) object->SetActive(active);
}

}  // namespace tarmac
