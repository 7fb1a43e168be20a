#include "openworld/Gamemanager_Openworld.hpp"

#include <limits>
#include <string>

#include "openworld/Player_OpenWorld.hpp"
#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/ComputerDriver.hpp"
#include "platform/packages/MinimapRenderer.hpp"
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

// The car's children by index.
constexpr std::size_t kDrivingChild = 0;
constexpr std::size_t kEngineChild = 1;
constexpr std::size_t kExitPointChild = 2;
constexpr std::size_t kPlaceholderChild = 3;
// The child of each car, and of the character, that carries its minimap camera.
constexpr const char* kCarMinimapCamera = "MinimapCamera";
constexpr std::size_t kCharacterMinimapChild = 0;
constexpr const char* kStriderCamera = "StriderCamera";

constexpr double kRoutineDelay = 0.01;
constexpr double kEnterBlackScreen = 1.5;
constexpr double kEnterSettle = 0.1;
constexpr double kCongratulationBanner = 2.0;
constexpr double kCompleteLoading = 2.0;
constexpr int kVehicleBehaviourPreset = 3;
// The failure sequence's kind for the once-per-failure guard.
constexpr const char* kFailKind = "Fail";

}  // namespace

void Gamemanager_Openworld::Describe(Schema<Gamemanager_Openworld>& s) {
  using G = Gamemanager_Openworld;
  s.Object("bgm", &G::bgm);
  s.Object("drivecamera", &G::drivecamera);
  s.Object("DriveCameraRig", &G::DriveCameraRig);
  s.Object("youwin", &G::youwin);
  s.Object("pos_car_envirnment", &G::pos_car_envirnment);
  s.Object("missionsUI", &G::missionsUI);
  s.Object("stridercontroller", &G::stridercontroller);
  s.Object("striderPos", &G::striderPos);
  s.Object("Directional_Light", &G::Directional_Light);
  s.Object("mints_text", &G::mints_text);
  s.Object("checkpoint_text", &G::checkpoint_text);
  s.Object("addloadingpannel", &G::addloadingpannel);
  s.Object("pause_p", &G::pause_p);
  s.Object("failpanel", &G::failpanel);
  s.Object("startengine", &G::startengine);
  s.Object("CloseDoorButton", &G::CloseDoorButton);
  s.Object("DoorButton", &G::DoorButton);
  s.Object("blackpanel", &G::blackpanel);
  s.Object("missonpoint", &G::missonpoint);
  s.Object("speedcheck", &G::speedcheck);
  s.Object("missionsUIBOX", &G::missionsUIBOX);
  s.Object("StayInRadiusMeters", &G::StayInRadiusMeters);
  s.Object("UI", &G::UI);
  s.Object("completepanel", &G::completepanel);
  s.Object("minimapsystem", &G::minimapsystem);
  s.Object("minimaprender", &G::minimaprender);
  s.Objects("levels", &G::levels);
  s.Objects("Aicars", &G::Aicars);
  s.Objects("Pos_Conratulation", &G::Pos_Conratulation);
  s.Objects("level_pnle", &G::level_pnle);
  s.Objects("Instruction_Panles", &G::Instruction_Panles);
  s.Objects("Player", &G::Player);
  s.Objects("Startpos", &G::Startpos);
  s.Object("cam", &G::cam, Need::Optional);
  s.Object("carDummy", &G::carDummy, Need::Optional);
  s.Component<Text>("totalcoins", &G::totalcoins, "Text");
  s.Component<BoxVolume>("currentCarCollider", &G::currentCarCollider, "BoxVolume", Need::Optional);
  s.Action("check_point_L", &G::check_point_L);
  s.Action("SutuntLevel", &G::SutuntLevel);
  s.Action("maintain_Sapeed", &G::maintain_Sapeed);
  s.Action("boxesLevel", &G::boxesLevel);
  s.Action("playStayInRadiusMeters", &G::playStayInRadiusMeters);
  s.Action("speedChecker", &G::speedChecker);
  s.Action("Okbtn", &G::Okbtn);
  s.Action("OK", &G::OK);
  s.Action("startenginee", &G::startenginee);
  s.Action("Pause", &G::Pause);
  s.Action("resume", &G::resume);
  s.Action("restart", &G::restart);
  s.Action("next", &G::next);
  s.Action("home", &G::home);
  s.Action("Levels", &G::Levels);
  s.Action("musicOn", &G::musicOn);
  s.Action("musicOf", &G::musicOf);
  s.Action("rewardedads", &G::rewardedads);
  s.Action("OnEnterCarButtonClicked", &G::OnEnterCarButtonClicked);
  s.Action("ExitCarRoutine", &G::ExitCarRoutine);
  s.Operation("Fail", &G::Fail);
  s.Operation("Congratulation", &G::Congratulation);
  s.Operation("complete", &G::complete);
  s.Operation("HideEnterCarButton", &G::HideEnterCarButton);
}

