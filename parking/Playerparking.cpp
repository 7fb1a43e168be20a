#include "parking/Playerparking.hpp"

#include <string>

#include "parking/GamePlayParking.hpp"
#include "platform/components/Animator.hpp"
#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {

constexpr const char* kSpotTag = "C";
constexpr const char* kBarrierTag = "barrier";

// What the car and the spot carry, by child index.
constexpr int kCelebrationEffectChild = 0;  // shown for the whole celebration
constexpr int kCelebrationViewChild = 1;    // shown while the vehicle camera rig is hidden
constexpr int kBarrierWarningChild = 2;     // shown for a second after the first barrier touch
constexpr int kSpotMarkerChild = 0;
constexpr int kSpotAnimationChild = 1;

}  // namespace

void Playerparking::Describe(Schema<Playerparking>& s) {
  s.Component<GamePlayParking>("gameplayparking", &Playerparking::gameplayparking,
                               "GamePlayParking");
  s.Int("i", &Playerparking::i);
  s.Objects("chance", &Playerparking::chance);
  s.Objects("idle", &Playerparking::idle);
  s.Objects("claps", &Playerparking::claps);
}

void Playerparking::Start() {
  i = 0;
}

void Playerparking::OnEnable() {
  // A car shown again after a pause has lost the sequences it was running: a celebration cut
  // short did not win and a loss cut short was not reached, so both count again, and what they
  // had changed is put back so the player drives on with the usual view.
  if (celebrating_) UndoCelebration();
  if (warning_) SetCarChildActive(kBarrierWarningChild, false);
  celebrating_ = losing_ = warning_ = false;
}

void Playerparking::OnCollisionEnter(GameObject& other) {
  BarrierSequence(other.ref());
}

void Playerparking::OnTriggerEnter(GameObject& other) {
  ParkingSequence(other.ref());
}

Task Playerparking::BarrierSequence(ObjectRef other) {
  GameObject* body = other.get();
  if (!body || body->tag() != kBarrierTag) co_return;
  // A touch once the car is parked, or once the level is being lost, changes nothing.
  if (OutcomeUnderWay()) co_return;
  if (i == 0) {
    chance.SetActive(0, false);
    i = 1;
    game().device().Vibrate();
    warning_ = true;
    SetCarChildActive(kBarrierWarningChild, true);
    co_await Wait(kWarningTime);
    SetCarChildActive(kBarrierWarningChild, false);
    warning_ = false;
  } else {
    chance.SetActive(1, false);
    losing_ = true;
    co_await Wait(kLossDelay);
    SetDrag(kLostDrag);
    losing_ = false;
    decided_ = true;
    if (GamePlayParking* manager = gameplayparking.Resolve()) manager->fail();
  }
}

Task Playerparking::ParkingSequence(ObjectRef spot) {
  GameObject* volume = spot.get();
  if (!volume || volume->tag() != kSpotTag) co_return;
  // Entering the spot again, or while the level is being lost, changes nothing.
  if (OutcomeUnderWay()) co_return;
  GamePlayParking* manager = gameplayparking.Resolve();
  celebrating_ = true;
  spot_ = spot;
  SetSpotChildActive(kSpotMarkerChild, false);
  if (GameObject* animated = SpotChild(kSpotAnimationChild)) {
    if (auto* animator = animated->GetComponent<Animator>())
      animator->SetEnabled(false);
    else
      game().Warn("Playerparking: child 1 of the spot carries no animator");
  }
  SetDrag(kParkedDrag);
  ShowCrowd(true);
  if (manager) {
    Play(manager->clap);
    Play(manager->victory);
  }
  SetCarChildActive(kCelebrationEffectChild, true);
  co_await Wait(kCelebrationOpening);

  SetVehicleCamera(false);
  SetCarChildActive(kCelebrationViewChild, true);
  co_await Wait(kCelebrationViewTime);

  SetCarChildActive(kCelebrationEffectChild, false);
  SetCarChildActive(kCelebrationViewChild, false);
  if (manager) {
    Stop(manager->victory);
    Stop(manager->clap);
  }
  SetVehicleCamera(true);
  celebrating_ = false;
  decided_ = true;
  if (manager) manager->complete();
}

void Playerparking::UndoCelebration() {
  SetCarChildActive(kCelebrationEffectChild, false);
  SetCarChildActive(kCelebrationViewChild, false);
  if (GamePlayParking* manager = gameplayparking.Resolve()) {
    Stop(manager->victory);
    Stop(manager->clap);
  }
  SetVehicleCamera(true);
  ShowCrowd(false);
  SetSpotChildActive(kSpotMarkerChild, true);
  if (GameObject* animated = SpotChild(kSpotAnimationChild))
    if (auto* animator = animated->GetComponent<Animator>()) animator->SetEnabled(true);
}

void Playerparking::SetCarChildActive(int index, bool active) {
  GameObject& car = gameObject();
  if (static_cast<std::size_t>(index) < car.childCount())
    car.children()[static_cast<std::size_t>(index)]->SetActive(active);
  else
    game().Warn("Playerparking: the car " + car.TraceName() + " has no child " +
                std::to_string(index));
}

GameObject* Playerparking::SpotChild(int index) {
  GameObject* spot = spot_.get();
  if (spot && static_cast<std::size_t>(index) < spot->childCount())
    return spot->children()[static_cast<std::size_t>(index)];
  game().Warn("Playerparking: the parking spot has no child " + std::to_string(index));
  return nullptr;
}

void Playerparking::SetSpotChildActive(int index, bool active) {
  if (GameObject* child = SpotChild(index)) child->SetActive(active);
}

void Playerparking::SetDrag(double drag) {
  if (auto* body = gameObject().GetComponent<Rigidbody>())
    body->SetDrag(drag);
  else
    game().Warn("Playerparking: the car has no body to slow; skipped");
}

void Playerparking::Play(ComponentRef<AudioSource>& sound) {
  AudioSource* source = sound.get();
  if (!source) {
    game().Warn("Playerparking: a sound of the manager is missing; skipped");
    return;
  }
  // A source the scene keeps inactive (the sound switch is off) stays silent.
  if (source->isActiveAndEnabled()) source->Play();
}

void Playerparking::Stop(ComponentRef<AudioSource>& sound) {
  if (AudioSource* source = sound.get()) source->Stop();
}

void Playerparking::SetVehicleCamera(bool shown) {
  if (GamePlayParking* manager = gameplayparking.Resolve()) manager->VHXCamera.SetActive(shown);
}

void Playerparking::ShowCrowd(bool clapping) {
  int p = ParkingLevel(game());
  idle.SetActive(p, !clapping);
  claps.SetActive(p, clapping);
}

}  // namespace tarmac
