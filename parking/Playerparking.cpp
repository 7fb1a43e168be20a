#include "parking/Playerparking.hpp"

#include <string>

#include "parking/GamePlayParking.hpp"
#include "platform/components/Animator.hpp"
#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/SceneLists.hpp"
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
  if (warning_) SetShown(CarChild(kBarrierWarningChild), false);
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
    SetShown(Element(*this, chance, 0, "chance"), false);
    i = 1;
    game().device().Vibrate();
    warning_ = true;
    SetShown(CarChild(kBarrierWarningChild), true);
    co_await Wait(kWarningTime);
    SetShown(CarChild(kBarrierWarningChild), false);
    warning_ = false;
  } else {
    SetShown(Element(*this, chance, 1, "chance"), false);
    losing_ = true;
    co_await Wait(kLossDelay);
    SetDrag(kLostDrag);
    losing_ = false;
    decided_ = true;
    if (GamePlayParking* manager = Manager()) manager->fail();
  }
}

Task Playerparking::ParkingSequence(ObjectRef spot) {
  GameObject* volume = spot.get();
  if (!volume || volume->tag() != kSpotTag) co_return;
  // Entering the spot again, or while the level is being lost, changes nothing.
  if (OutcomeUnderWay()) co_return;
  GamePlayParking* manager = Manager();
  celebrating_ = true;
  spot_ = spot;
  SetShown(SpotChild(kSpotMarkerChild), false);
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
  SetShown(CarChild(kCelebrationEffectChild), true);
  co_await Wait(kCelebrationOpening);

  SetVehicleCamera(false);
  SetShown(CarChild(kCelebrationViewChild), true);
  co_await Wait(kCelebrationViewTime);

  SetShown(CarChild(kCelebrationEffectChild), false);
  SetShown(CarChild(kCelebrationViewChild), false);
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
  SetShown(CarChild(kCelebrationEffectChild), false);
  SetShown(CarChild(kCelebrationViewChild), false);
  if (GamePlayParking* manager = Manager()) {
    Stop(manager->victory);
    Stop(manager->clap);
  }
  SetVehicleCamera(true);
  ShowCrowd(false);
  SetShown(SpotChild(kSpotMarkerChild), true);
  if (GameObject* animated = SpotChild(kSpotAnimationChild))
    if (auto* animator = animated->GetComponent<Animator>()) animator->SetEnabled(true);
}

GamePlayParking* Playerparking::Manager() {
  GamePlayParking* manager = gameplayparking.get();
  if (!manager) game().Warn("Playerparking.gameplayparking is missing");
  return manager;
}

GameObject* Playerparking::CarChild(int index) {
  GameObject& car = gameObject();
  if (static_cast<std::size_t>(index) < car.childCount())
    return car.children()[static_cast<std::size_t>(index)];
  game().Warn("Playerparking: the car " + car.TraceName() + " has no child " +
              std::to_string(index));
  return nullptr;
}

GameObject* Playerparking::SpotChild(int index) {
  GameObject* spot = spot_.get();
  if (spot && static_cast<std::size_t>(index) < spot->childCount())
    return spot->children()[static_cast<std::size_t>(index)];
  game().Warn("Playerparking: the parking spot has no child " + std::to_string(index));
  return nullptr;
}

void Playerparking::SetShown(GameObject* object, bool shown) {
  // Lookups that found nothing have said so already.
  if (object) object->SetActive(shown);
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
  if (GamePlayParking* manager = Manager())
    SetActive(*this, manager->VHXCamera, shown, "VHXCamera");
}

void Playerparking::ShowCrowd(bool clapping) {
  int p = ParkingLevel(game());
  SetShown(Element(*this, idle, p, "idle"), !clapping);
  SetShown(Element(*this, claps, p, "claps"), clapping);
}

}  // namespace tarmac