// ---- Scene start ---------------------------------------------------------------------------

void Gamemanager_Openworld::Start() {
  GameObject* car = PlayerCar();
  if (car && car->childCount() > kPlaceholderChild) carDummy = car->child(kPlaceholderChild)->ref();
  SetActive(minimapsystem, true, "minimapsystem");
  if (car) PointMinimapAt(CarMinimapCamera(*car), "the player's car");
  ApplyMemoryTier();
  game().ads().ShowTopLeftBanner();
  game().ads().ShowTopRightBanner();
  game().ads().HideBottomLeftBanner();
  game().SetTimeScale(1);
  game().vehicles().SetBehaviourPreset(kVehicleBehaviourPreset);
  game().device().SetSleepTimeout(kNeverSleep);
  if (car) {
    car->SetActive(true);
    // The vehicle package drives, and its camera follows, the registered player vehicle.
    game().vehicles().SetPlayerVehicle(car->ref());
    if (GameObject* rig = DriveCameraRig.get()) {
      game().vehicles().SetPlayerCamera(rig->ref());
      if (auto* chase = rig->GetComponent<VehicleCamera>()) chase->target = car->ref();
    }
  }
  switch (OpenWorldLevel(game())) {
    case kCheckpoints:
      level1();
      break;
    case kStunt:
      level2();
      break;
    case kMaintainSpeed:
      level3();
      break;
    case kBoxes:
      level4();
      break;
    case kStayInRadius:
      level5();
      break;
    case kSpeedCheck:
      level6();
      break;
    default:
      // No routine: neither on foot nor in the car is set up.
      break;
  }
}

void Gamemanager_Openworld::ApplyMemoryTier() {
  LowTierExtras low;
  low.cutsShadowsAndFrameRate = true;
  tarmac::ApplyMemoryTier(
      *this, {DriveCameraRig, "DriveCameraRig", Directional_Light, "Directional_Light"}, low);
}

Task Gamemanager_Openworld::level1() {
  // On foot: the car stands parked where the character can walk up to it.
  SetActive(startengine, false, "startengine");
  SetActive(DriveCameraRig, false, "DriveCameraRig");
  GameObject* character = stridercontroller.get();
  if (character) {
    character->SetActive(true);
    if (GameObject* start = striderPos.get()) Place(*character, *start);
  } else {
    game().Warn("Gamemanager_Openworld.stridercontroller is missing");
  }
  GameObject* car = PlayerCar();
  if (car && car->childCount() > kDrivingChild) car->child(kDrivingChild)->SetActive(false);
  if (character)
    PointMinimapAt(character->childCount() > kCharacterMinimapChild
                       ? character->child(kCharacterMinimapChild)
                       : nullptr,
                   "the character");
  SetActive(minimapsystem, true, "minimapsystem");
  PlaceCar({pos_car_envirnment}, 0, "pos_car_envirnment");
  // Until the player gets in, the parked car offers no exit button (it would run the exit routine
  // from outside the car).
  SetCarComponentEnabled("Player_OpenWorld", false);
  co_await Wait(kRoutineDelay);
  SetActive(bgm, true, "bgm");
}

