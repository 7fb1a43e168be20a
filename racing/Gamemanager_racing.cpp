/*
 * Runs a racing scene: Start shows the chosen level, places the chosen car and applies the level's
 * settings, then buttons and the finish and drift components call in. Work that has to wait, such
 * as the intro, pause, next and the outcomes, is a coroutine that its caller starts without
 * awaiting, so other calls can run between its steps. The racing level and the selected vehicle
 * serve as indices into the scene's lists. Scene changes and losses are claimed before their
 * sequences start, so a repeated request is only logged. Cars are halted by making their bodies
 * kinematic.
 */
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
#include "state/Rewards.hpp"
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
// Each wait follows the one before, so the shots begin at 0, 18 and 23 s, the black at 28.5 s and
// the start-engine button appears at 30.5 s.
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

// The strings are the names by which scene data and buttons reach these members, so they must keep
// their spelling, odd or not. Only nextt and end_pint are marked optional.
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

// The car is placed before the level is set up, because level 1 changes the top speed of that same
// car. DriftScoreDisplay looks for the first active vehicle controller, so it too relies on the
// car being activated here.
void Gamemanager_racing::Start() {
  Game& g = game();
  ApplyMemoryTier(*this, DriveCameraRig, Directional_Light, {.showsTopBanners = true});
  g.SetTimeScale(1);
  g.vehicles().SetBehaviourPreset(kRaceBehaviourPreset);
  g.device().SetSleepTimeout(kNeverSleep);
  std::int32_t level = RacingLevel(g);
  levels.SetActive(level, true);
  PlaceSelectedCar();
  SetUpLevel(level);
  g.ads().HideBottomLeftBanner();
}

// The rig is registered even when no car is found. Without a start position the car is still
// activated and registered, and stays where the scene put it.
void Gamemanager_racing::PlaceSelectedCar() {
  Game& g = game();
  GameObject* rig = DriveCameraRig.get();
  if (rig) g.vehicles().SetPlayerCamera(rig->ref());
  GameObject* car = PlayerCar();
  if (!car) return;
  car->SetActive(true);
  // Two different indices meet here: the car comes from the selected vehicle, its start from the
  // racing level. Vehicle 2 on level 0 is Player[2] placed at Startpos[0].
  if (GameObject* start = Startpos.Element(RacingLevel(g))) {
    car->SetWorldPosition(start->WorldPosition());
    car->SetWorldRotation(start->WorldRotation());
  }
  // The vehicle package drives, and the camera follows, the registered player vehicle.
  g.vehicles().SetPlayerVehicle(car->ref());
  if (auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr) chase->target = car->ref();
}

// The level number doubles as the index of its instruction object. Level 0 shows instruction[0]
// only when its intro ends, and the call to level1 returns at the first wait, so Start finishes
// while the intro is still running.
void Gamemanager_racing::SetUpLevel(std::int32_t level) {
  switch (level) {
    case 0:
      level1();
      break;
    case 1:
      ENV.SetActive(false);
      instruction.SetActive(1, true);
      SetTopSpeed(kLevel1TopSpeed);
      break;
    case 2:
      instruction.SetActive(2, true);
      SetFollowDistance(kFarFollowDistance);
      break;
    case 3:
    case 4:
      ENV.SetActive(false);
      instruction.SetActive(level, true);
      break;
    default:
      // Further levels need no set-up of their own.
      break;
  }
}

// The intro of level 0, despite the name. A shot is not switched off when the next one starts: all
// three stay active until the black panel has covered the screen for its two seconds, then go off
// together.
Task Gamemanager_racing::level1() {
  startengine.SetActive(false);
  bgm.SetActive(false);
  SetIntroShotActive(0, true);
  SetDriveCameraEnabled(false);
  co_await Wait(kFirstShot);
  SetIntroShotActive(1, true);
  co_await Wait(kSecondShot);
  SetIntroShotActive(2, true);
  co_await Wait(kThirdShot);
  // The camera comes back in the same step that raises the black panel, with no wait between them,
  // so the driving view is not shown before the black.
  SetDriveCameraEnabled(true);
  blackpanel.SetActive(true);
  co_await Wait(kIntroBlack);
  for (int shot = 0; shot < kIntroShotCount; ++shot) SetIntroShotActive(shot, false);
  startengine.SetActive(true);
  bgm.SetActive(true);
  blackpanel.SetActive(false);
  instruction.SetActive(0, true);
  SetFollowDistance(kFarFollowDistance);
}

