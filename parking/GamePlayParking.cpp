#include "parking/GamePlayParking.hpp"

#include <string>

#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {

// The vehicle camera cycles third person (0), first person (1) and a free view (2).
constexpr int kCameraModeCount = 3;
constexpr int kThirdPerson = 0;
constexpr int kFirstPerson = 1;

// The view distance and lighting of each memory tier.
constexpr double kHighTierFarClip = 300;
constexpr double kMiddleTierFarClip = 150;
constexpr double kLowTierFarClip = 110;
constexpr Color kTierAmbient{1, 1, 1, 1.0 / 255.0};

}  // namespace

void GamePlayParking::Describe(Schema<GamePlayParking>& s) {
  s.Objects("Level", &GamePlayParking::Level);
  s.Objects("startpositions", &GamePlayParking::startpositions);
  s.Objects("player", &GamePlayParking::player);
  s.Object("Completepanel", &GamePlayParking::Completepanel);
  s.Object("Failpanel", &GamePlayParking::Failpanel);
  s.Object("Directional_Light", &GamePlayParking::Directional_Light);
  s.Object("Pausepanel", &GamePlayParking::Pausepanel);
  s.Object("LoadingPanel", &GamePlayParking::LoadingPanel);
  s.Object("UI", &GamePlayParking::UI);
  s.Object("VHXCamera", &GamePlayParking::VHXCamera);
  s.Object("MirrorCamL", &GamePlayParking::MirrorCamL);
  s.Object("MirrorCameraR", &GamePlayParking::MirrorCameraR);
  s.Object("nextbtn", &GamePlayParking::nextbtn);
  s.Object("musicc", &GamePlayParking::musicc);
  s.Object("soundd", &GamePlayParking::soundd);
  s.Component<AudioSource>("clap", &GamePlayParking::clap, "AudioSource");
  s.Component<AudioSource>("victory", &GamePlayParking::victory, "AudioSource");
  s.Component<AudioSource>("lvlcomplete", &GamePlayParking::lvlcomplete, "AudioSource");
  s.Component<Text>("totalcoins", &GamePlayParking::totalcoins, "Text");
  s.Action("Pause", &GamePlayParking::Pause);
  s.Action("resume", &GamePlayParking::resume);
  s.Action("restart", &GamePlayParking::restart);
  s.Action("next", &GamePlayParking::next);
  s.Action("home", &GamePlayParking::home);
  s.Action("rewardedads", &GamePlayParking::rewardedads);
  s.Action("coinsdouble", &GamePlayParking::coinsdouble);
  s.Action("setcontrolsarrow", &GamePlayParking::setcontrolsarrow);
  s.Action("setcontrolsStearing", &GamePlayParking::setcontrolsStearing);
  s.Action("ChangeCamera", &GamePlayParking::ChangeCamera);
}

void GamePlayParking::Start() {
  ApplyMemoryTier();
  ApplyMusic();
  ApplySound();
  if (ParkingLevel(game()) == kLastLevel) SetActive(*this, nextbtn, false, "nextbtn");
  PlaceSelectedCar();
  if (GameObject* level = Element(*this, Level, ParkingLevel(game()), "Level"))
    level->SetActive(true);
  game().ads().HideBottomLeftBanner();
}

void GamePlayParking::ApplyMemoryTier() {
  int memory = game().device().MemoryMB();
  Camera* camera = nullptr;
  if (GameObject* rig = VHXCamera.get(); rig && rig->childCount() > 0)
    if (GameObject* pivot = rig->children()[0]; pivot->childCount() > 0)
      camera = pivot->children()[0]->GetComponent<Camera>();
  auto setFarClip = [&](double metres) {
    if (camera)
      camera->SetFarClipPlane(metres);
    else
      game().Warn("GamePlayParking: VHXCamera has no rendering camera at child 0/0");
  };
  // 5000 and 2050 exactly belong to no tier: the scene's own settings stay.
  if (memory > 5000) {
    setFarClip(kHighTierFarClip);
    SetActive(*this, Directional_Light, true, "Directional_Light");
  } else if (memory > 2050 && memory <= 4999) {
    setFarClip(kMiddleTierFarClip);
    SetActive(*this, Directional_Light, false, "Directional_Light");
    game().render().SetAmbientColor(kTierAmbient);
  } else if (memory < 2050) {
    SetActive(*this, Directional_Light, false, "Directional_Light");
    setFarClip(kLowTierFarClip);
    // The vehicle camera rig stays shown: the career hides it only until its intro ends, and a
    // parking level has no intro, so hiding it would leave the player without a view to drive by.
    game().render().SetAmbientColor(kTierAmbient);
  }
}