Task Gamemanager_Openworld::level2() {
  return InCarStart();
}
Task Gamemanager_Openworld::level3() {
  return InCarStart();
}
Task Gamemanager_Openworld::level4() {
  return InCarStart();
}
Task Gamemanager_Openworld::level5() {
  return InCarStart();
}
Task Gamemanager_Openworld::level6() {
  return InCarStart();
}

Task Gamemanager_Openworld::InCarStart() {
  SetActive(carDummy, false, "carDummy");
  SetActive(startengine, true, "startengine");
  SetActive(bgm, true, "bgm");
  co_await Wait(kRoutineDelay);
}

// ---- Mission starters ----------------------------------------------------------------------

void Gamemanager_Openworld::check_point_L() {
  if (OpenWorldLevel(game()) != kCheckpoints) return;
  SetUpMission({kCheckpoints, nullptr, "", nullptr, true});
}

void Gamemanager_Openworld::SutuntLevel() {
  Log("SutuntLevel Called");
  if (OpenWorldLevel(game()) != kStunt) return;
  SetUpMission({kStunt, nullptr, "", nullptr, false});
}

void Gamemanager_Openworld::maintain_Sapeed() {
  Log("maintain_Sapeed Called");
  if (OpenWorldLevel(game()) != kMaintainSpeed) return;
  SetUpMission({kMaintainSpeed, &missionsUI, "missionsUI", "VHXMaintainSpeedMission", false});
}

void Gamemanager_Openworld::boxesLevel() {
  if (OpenWorldLevel(game()) != kBoxes) return;
  SetUpMission({kBoxes, &missionsUIBOX, "missionsUIBOX", "mission6_BlueYellowBoxes", false});
}

void Gamemanager_Openworld::playStayInRadiusMeters() {
  if (OpenWorldLevel(game()) != kStayInRadius) return;
  // The radius check lives on the mission's centre object, which the mission's objects bring.
  SetUpMission({kStayInRadius, &StayInRadiusMeters, "StayInRadiusMeters", nullptr, false});
}

void Gamemanager_Openworld::speedChecker() {
  if (OpenWorldLevel(game()) != kSpeedCheck) return;
  SetUpMission({kSpeedCheck, &speedcheck, "speedcheck", "SpeedCheckerr", false});
}

Task Gamemanager_Openworld::SetUpMission(MissionSetUp mission) {
  if (mission.index == kStunt) Log("LevelNo is 1");
  if (mission.index == kMaintainSpeed) Log("LevelNo is 2");
  // The checkpoint set-up leaves the offer's 0.6 in force, so its break lasts longer.
  if (!mission.checkpointSteps) game().SetTimeScale(1);
  SetActive(minimapsystem, false, "minimapsystem");
  co_await AdvertBreak(*this, addloadingpannel, Banner::ShowThenHide);
  FinishSetUp(mission);
}

void Gamemanager_Openworld::FinishSetUp(const MissionSetUp& mission) {
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(minimapsystem, true, "minimapsystem");
  if (mission.checkpointSteps) {
    SetCarDrag(kHoldDrag);
    SetActive(UI, false, "UI");
  } else {
    SetActive(UI, false, "UI");
    SetCarDrag(kHoldDrag);
  }
  if (GameObject* panel = Element(Instruction_Panles, mission.index, "Instruction_Panles"))
    panel->SetActive(true);
  if (mission.headsUp) SetActive(*mission.headsUp, true, mission.headsUpField);
  SetActive(missonpoint, false, "missonpoint");
  if (mission.checkpointSteps) game().SetTimeScale(1);
  if (mission.component) SetCarComponentEnabled(mission.component, true);
  int n = OpenWorldLevel(game());
  if (GameObject* area = Element(levels, n, "levels")) area->SetActive(true);
  PlaceCar(Startpos, n, "Startpos");
  if (mission.checkpointSteps) {
    SetActive(mints_text, true, "mints_text");
    SetActive(checkpoint_text, true, "checkpoint_text");
  }
}

