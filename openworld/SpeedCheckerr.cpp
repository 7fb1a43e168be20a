/*
 * Sorts the car's speed into three bands each frame and keeps at most one of two coroutines going:
 * a delayed failure above the limit, a praise from kPraiseSpeed up to the limit, neither below
 * that. Changing band stops the other coroutine, so the time above the limit has to be unbroken to
 * fail. Both share one picture and one audio source.
 */
#include "openworld/SpeedCheckerr.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

namespace {
constexpr double kPraiseShown = 2;
}  // namespace

void SpeedCheckerr::Describe(Schema<SpeedCheckerr>& s) {
  using M = SpeedCheckerr;
  s.Component<Gamemanager_Openworld>("manager", &M::manager, "Gamemanager_Openworld");
  s.Component<VehicleController>("carController", &M::carController, "VehicleController");
  s.Component<Image>("messageImage", &M::messageImage, "Image", Need::Optional);
  s.String("goodJobSprite", &M::goodJobSprite);
  s.String("warningSprite", &M::warningSprite);
  s.Float("speedLimit", &M::speedLimit);
  s.Object("speed", &M::speed);
  s.Component<AudioSource>("audioSource", &M::audioSource, "AudioSource", Need::Optional);
  s.String("goodJobClip", &M::goodJobClip);
  s.String("warningClip", &M::warningClip);
}

void SpeedCheckerr::Update() {
  speed.SetActive(true);
  VehicleController* controller = carController.Resolve();
  if (!controller) return;
  // Compared as the 32-bit figures a speedometer shows: 60.0 is within the limit.
  float kmh = static_cast<float>(controller->speedKmh());
  float limit = static_cast<float>(speedLimit);
  // The second test keeps a standing car out of this branch should the scene set a negative limit.
  if (kmh > limit && kmh > 0) {
    ShowPicture(warningSprite);
    // Restarted every frame while over the limit.
    PlaySound(warningClip);
    // Stopping the praise also drops its pending HidePicture, which would otherwise still run
    // while the warning shows.
    goodJobSequence.Stop();
    goodJobSequence = {};
    // Started only when none is running; a new one each frame would begin the wait again and never
    // reach its end.
    if (!warningSequence.Running()) warningSequence = WarningSequence(kFailureDelay);
  } else if (kmh >= static_cast<float>(kPraiseSpeed) && kmh <= limit) {
    if (!goodJobSequence.Running()) goodJobSequence = GoodJobSequence();
    warningSequence.Stop();
    warningSequence = {};
  } else {
    // Neither stopped coroutine hides the picture any more, so it is hidden here.
    HidePicture();
    goodJobSequence.Stop();
    goodJobSequence = {};
    warningSequence.Stop();
    warningSequence = {};
  }
}

void SpeedCheckerr::OnDisable() {
  // Disabling alone would leave a pending failure to fail a mission already won.
  warningSequence.Stop();
  warningSequence = {};
}

void SpeedCheckerr::ShowPicture(const std::string& sprite) {
  Image* image = messageImage.get();
  // An empty name changes nothing, so a picture already showing stays up until HidePicture.
  if (!image || sprite.empty()) return;
  image->SetSprite(sprite);
  image->SetEnabled(true);
}

void SpeedCheckerr::HidePicture() {
  if (Image* image = messageImage.get()) image->SetEnabled(false);
}

void SpeedCheckerr::PlaySound(const std::string& clip) {
  AudioSource* source = audioSource.get();
  if (!source || clip.empty()) return;
  source->Stop();
  source->SetClip(clip);
  source->Play();
}

Task SpeedCheckerr::GoodJobSequence() {
  ShowPicture(goodJobSprite);
  PlaySound(goodJobClip);
  co_await Wait(kPraiseShown);
  HidePicture();
}

Task SpeedCheckerr::WarningSequence(double delay) {
  co_await Wait(delay);
  // Called again 10 s later if the car stays over the limit; the manager fails once.
  if (Gamemanager_Openworld* owner = manager.Resolve()) owner->Fail();
}

}  // namespace tarmac
