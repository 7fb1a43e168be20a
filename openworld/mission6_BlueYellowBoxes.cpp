/*
 * Counts the boxes the car hits by colour and decides the mission from those counts.
 * OnTriggerEnter raises a count, sends the box drifting in its own coroutine and then calls
 * StatusUpdate, which redraws label and bar and tests for a win before a loss. missionCompleted
 * ends the deciding, while missionLost_ only rules out a later win. DriftAway and
 * CompletionSequence outlive the contact that started them, so they look their objects up again
 * after each wait.
 */
#include "openworld/mission6_BlueYellowBoxes.hpp"

#include <string>

#include "openworld/MissionClock.hpp"
#include "openworld/OpenWorldTags.hpp"
#include "platform/components/Image.hpp"
#include "platform/components/ParticleEffect.hpp"
#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

namespace {
constexpr double kBrakeDrag = 50;
constexpr double kCongratulationDelay = 0.1;
// An offset this short or shorter counts as no direction, which keeps 1.0 / length from dividing
// by zero.
constexpr double kZeroDirection = 0.00001;

void Play(const ComponentRef<AudioSource>& sound) {
  if (AudioSource* source = sound.get()) source->Play();
}
}  // namespace

void mission6_BlueYellowBoxes::Describe(Schema<mission6_BlueYellowBoxes>& s) {
  using M = mission6_BlueYellowBoxes;
  s.Component<Gamemanager_Openworld>("manager", &M::manager, "Gamemanager_Openworld");
  s.Component<AudioSource>("blueboxsound", &M::blueboxsound, "AudioSource");
  s.Component<AudioSource>("redboxsound", &M::redboxsound, "AudioSource");
  s.Object("fireParti", &M::fireParti);
  s.Object("healthline", &M::healthline);
  s.Int("blueBoxesRequired", &M::blueBoxesRequired);
  s.Int("yellowBoxesRequired", &M::yellowBoxesRequired);
  s.Int("redBoxesLimit", &M::redBoxesLimit);
  s.Int("blueBoxesCollected", &M::blueBoxesCollected);
  s.Int("yellowBoxesCollected", &M::yellowBoxesCollected);
  s.Int("redBoxesCollected", &M::redBoxesCollected);
  s.Float("playerHealth", &M::playerHealth);
  s.Component<Text>("missionStatusText", &M::missionStatusText, "Text");
  s.Bool("missionCompleted", &M::missionCompleted);
  s.Float("moveAwaySpeed", &M::moveAwaySpeed);
  s.Float("destroyDelay", &M::destroyDelay);
}

void mission6_BlueYellowBoxes::OnEnable() {
  // The first enable shows 0 of each and a full bar.
  if (enabledBefore_) return;
  enabledBefore_ = true;
  // This also decides the mission, so counts the scene already sets at their goals win here
  // without a hit.
  StatusUpdate();
}

void mission6_BlueYellowBoxes::OnTriggerEnter(GameObject& other) {
  const std::string& tag = other.tag();
  if (tag == tags::kBlueBox || tag == tags::kYellowBox) {
    Play(blueboxsound);
    // The conditional yields the member itself, not a copy, so the increment lands in the matching
    // counter.
    ++(tag == tags::kBlueBox ? blueBoxesCollected : yellowBoxesCollected);
    DriftAway(other.ref());
  } else if (tag == tags::kRedBox) {
    Play(redboxsound);
    ++redBoxesCollected;
    // The cast keeps the subtraction in 32 bits. From full health, nine hits leave about 0.1 and
    // the tenth ends just below 0, which the test further down catches and sets to 0.
    playerHealth = static_cast<float>(playerHealth) - kRedBoxPenalty;
    if (GameObject* fire = fireParti.Resolve()) {
      fire->SetActive(true);
      // The particle cap equals the number of red hits, so it rises by one with each.
      if (auto* effect = fire->GetComponent<ParticleEffect>())
        effect->SetMaxParticles(redBoxesCollected);
    }
    DriftAway(other.ref());
    if (playerHealth <= 0) {
      playerHealth = 0;
      SetLabel(missionStatusText, "You Died!");
      // A won mission is not lost afterwards by a box hit before the congratulation.
      if (!missionCompleted) Fail();
    }
  }
  StatusUpdate();
}