// ---- Instruction and engine buttons ----------------------------------------------------------

void Gamemanager_Openworld::Okbtn() {
  SetDriversEnabled(true);
  SetCarComponentEnabled("mission_2CheckPointTimer", true);
  SetCarDrag(kReleaseDrag);
}

void Gamemanager_Openworld::OK() {
  SetCarDrag(kReleaseDrag);
}

void Gamemanager_Openworld::startenginee() {
  SetActive(UI, true, "UI");
  GameObject* car = PlayerCar();
  if (car && car->childCount() > kEngineChild) car->child(kEngineChild)->SetActive(true);
  // Getting out toggled the engine off, and a stopped engine takes no input: the press that
  // shows the driving controls starts it again (a running one stays on).
  if (GameObject* vehicle = game().vehicles().playerVehicle())
    if (auto* controller = vehicle->GetComponent<VehicleController>()) controller->StartEngine();
}

// ---- Outcomes ----------------------------------------------------------------------------------

bool Gamemanager_Openworld::BeginFailure() {
  // Once per failure: later red boxes, a repeated speed-check failure or a "fail" volume met after
  // another failure would otherwise run a second advert break and interstitial over the panel.
  if (!failureOnce_.First(kFailKind)) return false;
  failureStarted_ = true;
  return true;
}

Task Gamemanager_Openworld::Fail() {
  if (!BeginFailure()) co_return;
  SetActive(minimapsystem, false, "minimapsystem");
  SetActive(stridercontroller, false, "stridercontroller");
  // The camera is skipped when it cannot be found.
  if (GameObject* strider = FindStriderCamera()) strider->SetActive(false);
  SetDriversEnabled(false);
  for (int i = 0; i < 2; ++i)
    if (GameObject* ai = Element(Aicars, i, "Aicars"))
      if (auto* body = ai->GetComponent<Rigidbody>()) body->SetDrag(kFailDrag);
  SetCarDrag(kFailDrag);
  SetActive(UI, false, "UI");
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(failpanel, true, "failpanel");
  game().SetTimeScale(1);
}

Task Gamemanager_Openworld::Congratulation() {
  // A lost mission is not won afterwards: no coins and no move over the failure panel.
  if (FailureUnderWay()) co_return;
  SetActive(missionsUI, false, "missionsUI");
  SetActive(speedcheck, false, "speedcheck");
  SetActive(StayInRadiusMeters, false, "StayInRadiusMeters");
  SetActive(missonpoint, true, "missonpoint");
  SetCarComponentEnabled("VHXMaintainSpeedMission", false);
  SetCarComponentEnabled("mission6_BlueYellowBoxes", false);
  SetCarComponentEnabled("SpeedCheckerr", false);
  SetActive(mints_text, false, "mints_text");
  SetActive(missionsUIBOX, false, "missionsUIBOX");
  SetActive(checkpoint_text, false, "checkpoint_text");
  SetCarDrag(kSlowDrag);
  SetActive(youwin, true, "youwin");
  co_await Wait(kCongratulationBanner);
  SetActive(youwin, false, "youwin");
  // A failure during the banner has lost the mission: the car stays held, nothing is paid.
  if (FailureUnderWay()) co_return;
  SetCarDrag(kReleaseDrag);
  int n = OpenWorldLevel(game());
  if (GameObject* area = Element(levels, n, "levels")) area->SetActive(false);
  PlaceCar(Pos_Conratulation, n, "Pos_Conratulation");
  ShowCoins(game().prefs().Credit(keys::kTotalCash, kMissionCredit));
  RaiseProgress();
}

