/*
 * Runs a career level from its opening to the change of scene. Start places the selected car,
 * switches on the selected level, credits the starting coins and begins the intro, which hands
 * over to the vehicle camera and its canvas. After that the buttons' actions take over: Pause and
 * Resume undo each other's work, while NextScene and Home both claim sceneChange first, so that
 * only one departure runs. The steps that take time are coroutines, and the selected level number,
 * kept outside this object, carries the progress from one load of the scene to the next.
 */
#include "career/GameManager.hpp"

#include <limits>
#include <string>

#include "platform/components/Text.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/CheckpointRanges.hpp"
#include "state/MemoryTier.hpp"
#include "state/PrefKeys.hpp"
#include "state/Rewards.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"
#include "state/StartSwitches.hpp"
#include "state/VehicleCameraSwitch.hpp"

namespace tarmac {

namespace {

// CheckpointRange indexes the table by level after checking against kLevelCount only, so a table
// of another size has to stop the build.
static_assert(std::size(kCareerCheckpointRanges) == GameManager::kLevelCount,
              "one checkpoint range per career level");

constexpr double kIntroMirrorDelay = 0.5;
constexpr double kBlackScreenDelay = 2.0;
constexpr double kBlackScreenCameraSwitch = 1.5;
constexpr double kBlackScreenHold = 1.0;
constexpr double kMenuDelay = 6.0;

}  // namespace

// Ties the names to the fields and actions. VHXCanvas and Vhxcanvas are two separate fields told
// apart only by case: the intro shows the first, while Pause and Resume switch the second.
void GameManager::Describe(Schema<GameManager>& s) {
  s.Objects("playerpos", &GameManager::playerpos);
  s.Objects("Vhxplayer", &GameManager::Vhxplayer);
  s.Objects("Levels", &GameManager::Levels);
  s.Object("BlackScreenPanel", &GameManager::BlackScreenPanel);
  s.Object("Directional_Light", &GameManager::Directional_Light);
  s.Object("VHXCanvas", &GameManager::VHXCanvas);
  s.Object("Vhxcanvas", &GameManager::Vhxcanvas);
  s.Object("PasuedPanel", &GameManager::PasuedPanel);
  s.Object("VHXCamera", &GameManager::VHXCamera);
  s.Object("LoadingPanel", &GameManager::LoadingPanel);
  s.Object("LevelCompletePanel", &GameManager::LevelCompletePanel);
  s.Object("MirrorCamL", &GameManager::MirrorCamL);
  s.Object("MirrorCameraR", &GameManager::MirrorCameraR);
  s.Object("musicc", &GameManager::musicc);
  s.Object("soundd", &GameManager::soundd);
  s.Object("StartCam_L8", &GameManager::StartCam_L8);
  s.Object("StartCam_L7", &GameManager::StartCam_L7);
  s.Object("StartCam_L6", &GameManager::StartCam_L6);
  s.Object("StartCam_L5", &GameManager::StartCam_L5);
  s.Object("StartCam_L4", &GameManager::StartCam_L4);
  s.Object("StartCam_L3", &GameManager::StartCam_L3);
  s.Object("StartCam_L2", &GameManager::StartCam_L2);
  s.Object("StartCam_L1", &GameManager::StartCam_L1);
  s.Int("check", &GameManager::check);
  s.Component<Text>("totalcoins", &GameManager::totalcoins, "Text");
  s.Action("Pause", &GameManager::Pause);
  s.Action("Resume", &GameManager::Resume);
  s.Action("NextScene", &GameManager::NextScene);
  s.Action("Home", &GameManager::Home);
  s.Action("coinsdouble", &GameManager::coinsdouble);
  s.Action("ChangeCamera", &GameManager::ChangeCamera);
}

// Returns false for a level outside the table and leaves first and last untouched, so callers have
// to look at the result before using them.
bool GameManager::CheckpointRange(int levelNo, int& first, int& last) {
  if (levelNo < 0 || levelNo >= kLevelCount) return false;
  first = kCareerCheckpointRanges[levelNo].first;
  last = kCareerCheckpointRanges[levelNo].last;
  return true;
}

void GameManager::Start() {
  // The intro turns the vehicle camera on again after the low tier hides it.
  ApplyMemoryTier(*this, VHXCamera, Directional_Light,
                  {.hidesVehicleCamera = true, .showsTopBanners = true});
  ApplyStartSwitch(*this, keys::kMusic, musicc);
  ApplyStartSwitch(*this, keys::kSound, soundd);
  PlaceSelectedCar();
  // Pause mutes the listener and Home leaves without turning it up again, so a level begins by
  // restoring the volume.
  game().listener().SetVolume(1);
  if (GameObject* level = Levels.Element(CareerLevel(game()))) level->SetActive(true);
  // The credit is paid each time the scene starts, a replay included, and the label shows the
  // balance after it.
  std::int32_t balance = game().prefs().Credit(keys::kTotalCash, kLevelStartCredit);
  if (Text* label = totalcoins.get()) label->SetText(std::to_string(balance));
  StartIntro();
  game().ads().HideBottomLeftBanner();
}

void GameManager::PlaceSelectedCar() {
  GameObject* camera = VHXCamera.get();
  // Registered before the car is looked up, so the camera is known even when the selection names
  // no car.
  if (camera) game().vehicles().SetPlayerCamera(camera->ref());
  GameObject* car = Vhxplayer.Element(SelectedVehicle(game()));
  if (!car) return;
  car->SetActive(true);
  // Without a start object for this level the car stays where the scene put it, but it is still
  // registered as the player's vehicle below.
  if (GameObject* start = playerpos.Element(CareerLevel(game()))) {
    car->SetWorldPosition(start->WorldPosition());
    car->SetWorldRotation(start->WorldRotation());
  }
  // The vehicle package drives, and the camera follows, the registered player vehicle.
  game().vehicles().SetPlayerVehicle(car->ref());
  if (auto* chase = camera ? camera->GetComponent<VehicleCamera>() : nullptr)
    chase->target = car->ref();
}

void GameManager::StartIntro() {
  int first = 0, last = 0;
  // A level number outside the table gets no intro: check keeps its value, and this class does not
  // switch on the vehicle camera or its canvas.
  if (!CheckpointRange(CareerLevel(game()), first, last)) return;
  check = first;
  // The returned tasks are not kept; the intro goes on over the coming frames while Start carries
  // on.
  switch (CareerLevel(game())) {
    case 0:
      Start_L1();
      break;
    case 1:
      Start_L2();
      break;
    case 2:
      Start_L3();
      break;
    case 3:
      Start_L4();
      break;
    case 4:
      Start_L5();
      break;
    case 5:
      Start_L6();
      break;
    case 6:
      Start_L7();
      break;
    case 7:
      Start_L8();
      break;
  }
}

// May return null, for a selection out of range or for an entry that refers to no object, so
// callers have to test it.
GameObject* GameManager::SelectedCar() const {
  // Asked every pause and resume: a bad selection was reported once, at the scene start.
  std::int32_t index = SelectedVehicle(game());
  if (index < 0 || static_cast<std::size_t>(index) >= Vhxplayer.size()) return nullptr;
  return Vhxplayer.refs()[static_cast<std::size_t>(index)].get();
}

// Used in pairs: Pause sets kPauseDrag and Resume sets kReleaseDrag. A missing car or body gives a
// warning, and the rest of the pause or resume still happens.
void GameManager::SetDrag(double drag) {
  GameObject* car = SelectedCar();
  Rigidbody* body = car ? car->GetComponent<Rigidbody>() : nullptr;
  if (body)
    body->SetDrag(drag);
  else
    game().Warn("GameManager: no selected car body to set the drag of; skipped");
}

// The hold comes on top of the 0.5 s mirror delay, so this intro hands over after 0.5 + 5.5 = 6 s;
// the next three take 4, 3 and 3 s.
Task GameManager::Start_L1() {
  return ShortIntro(StartCam_L1, 5.5);
}
Task GameManager::Start_L2() {
  return ShortIntro(StartCam_L2, 3.5);
}
Task GameManager::Start_L3() {
  return ShortIntro(StartCam_L3, 2.5);
}
Task GameManager::Start_L4() {
  return ShortIntro(StartCam_L4, 2.5);
}
Task GameManager::Start_L5() {
  return BlackScreenIntro(StartCam_L5);
}
Task GameManager::Start_L6() {
  return BlackScreenIntro(StartCam_L6);
}
Task GameManager::Start_L7() {
  return BlackScreenIntro(StartCam_L7);
}
Task GameManager::Start_L8() {
  return BlackScreenIntro(StartCam_L8);
}

// The coroutine keeps a reference to camera across its waits, not a copy, so callers have to pass
// something that outlives the intro, as the StartCam fields do, and not a temporary.
Task GameManager::ShortIntro(const ObjectRef& camera, double hold) {
  camera.SetActive(true);
  co_await Wait(kIntroMirrorDelay);
  MirrorCamL.SetActive(false);
  MirrorCameraR.SetActive(false);
  co_await Wait(hold);
  camera.SetActive(false);
  VHXCamera.SetActive(true);
  VHXCanvas.SetActive(true);
}

// Hides the camera change behind the black panel: the panel comes up at 2.5 s, the cameras switch
// at 4 s, and at 5 s the panel goes and the canvas appears. As in ShortIntro, camera has to
// outlive the waits.
Task GameManager::BlackScreenIntro(const ObjectRef& camera) {
  camera.SetActive(true);
  co_await Wait(kIntroMirrorDelay);
  MirrorCamL.SetActive(false);
  MirrorCameraR.SetActive(false);
  co_await Wait(kBlackScreenDelay);
  BlackScreenPanel.SetActive(true);
  co_await Wait(kBlackScreenCameraSwitch);
  camera.SetActive(false);
  VHXCamera.SetActive(true);
  co_await Wait(kBlackScreenHold);
  BlackScreenPanel.SetActive(false);
  VHXCanvas.SetActive(true);
}

void GameManager::Pause() {
  paused_ = true;
  game().listener().SetVolume(0);
  // Shown here at once, so the loading panel covers the screen from the press onwards; pausee
  // takes it down after the advert break.
  LoadingPanel.SetActive(true);
  Vhxcanvas.SetActive(false);
  // The time scale stays: the car coasts to a halt while the advert break runs.
  SetDrag(kPauseDrag);
  pausee();
}

Task GameManager::pausee() {
  // The pause panel, and with it the way back to Resume, appears only once the break is over. The
  // banner is kept up behind it, and Resume is what hides it.
  co_await AdvertBreak(*this, LoadingPanel, Banner::KeepUp);
  LoadingPanel.SetActive(false);
  PasuedPanel.SetActive(true);
}

void GameManager::Resume() {
  paused_ = false;
  game().ads().HideBottomLeftBanner();
  game().listener().SetVolume(1);
  Vhxcanvas.SetActive(true);
  PasuedPanel.SetActive(false);
  // Puts the release drag on the car; without it the car would keep the heavy setting from Pause.
  SetDrag(kReleaseDrag);
}

void GameManager::NextScene() {
  // Begin refuses when a change of scene is already under way, so a second press cannot raise the
  // level twice or start a second load.
  if (!sceneChange().Begin()) return;
  // A reference to the stored selection, so raising it here is what makes the next Start choose
  // the next level.
  std::int32_t& levelNo = CareerLevel(game());
  // Raising the largest number would overflow; it already lies past the last level.
  if (levelNo == std::numeric_limits<std::int32_t>::max())
    game().Warn("GameManager: levelNo " + std::to_string(levelNo) +
                " cannot be raised; left as it is");
  else
    ++levelNo;
  // Finishing the last level raises the number to kLevelCount, which fails this test and leads to
  // the menu.
  if (levelNo <= kLevelCount - 1)
    NextLevel();
  else
    MainMenu();
}

Task GameManager::NextLevel() {
  // The panel switch comes with the banner, before the break's first wait.
  LevelCompletePanel.SetActive(false);
  co_await AdvertBreak(*this, LoadingPanel, Banner::ShowThenHide);
  // Loads the same scene again; the raised level number makes it a different level.
  game().LoadScene(scenes::kCareer);
}

Task GameManager::MainMenu() {
  LevelCompletePanel.SetActive(false);
  LoadingPanel.SetActive(true);
  co_await Wait(kMenuDelay);
  game().LoadScene(scenes::kMainMenu);
}

// Leaves the level number alone, so the same level is still selected afterwards. The panel is
// shown before the wait in Homee begins.
void GameManager::Home() {
  if (!sceneChange().Begin()) return;
  LoadingPanel.SetActive(true);
  Homee();
}

Task GameManager::Homee() {
  co_await Wait(kMenuDelay);
  game().LoadScene(scenes::kMainMenu);
}

// Only asks whether a change is pending and does not claim one, so NextScene and Home still work
// after the reward.
void GameManager::coinsdouble() {
  // The panel is on its way out: no video is asked for under the loading panel.
  if (sceneChange().pending()) return;
  // The label is not refreshed: the new balance shows on the next screen.
  RewardCoins(game(), kRewardedVideoCoins);
}

void GameManager::ChangeCamera() {
  ChangeVehicleCamera(*this, VHXCamera, MirrorCamL, MirrorCameraR);
}

}  // namespace tarmac