void mission6_BlueYellowBoxes::StatusUpdate() {
  SetLabel(missionStatusText, "Blue Boxes: " + std::to_string(blueBoxesCollected) + "/" +
                                  std::to_string(blueBoxesRequired) +
                                  "\nYellow Boxes: " + std::to_string(yellowBoxesCollected) + "/" +
                                  std::to_string(yellowBoxesRequired));
  GameObject* bar = healthline.get();
  if (auto* image = bar ? bar->GetComponent<Image>() : nullptr)
    image->SetFillAmount(playerHealth);
  else
    healthline.binding().Warn(" carries no Image");
  // After a win the label and bar still follow further hits, but nothing is decided any more.
  if (missionCompleted) return;
  // Success first: a hit that meets both wanted counts wins even at the red limit.
  if (!missionLost_ && blueBoxesCollected >= blueBoxesRequired &&
      yellowBoxesCollected >= yellowBoxesRequired) {
    SetLabel(missionStatusText, "Mission Complete!");
    missionCompleted = true;
    CompletionSequence();
  } else if (redBoxesCollected >= redBoxesLimit) {
    // With the default values the health is gone at the tenth red box, before the limit of 15; a
    // scene limit below 10 makes this branch decide first.
    if (Gamemanager_Openworld* owner = manager.get()) owner->missionsUIBOX.SetActive(false);
    SetLabel(missionStatusText, "Mission Failed!");
    Fail();
  }
}

void mission6_BlueYellowBoxes::Fail() {
  // Set before the manager is asked, so the mission counts as lost even when no manager resolves.
  missionLost_ = true;
  // Called again by later red boxes; the manager runs one failure at a time.
  if (Gamemanager_Openworld* owner = manager.Resolve()) owner->Fail();
}

Task mission6_BlueYellowBoxes::DriftAway(ObjectRef box) {
  GameObject* hit = box.get();
  if (!hit) co_return;
  Vec3 away = hit->WorldPosition() - gameObject().WorldPosition();
  double length = away.Length();
  // Scaled to length 1, so the speed alone sets the pace: an offset of (3, 0, 4) has length 5 and
  // becomes (0.6, 0, 0.8), and the defaults move the box about 2 units in 1 second.
  Vec3 direction = length <= kZeroDirection ? Vec3{} : away * (1.0 / length);
  double elapsed = 0;
  // The box is fetched again each round because it may be removed between frames; the drift then
  // simply ends.
  while (elapsed < destroyDelay && (hit = box.get()) && !hit->removed()) {
    double dt = game().deltaTime();
    hit->SetWorldPosition(hit->WorldPosition() + direction * (moveAwaySpeed * dt));
    // Summed in whole microseconds: a sum of 1/60 s doubles falls short of 1 s after 60 frames
    // and would drift one frame longer.
    elapsed = AfterFrameTime(elapsed, game());
    co_await NextFrame();
  }
  if ((hit = box.get()) && !hit->removed()) game().scene()->Destroy(*hit);
}

Task mission6_BlueYellowBoxes::CompletionSequence() {
  // Comes before the manager check, so the fire goes out even when no manager resolves.
  fireParti.SetActive(false);
  Gamemanager_Openworld* owner = manager.Resolve();
  if (!owner) co_return;
  owner->missionsUIBOX.SetActive(false);
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetDrag(kBrakeDrag);
  co_await Wait(kCongratulationDelay);
  if ((owner = manager.get())) owner->Congratulation();
}

}  // namespace tarmac