Task Gamemanager_Openworld::complete() {
  SetActive(UI, false, "UI");
  SetActive(addloadingpannel, true, "addloadingpannel");
  co_await Wait(kCompleteLoading);
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(completepanel, true, "completepanel");
  game().prefs().SetInt(Key(keys::kOpenWorldLevel, OpenWorldProgress(game())), 1);
  ShowCoins(game().prefs().Credit(keys::kTotalCash, kMissionCredit));
  game().SetTimeScale(1);
}

// ---- Result-panel and driving-screen buttons ---------------------------------------------------

void Gamemanager_Openworld::next() {
  if (LoadUnderWay("next")) return;
  if (OpenWorldProgress(game()) < static_cast<std::int64_t>(levels.size()) - 1) {
    NextBreak();
  } else {
    game().LoadScene(scenes::kMainMenu);
  }
}

Task Gamemanager_Openworld::NextBreak() {
  game().SetTimeScale(1);
  co_await AdvertBreak(*this, addloadingpannel, Banner::None);
  RaiseProgress();
  ReloadScene();
}

void Gamemanager_Openworld::Pause() {
  PauseBreak();
}

Task Gamemanager_Openworld::PauseBreak() {
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(true);
  for (std::size_t i = 0; i < Aicars.size(); ++i) {
    GameObject* ai = Element(Aicars, static_cast<int>(i), "Aicars");
    if (!ai) continue;
    if (auto* body = ai->GetComponent<Rigidbody>()) body->SetKinematic(true);
    if (auto* driver = ai->GetComponent<ComputerDriver>()) driver->SetEnabled(false);
  }
  SetActive(minimapsystem, false, "minimapsystem");
  game().listener().SetVolume(0);
  // The break runs on game time while the world stands frozen; the panel then stops time.
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  SetActive(addloadingpannel, false, "addloadingpannel");
  SetActive(pause_p, true, "pause_p");
  game().SetTimeScale(0);
}

void Gamemanager_Openworld::resume() {
  game().SetTimeScale(1);
  game().ads().HideBottomLeftBanner();
  for (std::size_t i = 0; i < Aicars.size(); ++i) {
    GameObject* ai = Element(Aicars, static_cast<int>(i), "Aicars");
    if (!ai) continue;
    if (auto* body = ai->GetComponent<Rigidbody>()) body->SetKinematic(false);
    if (auto* driver = ai->GetComponent<ComputerDriver>()) driver->SetEnabled(true);
  }
  SetActive(minimapsystem, true, "minimapsystem");
  SetActive(pause_p, false, "pause_p");
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(false);
  game().listener().SetVolume(1);
}

void Gamemanager_Openworld::restart() {
  if (LoadUnderWay("restart")) return;
  game().SetTimeScale(1);
  game().listener().SetVolume(1);
  SetActive(minimapsystem, true, "minimapsystem");
  ReloadScene();
}

void Gamemanager_Openworld::home() {
  if (LoadUnderWay("home")) return;
  game().SetTimeScale(1);
  game().LoadScene(scenes::kMainMenu);
  game().listener().SetVolume(1);
}

void Gamemanager_Openworld::Levels() {
  if (LoadUnderWay("Levels")) return;
  // The racing level list, and the time scale left as it is.
  game().LoadScene(scenes::kRacingSelection);
  game().listener().SetVolume(1);
}

void Gamemanager_Openworld::musicOn() {
  SetActive(bgm, true, "bgm");
}

void Gamemanager_Openworld::musicOf() {
  SetActive(bgm, false, "bgm");
}

void Gamemanager_Openworld::rewardedads() {
  // The label is not refreshed: the new balance shows after the next credit.
  RewardCoins(game(), kRewardedCredit);
}

// ---- Walking and driving -----------------------------------------------------------------------

void Gamemanager_Openworld::ShowEnterCarButton(BoxVolume& car) {
  currentCarCollider = ComponentRef<BoxVolume>(car.gameObject().ref());
  SetActive(DoorButton, true, "DoorButton");
}