void GamePlayParking::ApplyMusic() {
  // Only 1 and 0 switch; any other stored value leaves the object as the scene built it.
  std::int32_t music = game().prefs().GetInt(keys::kMusic);
  if (music == 1 || music == 0) SetActive(*this, musicc, music == 1, "musicc");
}

void GamePlayParking::ApplySound() {
  std::int32_t sound = game().prefs().GetInt(keys::kSound);
  if (sound == 1) SetActive(*this, soundd, true, "soundd");
  if (sound == 0) {
    SetActive(*this, soundd, false, "soundd");
    // The two top banners belong to this path only.
    game().ads().ShowTopLeftBanner();
    game().ads().ShowTopRightBanner();
  }
}

void GamePlayParking::PlaceSelectedCar() {
  GameObject* rig = VHXCamera.get();
  if (rig) game().vehicles().SetPlayerCamera(rig->ref());
  GameObject* car = Element(*this, player, SelectedVehicle(game()), "player");
  if (!car) return;
  car->SetActive(true);
  if (GameObject* start = Element(*this, startpositions, ParkingLevel(game()), "startpositions")) {
    if (auto* body = car->GetComponent<Rigidbody>()) {
      body->Teleport(start->position, start->rotation);
    } else {
      car->position = start->position;
      car->rotation = start->rotation;
    }
  }
  // The vehicle package drives, and the camera follows, the registered player vehicle.
  game().vehicles().SetPlayerVehicle(car->ref());
  if (auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr) chase->target = car->ref();
}

GameObject* GamePlayParking::PlayerCar() const {
  return Element(*this, player, SelectedVehicle(game()), "player");
}

void GamePlayParking::SetDrag(double drag) {
  GameObject* car = PlayerCar();
  if (!car) return;
  if (auto* body = car->GetComponent<Rigidbody>())
    body->SetDrag(drag);
  else
    game().Warn("GamePlayParking: the player car has no body to set the drag of; skipped");
}

void GamePlayParking::Pause() {
  SetActive(*this, LoadingPanel, true, "LoadingPanel");
  SetActive(*this, UI, false, "UI");
  SetDrag(kPauseDrag);
  // Hiding the car ends its parking component's running sequences where they stand.
  if (GameObject* car = PlayerCar()) car->SetActive(false);
  pausee();
}

Task GamePlayParking::pausee() {
  // The time scale and the audio are left as they are.
  return AdvertBreak(*this, {LoadingPanel, true, false, [this] {
                               SetActive(*this, LoadingPanel, false, "LoadingPanel");
                               SetActive(*this, Pausepanel, true, "Pausepanel");
                             }});
}

void GamePlayParking::resume() {
  game().ads().HideBottomLeftBanner();
  if (GameObject* car = PlayerCar()) car->SetActive(true);
  SetDrag(kResumeDrag);
  SetActive(*this, UI, true, "UI");
  SetActive(*this, Pausepanel, false, "Pausepanel");
}

void GamePlayParking::complete() {
  if (outcomeStarted_) return;
  outcomeStarted_ = true;
  completed();
}

void GamePlayParking::fail() {
  if (outcomeStarted_) return;
  outcomeStarted_ = true;
  fails();
}

Task GamePlayParking::completed() {
  SetActive(*this, UI, false, "UI");
  return AdvertBreak(*this, {LoadingPanel, true, false, [this] {
                               SetActive(*this, LoadingPanel, false, "LoadingPanel");
                               SetActive(*this, Completepanel, true, "Completepanel");
                               std::int32_t balance =
                                   game().prefs().Credit(keys::kTotalCash, kCompletionCredit);
                               SetLabel(*this, totalcoins, std::to_string(balance), "totalcoins");
                               UnlockNextLevel();
                             }});
}

