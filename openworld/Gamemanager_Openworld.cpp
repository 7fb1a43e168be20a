/*
 * Carries the open-world scene from start-up through one of six missions to its result. Start
 * prepares the selected car, the banners and the minimap, then the level number decides whether
 * the player begins on foot or in the car. A mission starter runs an advert break, opens the
 * mission's area and holds the car with heavy drag until an instruction button releases it.
 * Missions report back through Fail, Congratulation or complete, and the first failure is latched
 * so that a later congratulation pays nothing. Level number and progress live outside this
 * component, so code that resumes after a wait reads them again. Getting in and out of the car
 * relies on references that one routine binds and the other uses.
 */
#include "openworld/Gamemanager_Openworld.hpp"

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "openworld/Player_OpenWorld.hpp"
#include "openworld/SpeedCheckerr.hpp"
#include "openworld/VHXMaintainSpeedMission.hpp"
#include "openworld/mission6_BlueYellowBoxes.hpp"
#include "openworld/mission_2CheckPointTimer.hpp"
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
// Only this child's position and rotation are used: ExitCarRoutine puts the character there.
constexpr std::size_t kExitPointChild = 2;
// Start binds carDummy to this child, so the car needs at least four children. With fewer,
// carDummy keeps the binding it already had.
constexpr std::size_t kPlaceholderChild = 3;
// The child of each car, and of the character, that carries its minimap camera.
constexpr const char* kCarMinimapCamera = "MinimapCamera";
// The character's minimap camera is found by position, not by name as on the cars, so it has to
// stay the first child.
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

// The strings are separate from the member names: renaming a member does not change the name it is
// bound under here.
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
  // The optional references are ones the code binds itself while running: cam in
  // FindStriderCamera, carDummy in Start and EnterCarRoutine, currentCarCollider in
  // ShowEnterCarButton.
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
  // The car can be null, so each use below is guarded; the banners, time scale and level routine
  // are still set up without it.
  GameObject* car = PlayerCar();
  // The count must exceed the index: four children pass (4 > 3), while three would leave index 3
  // out of range. This binding has to precede the level switch, because InCarStart hides whatever
  // carDummy refers to.
  if (car && car->childCount() > kPlaceholderChild)
    carDummy.Rebind(car->child(kPlaceholderChild)->ref());
  minimapsystem.SetActive(true);
  if (car) PointMinimapAt(CarMinimapCamera(*car), "the player's car");
  ApplyMemoryTier();
  game().ads().ShowTopLeftBanner();
  game().ads().ShowTopRightBanner();
  game().ads().HideBottomLeftBanner();
  // The time scale may arrive changed from elsewhere: PauseBreak sets it to 0, and Levels loads
  // another scene without restoring it.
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
  // Level numbers count from 0 and the routines from 1, so number 0 runs level1 and number 5 runs
  // level6. The routines are not awaited; Start returns without waiting for their delays.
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
  // The qualification is needed: inside this class the plain name finds the member function, which
  // takes no arguments and hides the namespace's function.
  tarmac::ApplyMemoryTier(*this, DriveCameraRig, Directional_Light, low);
}