void Gamemanager_Openworld::HideEnterCarButton() {
  currentCarCollider = {};
  SetActive(DoorButton, false, "DoorButton");
}

void Gamemanager_Openworld::OnEnterCarButtonClicked() {
  if (!currentCarCollider.get()) return;
  SetCarComponentEnabled("VehicleController", true);
  SetActive(DoorButton, false, "DoorButton");
  EnterCarRoutine(currentCarCollider);
}

Task Gamemanager_Openworld::EnterCarRoutine(ComponentRef<BoxVolume> car) {
  SetActive(blackpanel, true, "blackpanel");
  SetActive(DriveCameraRig, true, "DriveCameraRig");
  if (GameObject* strider = FindStriderCamera()) strider->SetActive(false);
  SetActive(stridercontroller, false, "stridercontroller");
  Log("1");
  GameObject* playerCar = PlayerCar();
  if (playerCar) {
    PointMinimapAt(CarMinimapCamera(*playerCar), "the player's car");
    playerCar->SetActive(true);
  }
  SetCarDrag(kReleaseDrag);
  SetCarComponentEnabled("VehicleController", true);
  SetCarComponentEnabled("Player_OpenWorld", true);
  if (playerCar && playerCar->childCount() > kDrivingChild)
    playerCar->child(kDrivingChild)->SetActive(true);
  if (BoxVolume* door = car.get()) {
    carDummy = door->gameObject().ref();
    door->gameObject().SetActive(false);
  } else {
    game().Warn("Gamemanager_Openworld: the door volume went away before the player got in");
  }
  Log("2");
  co_await Wait(kEnterBlackScreen);
  SetActive(startengine, true, "startengine");
  SetActive(blackpanel, false, "blackpanel");
  co_await Wait(kEnterSettle);
}

void Gamemanager_Openworld::ExitCarRoutine() {
  SetActive(cam, true, "cam");
  SetActive(carDummy, true, "carDummy");
  GameObject* character = stridercontroller.get();
  if (character)
    PointMinimapAt(character->childCount() > kCharacterMinimapChild
                       ? character->child(kCharacterMinimapChild)
                       : nullptr,
                   "the character");
  if (GameObject* vehicle = game().vehicles().playerVehicle()) {
    if (auto* controller = vehicle->GetComponent<VehicleController>()) controller->ToggleEngine();
  } else {
    game().Warn("Gamemanager_Openworld: no active player vehicle to toggle the engine of");
  }
  SetCarComponentEnabled("VehicleController", false);
  SetCarComponentEnabled("Player_OpenWorld", false);
  GameObject* car = PlayerCar();
  if (car && car->childCount() > kDrivingChild) car->child(kDrivingChild)->SetActive(false);
  SetCarDrag(kSlowDrag);
  SetActive(UI, false, "UI");
  SetActive(DriveCameraRig, false, "DriveCameraRig");
  SetActive(CloseDoorButton, false, "CloseDoorButton");
  if (!character) {
    game().Warn("Gamemanager_Openworld.stridercontroller is missing");
    return;
  }
  if (car && car->childCount() > kExitPointChild) Place(*character, *car->child(kExitPointChild));
  character->SetActive(true);
}

// ---- Helpers -----------------------------------------------------------------------------------

GameObject* Gamemanager_Openworld::PlayerCar() const {
  return Element(Player, SelectedVehicle(game()), "Player");
}

Rigidbody* Gamemanager_Openworld::PlayerBody() const {
  GameObject* car = PlayerCar();
  if (!car) return nullptr;
  auto* body = car->GetComponent<Rigidbody>();
  if (!body) game().Warn("Gamemanager_Openworld: " + car->TraceName() + " has no Rigidbody");
  return body;
}

void Gamemanager_Openworld::SetCarDrag(double drag) const {
  if (Rigidbody* body = PlayerBody()) body->SetDrag(drag);
}