void GamePlayParking::UnlockNextLevel() {
  // Element p of the selection's list is the button of level p + 1, so this opens the next level.
  std::int32_t p = ParkingLevel(game());
  if (p >= 0)
    game().prefs().SetInt(Key(keys::kLevel, p), 1);
  else
    game().Warn("GamePlayParking: parking level " + std::to_string(p) + " has no unlock key");
}

Task GamePlayParking::fails() {
  SetActive(*this, UI, false, "UI");
  return AdvertBreak(*this, {LoadingPanel, true, false, [this] {
                               SetActive(*this, LoadingPanel, false, "LoadingPanel");
                               SetActive(*this, Failpanel, true, "Failpanel");
                             }});
}

void GamePlayParking::StopLevelComplete() {
  if (AudioSource* source = lvlcomplete.get())
    source->Stop();
  else
    game().Warn("GamePlayParking.lvlcomplete is missing");
}

void GamePlayParking::next() {
  if (leaving_) return;
  leaving_ = true;
  StopLevelComplete();
  if (ParkingLevel(game()) < static_cast<std::int32_t>(Level.size()) - 1)
    Delay_Next();
  else
    game().LoadScene(scenes::kMainMenu);
}

Task GamePlayParking::Delay_Next() {
  game().SetTimeScale(1);
  return AdvertBreak(*this, {LoadingPanel, true, false, [this] {
                               ++ParkingLevel(game());
                               game().LoadScene(game().ActiveBuildIndex());
                             }});
}

void GamePlayParking::restart() {
  if (leaving_) return;
  leaving_ = true;
  StopLevelComplete();
  game().LoadScene(game().ActiveBuildIndex());
  // The reload happens at the end of the frame: this stop still acts on the outgoing scene.
  StopLevelComplete();
}

void GamePlayParking::home() {
  if (leaving_) return;
  leaving_ = true;
  SetActive(*this, LoadingPanel, true, "LoadingPanel");
  homedelay();
}

Task GamePlayParking::homedelay() {
  // No advert on the way home.
  co_await Wait(kHomeDelay);
  StopLevelComplete();
  game().LoadScene(scenes::kMainMenu);
}

void GamePlayParking::Reward() {
  if (!HasNetwork(game().device())) return;
  game().ads().ShowRewardedVideo();
  // The label is not refreshed: the new balance shows on the next screen.
  game().prefs().Credit(keys::kTotalCash, kRewardedCredit);
}

void GamePlayParking::rewardedads() {
  Reward();
}

void GamePlayParking::coinsdouble() {
  Reward();
}

void GamePlayParking::setcontrolsarrow() {
  game().vehicles().SetControlStyle(ControlStyle::TouchButtons);
  game().prefs().SetInt(keys::kParkingControl, 1);
}

void GamePlayParking::setcontrolsStearing() {
  game().vehicles().SetControlStyle(ControlStyle::SteeringWheel);
  game().prefs().SetInt(keys::kParkingControl, 0);
}

void GamePlayParking::SetMirrors(bool shown) {
  SetActive(*this, MirrorCamL, shown, "MirrorCamL");
  SetActive(*this, MirrorCameraR, shown, "MirrorCameraR");
}

void GamePlayParking::ChangeCamera() {
  GameObject* active = game().vehicles().playerCamera();
  if (auto* camera = active ? active->GetComponent<VehicleCamera>() : nullptr)
    // Reduced before the step, so no mode a scene sets can overflow the addition.
    camera->SetMode((camera->mode() % kCameraModeCount + 1) % kCameraModeCount);
  else
    game().Warn("GamePlayParking: no player camera registered to switch");
  GameObject* rig = VHXCamera.get();
  auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr;
  if (!chase) {
    game().Warn("GamePlayParking: VHXCamera carries no vehicle camera; mirrors left as they are");
    return;
  }
  if (chase->mode() == kFirstPerson) SetMirrors(true);
  if (chase->mode() == kThirdPerson) SetMirrors(false);
}

}  // namespace tarmac