Task Gamemanager_Openworld::level1() {
  // On foot: the car stands parked where the character can walk up to it.
  startengine.SetActive(false);
  // The rig stays off until EnterCarRoutine turns it on.
  DriveCameraRig.SetActive(false);
  if (GameObject* character = stridercontroller.Resolve()) {
    character->SetActive(true);
    if (GameObject* start = striderPos.get()) Place(*character, *start);
  }
  GameObject* car = PlayerCar();
  // The driving child goes off while the car is parked; EnterCarRoutine turns it back on, and
  // ExitCarRoutine turns it off again.
  if (car && car->childCount() > kDrivingChild) car->child(kDrivingChild)->SetActive(false);
  // Start has already pointed the minimap at the car, so this has to run afterwards to make it
  // follow the character.
  PointMinimapAtCharacter();
  minimapsystem.SetActive(true);
  PlaceCar(pos_car_envirnment);
  // Until the player gets in, the parked car offers no exit button (it would run the exit routine
  // from outside the car).
  SetCarComponentEnabled<Player_OpenWorld>(false);
  co_await Wait(kRoutineDelay);
  bgm.SetActive(true);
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

// Shared by the five levels that begin behind the wheel. Only the start-engine button appears
// here; the driving controls come with startenginee when it is pressed.
Task Gamemanager_Openworld::InCarStart() {
  carDummy.SetActive(false);
  startengine.SetActive(true);
  bgm.SetActive(true);
  co_await Wait(kRoutineDelay);
}

// ---- Mission starters ----------------------------------------------------------------------
// Each starter sets its mission up only when the open-world level number is its own index. The
// checkpoint set-up has steps of its own; the other five share SetUpMission's steps and say what
// they add: a log line, the heads-up panel and the car's mission component.

void Gamemanager_Openworld::check_point_L() {
  // This check uses the level number before the break. OpenMissionArea reads it again afterwards,
  // so the area opened can differ from the mission checked here.
  if (OpenWorldLevel(game()) != kCheckpoints) return;
  CheckpointSetUp();
}

void Gamemanager_Openworld::SutuntLevel() {
  Log("SutuntLevel Called");
  if (OpenWorldLevel(game()) != kStunt) return;
  // With no type argument the component is void, so no mission component is enabled on the car,
  // and headsUp stays null, so no panel is shown.
  SetUpMission({.index = kStunt, .log = "LevelNo is 1"});
}

void Gamemanager_Openworld::maintain_Sapeed() {
  Log("maintain_Sapeed Called");
  if (OpenWorldLevel(game()) != kMaintainSpeed) return;
  // The pointer refers to a member of this manager, not to a temporary, so it can still be used
  // when the set-up resumes after the break.
  SetUpMission<VHXMaintainSpeedMission>(
      {.index = kMaintainSpeed, .log = "LevelNo is 2", .headsUp = &missionsUI});
}

void Gamemanager_Openworld::boxesLevel() {
  if (OpenWorldLevel(game()) != kBoxes) return;
  SetUpMission<mission6_BlueYellowBoxes>({.index = kBoxes, .headsUp = &missionsUIBOX});
}

void Gamemanager_Openworld::playStayInRadiusMeters() {
  if (OpenWorldLevel(game()) != kStayInRadius) return;
  // The radius check lives on the mission's centre object, which the mission's objects bring.
  SetUpMission({.index = kStayInRadius, .headsUp = &StayInRadiusMeters});
}

void Gamemanager_Openworld::speedChecker() {
  if (OpenWorldLevel(game()) != kSpeedCheck) return;
  SetUpMission<SpeedCheckerr>({.index = kSpeedCheck, .headsUp = &speedcheck});
}

Task Gamemanager_Openworld::CheckpointSetUp() {
  // The offer's 0.6 stays in force through the break, so its waits last longer in real time.
  minimapsystem.SetActive(false);
  co_await AdvertBreak(*this, addloadingpannel, Banner::ShowThenHide);
  EndSetUpBreak();
  // The drag of 20 holds the car behind the instruction panel until Okbtn lowers it to 0.01.
  SetCarDrag(kHoldDrag);
  UI.SetActive(false);
  Instruction_Panles.SetActive(kCheckpoints, true);
  // No heads-up panel and no component yet: Okbtn starts the mission.
  missonpoint.SetActive(false);
  // Normal time returns only after the break here, whereas SetUpMission restores it before its
  // break.
  game().SetTimeScale(1);
  OpenMissionArea();
  mints_text.SetActive(true);
  checkpoint_text.SetActive(true);
}

template <class MissionComponent>
Task Gamemanager_Openworld::SetUpMission(MissionSetUp mission) {
  // The mission is taken by value so that the coroutine keeps its own copy across the break. A
  // reference would be left pointing at the starter's temporary, which is gone once the starter
  // returns.
  if (mission.log) Log(mission.log);
  game().SetTimeScale(1);
  minimapsystem.SetActive(false);
  co_await AdvertBreak(*this, addloadingpannel, Banner::ShowThenHide);
  EndSetUpBreak();
  UI.SetActive(false);
  SetCarDrag(kHoldDrag);
  Instruction_Panles.SetActive(mission.index, true);
  if (mission.headsUp) mission.headsUp->SetActive(true);
  missonpoint.SetActive(false);
  // The test is made at compile time, so for void the call is never instantiated; looking up a
  // component of type void would not compile.
  if constexpr (!std::is_void_v<MissionComponent>) SetCarComponentEnabled<MissionComponent>(true);
  OpenMissionArea();
}

void Gamemanager_Openworld::EndSetUpBreak() {
  addloadingpannel.SetActive(false);
  minimapsystem.SetActive(true);
}

void Gamemanager_Openworld::OpenMissionArea() {
  // The level number as it stands now: an offer met during the break has changed it.
  int n = OpenWorldLevel(game());
  // The area and the starting spot share one index, so levels and Startpos must list the missions
  // in the same order. Congratulation relies on the same order for Pos_Conratulation.
  levels.SetActive(n, true);
  PlaceCar(Startpos, n);
}

// ---- Instruction and engine buttons ----------------------------------------------------------

void Gamemanager_Openworld::Okbtn() {
  // Starts the checkpoint mission that CheckpointSetUp left waiting: the first two computer cars
  // drive, the timer component runs and the car is let go.
  SetDriversEnabled(true);
  SetCarComponentEnabled<mission_2CheckPointTimer>(true);
  SetCarDrag(kReleaseDrag);
}

void Gamemanager_Openworld::OK() {
  // Enough for a mission whose component, if it has one, was already enabled by SetUpMission; only
  // the held car remains to be released.
  SetCarDrag(kReleaseDrag);
}

void Gamemanager_Openworld::startenginee() {
  UI.SetActive(true);
  GameObject* car = PlayerCar();
  // The count must exceed the index, so a car with a single child skips this step and still has
  // its engine started below.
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
  // Set as soon as the failure is claimed, well before failpanel appears. A Congratulation waiting
  // on its banner therefore sees the failure when it resumes, even while the failure's advert
  // break is still running.
  failureStarted_ = true;
  return true;
}

Task Gamemanager_Openworld::Fail() {
  // The claim comes before any wait, so a second call arriving during the break ends here. It also
  // means that a caller that has already taken BeginFailure itself gets no sequence from Fail.
  if (!BeginFailure()) co_return;
  minimapsystem.SetActive(false);
  stridercontroller.SetActive(false);
  // The camera is skipped when it cannot be found.
  if (GameObject* strider = FindStriderCamera()) strider->SetActive(false);
  SetDriversEnabled(false);
  for (int i = 0; i < 2; ++i)
    if (GameObject* ai = Aicars.Element(i))
      if (auto* body = ai->GetComponent<Rigidbody>()) body->SetDrag(kFailDrag);
  // The drag of 90 is the strongest used here and is not lowered again in this sequence, so the
  // car stays stopped behind the failure panel.
  SetCarDrag(kFailDrag);
  UI.SetActive(false);
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  addloadingpannel.SetActive(false);
  failpanel.SetActive(true);
  game().SetTimeScale(1);
}

Task Gamemanager_Openworld::Congratulation() {
  // A lost mission is not won afterwards: no coins and no move over the failure panel.
  if (FailureUnderWay()) co_return;
  // Clears the panels and components of all the missions without asking which one ran, so a car
  // lacking one of these components logs a warning and the rest still happens.
  missionsUI.SetActive(false);
  speedcheck.SetActive(false);
  StayInRadiusMeters.SetActive(false);
  missonpoint.SetActive(true);
  SetCarComponentEnabled<VHXMaintainSpeedMission>(false);
  SetCarComponentEnabled<mission6_BlueYellowBoxes>(false);
  SetCarComponentEnabled<SpeedCheckerr>(false);
  mints_text.SetActive(false);
  missionsUIBOX.SetActive(false);
  checkpoint_text.SetActive(false);
  // During the banner the car is only slowed, with drag 10; it is released at 0.01 once the win
  // has been confirmed.
  SetCarDrag(kSlowDrag);
  youwin.SetActive(true);
  co_await Wait(kCongratulationBanner);
  youwin.SetActive(false);
  // A failure during the banner has lost the mission: the car stays held, nothing is paid.
  if (FailureUnderWay()) co_return;
  SetCarDrag(kReleaseDrag);
  // One reading serves both the area being closed and the spot the car moves to, and it is taken
  // before RaiseProgress changes the progress.
  int n = OpenWorldLevel(game());
  levels.SetActive(n, false);
  PlaceCar(Pos_Conratulation, n);
  // Credit hands back the new balance, which goes straight to the label: a balance of 1200 is
  // shown as 1700 after the 500 credit.
  ShowCoins(game().prefs().Credit(keys::kTotalCash, kMissionCredit));
  RaiseProgress();
}

Task Gamemanager_Openworld::complete() {
  UI.SetActive(false);
  addloadingpannel.SetActive(true);
  co_await Wait(kCompleteLoading);
  addloadingpannel.SetActive(false);
  completepanel.SetActive(true);
  // The key is built from the progress as it stands after the wait. This routine does not raise
  // the progress; the next button does that through NextBreak.
  game().prefs().SetInt(Key(keys::kOpenWorldLevel, OpenWorldProgress(game())), 1);
  ShowCoins(game().prefs().Credit(keys::kTotalCash, kMissionCredit));
  game().SetTimeScale(1);
}

// ---- Result-panel and driving-screen buttons ---------------------------------------------------

void Gamemanager_Openworld::next() {
  // The claim is made before NextBreak starts its advert break, so restart, home, Levels or a
  // second next pressed during the break is ignored.
  if (LoadUnderWay("next")) return;
  // With six levels, progress 4 is below 5 and goes on to another mission, while progress 5 leads
  // to the main menu. The size is made signed before subtracting: an empty list gives -1 and the
  // menu, where an unsigned 0 - 1 would wrap to a huge number.
  if (OpenWorldProgress(game()) < static_cast<std::int64_t>(levels.size()) - 1) {
    NextBreak();
  } else {
    game().LoadScene(scenes::kMainMenu);
  }
}

Task Gamemanager_Openworld::NextBreak() {
  // The break waits on game time, so a time scale of 0 left by the pause panel would keep it from
  // finishing.
  game().SetTimeScale(1);
  co_await AdvertBreak(*this, addloadingpannel, Banner::None);
  // Raised after the break and before the reload, so the new scene starts with the higher number.
  RaiseProgress();
  ReloadScene();
}

void Gamemanager_Openworld::Pause() {
  PauseBreak();
}

Task Gamemanager_Openworld::PauseBreak() {
  // A kinematic body is no longer moved by forces, so the car holds still while game time keeps
  // running for the break.
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(true);
  SetAicarsFrozen(true);
  minimapsystem.SetActive(false);
  game().listener().SetVolume(0);
  // The break runs on game time while the world stands frozen; the panel then stops time.
  co_await AdvertBreak(*this, addloadingpannel, Banner::KeepUp);
  addloadingpannel.SetActive(false);
  pause_p.SetActive(true);
  // This has to come last: the break above could not finish with game time stopped.
  game().SetTimeScale(0);
}

void Gamemanager_Openworld::resume() {
  // Undoes PauseBreak piece by piece: time, computer cars, minimap, panel, the player's body and
  // the sound. Anything added to the pause needs its counterpart here.
  game().SetTimeScale(1);
  game().ads().HideBottomLeftBanner();
  SetAicarsFrozen(false);
  minimapsystem.SetActive(true);
  pause_p.SetActive(false);
  if (Rigidbody* body = PlayerBody()) body->SetKinematic(false);
  game().listener().SetVolume(1);
}

void Gamemanager_Openworld::restart() {
  if (LoadUnderWay("restart")) return;
  game().SetTimeScale(1);
  // PauseBreak muted the listener, and the mute could otherwise carry over into the reloaded
  // scene.
  game().listener().SetVolume(1);
  minimapsystem.SetActive(true);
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
  // Lifts the mute left by PauseBreak, although the time scale is left alone.
  game().listener().SetVolume(1);
}

void Gamemanager_Openworld::musicOn() {
  bgm.SetActive(true);
}

void Gamemanager_Openworld::musicOf() {
  bgm.SetActive(false);
}

void Gamemanager_Openworld::rewardedads() {
  // The label is not refreshed: the new balance shows after the next credit.
  RewardCoins(game(), kRewardedVideoCoins);
}

// ---- Walking and driving -----------------------------------------------------------------------

void Gamemanager_Openworld::ShowEnterCarButton(BoxVolume& car) {
  // Binding the object is enough: the component reference then yields its BoxVolume. This is also
  // what permits entry, since OnEnterCarButtonClicked does nothing without it.
  currentCarCollider.object().Rebind(car.gameObject().ref());
  DoorButton.SetActive(true);
}

void Gamemanager_Openworld::HideEnterCarButton() {
  // An empty reference makes currentCarCollider yield null, so a late press of the enter button is
  // ignored.
  currentCarCollider.object().Rebind(ObjectRef());
  DoorButton.SetActive(false);
}

void Gamemanager_Openworld::OnEnterCarButtonClicked() {
  if (!currentCarCollider.get()) return;
  SetCarComponentEnabled<VehicleController>(true);
  DoorButton.SetActive(false);
  // The routine receives its own copy of the reference, so clearing the member through
  // HideEnterCarButton does not affect an entry already begun.
  EnterCarRoutine(currentCarCollider);
}

Task Gamemanager_Openworld::EnterCarRoutine(ComponentRef<BoxVolume> car) {
  blackpanel.SetActive(true);
  DriveCameraRig.SetActive(true);
  // The lookup also binds cam, and it must happen while the camera is active because a hidden one
  // cannot be found by name. ExitCarRoutine depends on that binding to show the camera again.
  if (GameObject* strider = FindStriderCamera()) strider->SetActive(false);
  stridercontroller.SetActive(false);
  Log("1");
  GameObject* playerCar = PlayerCar();
  if (playerCar) {
    PointMinimapAt(CarMinimapCamera(*playerCar), "the player's car");
    playerCar->SetActive(true);
  }
  SetCarDrag(kReleaseDrag);
  SetCarComponentEnabled<VehicleController>(true);
  // Player_OpenWorld was disabled while the car stood parked; enabling it brings back the exit
  // button now that the player is inside.
  SetCarComponentEnabled<Player_OpenWorld>(true);
  if (playerCar && playerCar->childCount() > kDrivingChild)
    playerCar->child(kDrivingChild)->SetActive(true);
  if (BoxVolume* door = car.get()) {
    // From here carDummy means the door volume rather than the car's placeholder. Hiding it stops
    // the door from reacting while driving, and ExitCarRoutine shows it again so that the player
    // can get back in.
    carDummy.Rebind(door->gameObject().ref());
    door->gameObject().SetActive(false);
  } else {
    game().Warn("Gamemanager_Openworld: the door volume went away before the player got in");
  }
  Log("2");
  // The whole swap from character to car has been made by now, so the black panel covers it, and
  // the start-engine button appears only as the panel goes.
  co_await Wait(kEnterBlackScreen);
  startengine.SetActive(true);
  blackpanel.SetActive(false);
  co_await Wait(kEnterSettle);
}

void Gamemanager_Openworld::ExitCarRoutine() {
  // Uses the reference kept by EnterCarRoutine, because a lookup by name would not find the camera
  // while it is hidden.
  cam.SetActive(true);
  carDummy.SetActive(true);
  PointMinimapAtCharacter();
  if (GameObject* vehicle = game().vehicles().playerVehicle()) {
    // This toggles rather than stops, so it counts on the engine running when the player gets out.
    // It comes before the controller is disabled below.
    if (auto* controller = vehicle->GetComponent<VehicleController>()) controller->ToggleEngine();
  } else {
    game().Warn("Gamemanager_Openworld: no active player vehicle to toggle the engine of");
  }
  SetCarComponentEnabled<VehicleController>(false);
  SetCarComponentEnabled<Player_OpenWorld>(false);
  GameObject* car = PlayerCar();
  if (car && car->childCount() > kDrivingChild) car->child(kDrivingChild)->SetActive(false);
  // The drag of 10 brakes the empty car instead of leaving it to roll at the released 0.01.
  SetCarDrag(kSlowDrag);
  UI.SetActive(false);
  DriveCameraRig.SetActive(false);
  CloseDoorButton.SetActive(false);
  GameObject* character = stridercontroller.Resolve();
  // By this point the car side is already shut down, so a missing character only skips the placing
  // and showing.
  if (!character) return;
  // The character is moved while still hidden, so it appears beside the car and not where it got
  // in. With fewer than three children on the car it reappears where it was hidden.
  if (car && car->childCount() > kExitPointChild) Place(*character, *car->child(kExitPointChild));
  character->SetActive(true);
}

// ---- Helpers -----------------------------------------------------------------------------------

GameObject* Gamemanager_Openworld::PlayerCar() const {
  // Resolved afresh on each call, so it follows the current selection. Callers in this file use
  // the pointer before their next wait and do not keep it beyond that.
  return Player.Element(SelectedVehicle(game()));
}

Rigidbody* Gamemanager_Openworld::PlayerBody() const {
  GameObject* car = PlayerCar();
  if (!car) return nullptr;
  auto* body = car->GetComponent<Rigidbody>();
  if (!body) game().Warn("Gamemanager_Openworld: " + car->TraceName() + " has no Rigidbody");
  return body;
}

void Gamemanager_Openworld::SetCarDrag(double drag) const {
  // A missing car or body turns this into a warning with no effect, so callers need no check of
  // their own.
  if (Rigidbody* body = PlayerBody()) body->SetDrag(drag);
}

void Gamemanager_Openworld::EnableDriveCamera(const Component& caller) const {
  // A missing object and an object without a Camera both end as a null camera, so one warning
  // covers the two cases.
  GameObject* drive = drivecamera.get();
  if (auto* camera = drive ? drive->GetComponent<Camera>() : nullptr)
    camera->SetEnabled(true);
  else
    game().Warn(caller.TypeName() + ": " + drivecamera.binding().Where() + " carries no Camera");
}

// The template's body lives in this source file, so it can be instantiated only here, and the
// headers of the component types used with it must be included above.
template <class T>
void Gamemanager_Openworld::SetCarComponentEnabled(bool enabled) const {
  GameObject* car = PlayerCar();
  if (!car) return;
  if (T* component = car->GetComponent<T>())
    component->SetEnabled(enabled);
  else
    game().Warn("Gamemanager_Openworld: " + car->TraceName() + " has no " +
                game().registry().NameOf<T>());
}

void Gamemanager_Openworld::SetDriversEnabled(bool enabled) {
  // Only the first two computer cars take part in the missions.
  for (int i = 0; i < 2; ++i)
    if (GameObject* ai = Aicars.Element(i)) {
      if (auto* driver = ai->GetComponent<ComputerDriver>())
        driver->SetEnabled(enabled);
      else
        game().Warn("Gamemanager_Openworld: " + ai->TraceName() + " has no ComputerDriver");
    }
}

void Gamemanager_Openworld::SetAicarsFrozen(bool frozen) {
  // Covers the whole list, unlike SetDriversEnabled, and passes over a car lacking a body or
  // driver without a warning.
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(Aicars.size()); ++i) {
    GameObject* ai = Aicars.Element(i);
    if (!ai) continue;
    if (auto* body = ai->GetComponent<Rigidbody>()) body->SetKinematic(frozen);
    if (auto* driver = ai->GetComponent<ComputerDriver>()) driver->SetEnabled(!frozen);
  }
}