void Gamemanager_Openworld::SetCarComponentEnabled(const char* typeName, bool enabled) const {
  GameObject* car = PlayerCar();
  if (!car) return;
  if (Component* component = car->GetComponent(typeName))
    component->SetEnabled(enabled);
  else
    game().Warn("Gamemanager_Openworld: " + car->TraceName() + " has no " + typeName);
}

void Gamemanager_Openworld::SetDriversEnabled(bool enabled) {
  // Only the first two computer cars take part in the missions.
  for (int i = 0; i < 2; ++i)
    if (GameObject* ai = Element(Aicars, i, "Aicars")) {
      if (auto* driver = ai->GetComponent<ComputerDriver>())
        driver->SetEnabled(enabled);
      else
        game().Warn("Gamemanager_Openworld: " + ai->TraceName() + " has no ComputerDriver");
    }
}

GameObject* Gamemanager_Openworld::CarMinimapCamera(GameObject& car) const {
  return car.FindChild(kCarMinimapCamera);
}

void Gamemanager_Openworld::PointMinimapAt(GameObject* camera, const char* what) {
  GameObject* render = minimaprender.get();
  auto* renderer = render ? render->GetComponent<MinimapRenderer>() : nullptr;
  if (!renderer) {
    game().Warn("Gamemanager_Openworld.minimaprender carries no MinimapRenderer");
    return;
  }
  if (!camera) {
    game().Warn(std::string("Gamemanager_Openworld: no minimap camera on ") + what);
    return;
  }
  renderer->SetCamera(*camera);
}

void Gamemanager_Openworld::Place(GameObject& object, const GameObject& where) const {
  // A body is moved so that the next physics step sees it where it now stands.
  if (auto* body = object.GetComponent<Rigidbody>()) {
    body->Teleport(where.WorldPosition(), where.WorldRotation());
  } else {
    object.SetWorldPosition(where.WorldPosition());
    object.SetWorldRotation(where.WorldRotation());
  }
}

void Gamemanager_Openworld::PlaceCar(const std::vector<ObjectRef>& list, int index,
                                     const char* field) {
  GameObject* car = PlayerCar();
  GameObject* where = Element(list, index, field);
  if (car && where) Place(*car, *where);
}

void Gamemanager_Openworld::ShowCoins(std::int32_t balance) {
  SetLabel(*this, totalcoins, std::to_string(balance), "totalcoins");
}

void Gamemanager_Openworld::RaiseProgress() {
  std::int32_t& progress = OpenWorldProgress(game());
  // The largest number cannot be raised; it already lies past every mission.
  if (progress == std::numeric_limits<std::int32_t>::max())
    game().Warn("Gamemanager_Openworld: progress " + std::to_string(progress) +
                " cannot be raised; left as it is");
  else
    ++progress;
}

void Gamemanager_Openworld::ReloadScene() {
  game().LoadScene(game().ActiveBuildIndex());
}

bool Gamemanager_Openworld::FailureUnderWay() const {
  GameObject* panel = failpanel.get();
  return failureStarted_ || (panel && panel->activeSelf());
}

bool Gamemanager_Openworld::LoadUnderWay(const char* button) {
  if (sceneChange().Begin()) return false;
  game().Log(std::string("Gamemanager_Openworld: ") + button +
             " ignored, a scene change is already under way");
  return true;
}

void Gamemanager_Openworld::SetActive(const ObjectRef& object, bool active,
                                      const char* field) const {
  tarmac::SetActive(*this, object, active, field);
}

GameObject* Gamemanager_Openworld::Element(const std::vector<ObjectRef>& list, int index,
                                           const char* field) const {
  return tarmac::Element(*this, list, index, field);
}

GameObject* Gamemanager_Openworld::FindStriderCamera() {
  // A lookup by name finds only active objects.
  GameObject* found = game().scene()->Find(kStriderCamera);
  if (found) cam = found->ref();
  return found;
}

}  // namespace tarmac