void Gamemanager_racing::SetIntroShotActive(int shot, bool active) {
  GameObject* level = levels.Element(0);
  if (!level) return;
  // The index is cast for the comparison with the unsigned child count, so shot must not be
  // negative. With two children, shots 0 and 1 work and shot 2 gives the warning.
  if (static_cast<std::size_t>(shot) < level->childCount())
    level->children()[static_cast<std::size_t>(shot)]->SetActive(active);
  else
    levels.binding().Element(0).Warn(" has no intro shot " + std::to_string(shot) + " (" +
                                     std::to_string(level->childCount()) + " children)");
}

void Gamemanager_racing::startenginee() {
  UI.SetActive(true);
  // The computer cars begin to drive only now.
  EnableRacingDrivers();
}

// Empty entries are skipped, so a list with fewer than four cars still starts the ones it has.
void Gamemanager_racing::EnableRacingDrivers() {
  for (int i = 0; i < kRacingCarCount; ++i) {
    GameObject* car = AIcars.Element(i);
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

// This sequence does not set the time scale itself. It holds each computer car twice, by a
// kinematic body and a disabled driver, and the player's car by its body alone. Whatever is
// stopped here has to be released in resume.
Task Gamemanager_racing::Delay_Pause() {
  for (std::size_t i = 0; i < AIcars.size(); ++i) {
    GameObject* car = AIcars.Element(static_cast<std::int64_t>(i));
    if (!car) continue;
    SetFrozen(AIcars, car, true);
    SetDriverEnabled(*car, false);
  }
  SetFrozen(Player, PlayerCar(), true);
  game().listener().SetVolume(0);
  // The banner stays up until resume.
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  addloadingpannel.SetActive(false);
  pause_p.SetActive(true);
}

void Gamemanager_racing::resume() {
  game().ads().HideBottomLeftBanner();
  pause_p.SetActive(false);
  for (std::size_t i = 0; i < AIcars.size(); ++i) {
    GameObject* car = AIcars.Element(static_cast<std::int64_t>(i));
    if (!car) continue;
    SetFrozen(AIcars, car, false);
    SetDriverEnabled(*car, true);
  }
  SetFrozen(Player, PlayerCar(), false);
  game().listener().SetVolume(1);
  game().SetTimeScale(1);
}

// Callers claim before doing anything else. Because next claims ahead of its advert break, a press
// on home during that break is refused and cannot load a second scene.
bool Gamemanager_racing::ClaimLoad(const char* action) {
  if (sceneChange().Begin()) return true;
  game().Log(std::string("Gamemanager_racing: ") + action + " ignored, a scene change is pending");
  return false;
}

void Gamemanager_racing::restart() {
  if (!ClaimLoad("restart")) return;
  Game& g = game();
  // Pause leaves the listener's volume at 0, so a restart from the pause panel has to raise it
  // again.
  g.listener().SetVolume(1);
  g.LoadScene(g.ActiveBuildIndex());
  // The load takes effect at the end of the frame: this acts on the outgoing scene only.
  SetFrozen(Player, PlayerCar(), false);
}

void Gamemanager_racing::next() {
  if (!ClaimLoad("next")) return;
  std::int32_t level = RacingLevel(game());
  // The size is made signed before 1 is taken off, so an empty list gives -1 and leads to the main
  // menu instead of wrapping to a huge number. With five levels, level 3 goes on to 4, and level 4
  // goes to the menu.
  if (level < static_cast<std::int32_t>(levels.size()) - 1)
    Delay_Next();
  else
    game().LoadScene(scenes::kMainMenu);
}

Task Gamemanager_racing::Delay_Next() {
  game().SetTimeScale(1);
  co_await AdvertBreak(*this, addloadingpannel, Banner::None);
  // RacingLevel returns a reference, so this raises the stored selection that Start reads after
  // the reload. Raising it only after the break keeps the old number valid for code that reads it
  // meanwhile.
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
  bgm.SetActive(true);
}

void Gamemanager_racing::musicOf() {
  bgm.SetActive(false);
}

void Gamemanager_racing::rewardedads() {
  // The label is not refreshed: the new balance shows on the next screen.
  RewardCoins(game(), kRewardedVideoCoins);
}

bool Gamemanager_racing::BeginLoss(const char* how) {
  // The win is tested first, so a loss refused after a win does not use up the one claim in
  // failures_.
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

// The loss sequence for a computer car's finish, despite the name. Player_racing runs its own
// shorter one for a fail volume.
Task Gamemanager_racing::closevictory11() {
  UI.SetActive(false);
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  addloadingpannel.SetActive(false);
  failpanel.SetActive(true);
  game().SetTimeScale(1);
}

// Player_racing calls this about 13 s after the finish, when its win display and celebration are
// over and BeginWin has already accepted the win.
void Gamemanager_racing::complete() {
  closevictory(RaceWin{});
}

// The empty RaceWin and DriftWin arguments only select the overload. The level key and the coins
// are written after the advert break, once the complete panel is up.
Task Gamemanager_racing::closevictory(RaceWin) {
  UI.SetActive(false);
  FreezeRacingCars();
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  addloadingpannel.SetActive(false);
  completepanel.SetActive(true);
  WriteLevelKey();
  std::int32_t balance = game().prefs().Credit(keys::kTotalCash, kRaceWinCredit);
  SetLabel(totalcoins, std::to_string(balance));
  game().SetTimeScale(1);
}

void Gamemanager_racing::complete1() {
  closevictory(DriftWin{});
}

// Unlike the race win, this holds the celebration itself and freezes only the player's car. Music
// and drive camera are switched off at the start, so both must be switched back on before the end.
Task Gamemanager_racing::closevictory(DriftWin) {
  UI.SetActive(false);
  bgm.SetActive(false);
  SetFrozen(Player, PlayerCar(), true);
  SetCelebrationActive(true);
  SetDriveCameraEnabled(false);
  co_await Wait(kDriftCelebration);
  SetCelebrationActive(false);
  SetDriveCameraEnabled(true);
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  bgm.SetActive(true);
  addloadingpannel.SetActive(false);
  completepanel.SetActive(true);
  // The drift win credits no coins.
  WriteLevelKey();
  game().SetTimeScale(1);
}

// This has to run before Delay_Next raises the level, or the key would be written for n + 1.
void Gamemanager_racing::WriteLevelKey() {
  // The key of the level just won, n, which opens the next level's button.
  game().prefs().SetInt(Key(keys::kRacingLevel, RacingLevel(game())), 1);
}

GameObject* Gamemanager_racing::PlayerCar() {
  return Player.Element(SelectedVehicle(game()));
}

// A null car is ignored, so callers can pass a list lookup straight in. The list itself serves
// only to name the source in the warning.
void Gamemanager_racing::SetFrozen(const ObjectRefList& cars, GameObject* car, bool frozen) {
  if (!car) return;
  if (auto* body = car->GetComponent<Rigidbody>())
    body->SetKinematic(frozen);
  else
    cars.binding().Warn(": car " + car->TraceName() + " has no Rigidbody to " +
                        (frozen ? "freeze" : "release"));
}

void Gamemanager_racing::FreezeRacingCars() {
  for (int i = 0; i < kRacingCarCount; ++i) SetFrozen(AIcars, AIcars.Element(i), true);
}

void Gamemanager_racing::SetCelebrationActive(bool active) {
  danceingirl.SetActive(RacingLevel(game()), active);
}

// Only the Camera component is switched; the object stays active.
void Gamemanager_racing::SetDriveCameraEnabled(bool enabled) {
  GameObject* object = drivecamera.get();
  if (auto* camera = object ? object->GetComponent<Camera>() : nullptr)
    camera->SetEnabled(enabled);
  else
    drivecamera.binding().Warn(" has no Camera");
}

// Works on the rig's VehicleCamera, the one PlaceSelectedCar aims at the car, not on drivecamera.
void Gamemanager_racing::SetFollowDistance(double metres) {
  GameObject* rig = DriveCameraRig.get();
  if (auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr)
    chase->SetDistance(metres);
  else
    DriveCameraRig.binding().Warn(" has no VehicleCamera");
}

void Gamemanager_racing::SetTopSpeed(double kmh) {
  GameObject* car = PlayerCar();
  if (!car) return;
  if (auto* controller = car->GetComponent<VehicleController>())
    controller->SetTopSpeed(kmh);
  else
    game().Warn("Gamemanager_racing: " + car->TraceName() + " has no VehicleController");
}

}  // namespace tarmac