GameObject* Gamemanager_Openworld::CarMinimapCamera(GameObject& car) const {
  return car.FindChild(kCarMinimapCamera);
}

// The renderer is checked before the camera, and either one missing leaves the minimap following
// whatever it followed before.
void Gamemanager_Openworld::PointMinimapAt(GameObject* camera, const char* what) {
  GameObject* render = minimaprender.get();
  auto* renderer = render ? render->GetComponent<MinimapRenderer>() : nullptr;
  if (!renderer) {
    minimaprender.binding().Warn(" carries no MinimapRenderer");
    return;
  }
  if (!camera) {
    game().Warn(std::string("Gamemanager_Openworld: no minimap camera on ") + what);
    return;
  }
  renderer->SetCamera(*camera);
}

void Gamemanager_Openworld::PointMinimapAtCharacter() {
  GameObject* character = stridercontroller.get();
  if (!character) return;
  // A character without children passes null on purpose, so that PointMinimapAt reports the
  // missing camera in its own warning.
  PointMinimapAt(character->childCount() > kCharacterMinimapChild
                     ? character->child(kCharacterMinimapChild)
                     : nullptr,
                 "the character");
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

// For a single fixed spot; the overload below picks one from a per-mission list. In both, a
// missing car or spot leaves the car where it stands.
void Gamemanager_Openworld::PlaceCar(const ObjectRef& where) {
  GameObject* car = PlayerCar();
  GameObject* spot = where.Resolve();
  if (car && spot) Place(*car, *spot);
}

void Gamemanager_Openworld::PlaceCar(const ObjectRefList& list, int index) {
  GameObject* car = PlayerCar();
  GameObject* spot = list.Element(index);
  if (car && spot) Place(*car, *spot);
}

void Gamemanager_Openworld::ShowCoins(std::int32_t balance) {
  SetLabel(totalcoins, std::to_string(balance));
}

void Gamemanager_Openworld::RaiseProgress() {
  // Bound by reference, so the increment below changes the stored progress itself. The limit is
  // tested first because adding 1 to 2147483647 overflows a signed 32-bit integer, which is
  // undefined in C++.
  std::int32_t& progress = OpenWorldProgress(game());
  // The largest number cannot be raised; it already lies past every mission.
  if (progress == std::numeric_limits<std::int32_t>::max())
    game().Warn("Gamemanager_Openworld: progress " + std::to_string(progress) +
                " cannot be raised; left as it is");
  else
    ++progress;
}

void Gamemanager_Openworld::ReloadScene() {
  // Loading the active scene again builds a new manager, and that is what resets the failure
  // guard: nothing in this class clears failureStarted_.
  game().LoadScene(game().ActiveBuildIndex());
}

bool Gamemanager_Openworld::FailureUnderWay() const {
  GameObject* panel = failpanel.get();
  // The flag covers the time from the first failure until its panel appears; the panel test also
  // catches a panel that was shown without the flag being set.
  return failureStarted_ || (panel && panel->activeSelf());
}

bool Gamemanager_Openworld::LoadUnderWay(const char* button) {
  // Begin both tests and claims the scene change, so a false result here tells the button to go
  // ahead and obliges it to load a scene.
  if (sceneChange().Begin()) return false;
  game().Log(std::string("Gamemanager_Openworld: ") + button +
             " ignored, a scene change is already under way");
  return true;
}

GameObject* Gamemanager_Openworld::FindStriderCamera() {
  // A lookup by name finds only active objects.
  GameObject* found = game().scene()->Find(kStriderCamera);
  // Bound only on success, so a failed lookup leaves cam on the camera found earlier.
  if (found) cam.Rebind(found->ref());
  return found;
}

}  // namespace tarmac
