#include "parking/GamePlayParking.hpp"

#include <string>

#include "platform/core/Game.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/MemoryTier.hpp"
#include "state/PrefKeys.hpp"
#include "state/Rewards.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"
#include "state/StartSwitches.hpp"
#include "state/VehicleCameraSwitch.hpp"

namespace tarmac {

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
  s.Operation("complete", &GamePlayParking::complete);
  s.Operation("fail", &GamePlayParking::fail);
}

void GamePlayParking::Start() {
  // The low tier leaves the vehicle camera rig shown: the career hides it only until its intro
  // ends, and a parking level has no intro, so the player would drive without a view.
  ApplyMemoryTier(*this, VHXCamera, Directional_Light, LowTierExtras{});
  ApplyStartSwitch(*this, keys::kMusic, musicc);
  // The two top banners belong to the sound-off path only.
  if (ApplyStartSwitch(*this, keys::kSound, soundd) == 0) {
    game().ads().ShowTopLeftBanner();
    game().ads().ShowTopRightBanner();
  }
  if (ParkingLevel(game()) == kLastLevel) nextbtn.SetActive(false);
  PlaceSelectedCar();
  Level.SetActive(ParkingLevel(game()), true);
  game().ads().HideBottomLeftBanner();
}

void GamePlayParking::PlaceSelectedCar() {
  GameObject* rig = VHXCamera.get();
  if (rig) game().vehicles().SetPlayerCamera(rig->ref());
  GameObject* car = PlayerCar();
  if (!car) return;
  car->SetActive(true);
  if (GameObject* start = startpositions.Element(ParkingLevel(game()))) {
    if (auto* body = car->GetComponent<Rigidbody>()) {
      body->Teleport(start->WorldPosition(), start->WorldRotation());
    } else {
      car->SetWorldPosition(start->WorldPosition());
      car->SetWorldRotation(start->WorldRotation());
    }
  }
  // The vehicle package drives, and the camera follows, the registered player vehicle.
  game().vehicles().SetPlayerVehicle(car->ref());
  if (auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr) chase->target = car->ref();
}

GameObject* GamePlayParking::PlayerCar() const {
  return player.Element(SelectedVehicle(game()));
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
  LoadingPanel.SetActive(true);
  UI.SetActive(false);
  SetDrag(kPauseDrag);
  // Hiding the car ends its parking component's running sequences where they stand.
  if (GameObject* car = PlayerCar()) car->SetActive(false);
  pausee();
}

Task GamePlayParking::pausee() {
  // The time scale and the audio are left as they are; resume takes the banner down.
  co_await AdvertBreak(*this, LoadingPanel, Banner::KeepUp);
  LoadingPanel.SetActive(false);
  Pausepanel.SetActive(true);
}

void GamePlayParking::resume() {
  game().ads().HideBottomLeftBanner();
  if (GameObject* car = PlayerCar()) car->SetActive(true);
  SetDrag(kResumeDrag);
  UI.SetActive(true);
  Pausepanel.SetActive(false);
}

void GamePlayParking::complete() {
  completed();
}

void GamePlayParking::fail() {
  fails();
}

Task GamePlayParking::completed() {
  UI.SetActive(false);
  co_await AdvertBreak(*this, LoadingPanel, Banner::KeepUp);
  LoadingPanel.SetActive(false);
  Completepanel.SetActive(true);
  std::int32_t balance = game().prefs().Credit(keys::kTotalCash, kCompletionCredit);
  SetLabel(totalcoins, std::to_string(balance));
  UnlockNextLevel();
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
  UI.SetActive(false);
  co_await AdvertBreak(*this, LoadingPanel, Banner::KeepUp);
  LoadingPanel.SetActive(false);
  Failpanel.SetActive(true);
}

void GamePlayParking::StopLevelComplete() {
  if (AudioSource* source = lvlcomplete.Resolve()) source->Stop();
}

void GamePlayParking::next() {
  if (!sceneChange().Begin()) return;
  StopLevelComplete();
  if (ParkingLevel(game()) < static_cast<std::int32_t>(Level.size()) - 1)
    Delay_Next();
  else
    game().LoadScene(scenes::kMainMenu);
}

Task GamePlayParking::Delay_Next() {
  game().SetTimeScale(1);
  // The banner stays up: the reloaded scene's start hides it.
  co_await AdvertBreak(*this, LoadingPanel, Banner::KeepUp);
  ++ParkingLevel(game());
  game().LoadScene(game().ActiveBuildIndex());
}

void GamePlayParking::restart() {
  if (!sceneChange().Begin()) return;
  StopLevelComplete();
  game().LoadScene(game().ActiveBuildIndex());
  // The reload happens at the end of the frame: this stop still acts on the outgoing scene.
  StopLevelComplete();
}

void GamePlayParking::home() {
  if (!sceneChange().Begin()) return;
  LoadingPanel.SetActive(true);
  homedelay();
}

Task GamePlayParking::homedelay() {
  // No advert on the way home.
  co_await Wait(kHomeDelay);
  StopLevelComplete();
  game().LoadScene(scenes::kMainMenu);
}

void GamePlayParking::rewardedads() {
  // The label is not refreshed: the new balance shows on the next screen.
  RewardCoins(game(), kRewardedVideoCoins);
}

void GamePlayParking::coinsdouble() {
  RewardCoins(game(), kRewardedVideoCoins);
}

void GamePlayParking::setcontrolsarrow() {
  game().vehicles().SetControlStyle(ControlStyle::TouchButtons);
  game().prefs().SetInt(keys::kParkingControl, 1);
}

void GamePlayParking::setcontrolsStearing() {
  game().vehicles().SetControlStyle(ControlStyle::SteeringWheel);
  game().prefs().SetInt(keys::kParkingControl, 0);
}

void GamePlayParking::ChangeCamera() {
  ChangeVehicleCamera(*this, VHXCamera, MirrorCamL, MirrorCameraR);
}

}  // namespace tarmac
