/*
 * Runs a time limit against the number of checkpoints touched. Contacts raise a count kept in the
 * game's shared CheckpointIndex, not in the component, and Update compares it with the length of
 * the checkpoint list after testing the time. Either outcome switches the mission off on the
 * player's car, and a win reaches the manager one second later through CompletionSequence.
 */
#include "openworld/mission_2CheckPointTimer.hpp"

#include <cmath>
#include <string>

#include "openworld/OpenWorldTags.hpp"
#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"
#include "state/Selections.hpp"

namespace tarmac {

void mission_2CheckPointTimer::Describe(Schema<mission_2CheckPointTimer>& s) {
  using M = mission_2CheckPointTimer;
  s.Component<Gamemanager_Openworld>("manager", &M::manager, "Gamemanager_Openworld");
  s.Objects("checkpoints", &M::checkpoints);
  s.Component<Text>("timerText", &M::timerText, "Text");
  s.Component<Text>("checkpointText", &M::checkpointText, "Text");
  s.Float("timer", &M::timer);
  s.Bool("levelFailed", &M::levelFailed);
  s.Action("LevelComplete", &M::LevelComplete);
}

std::int32_t& mission_2CheckPointTimer::CollectedCount() {
  // Looked up once and kept as a pointer, so the index has to stay at the same address while this
  // component uses it.
  if (!collected_) collected_ = &CheckpointIndex(game());
  return *collected_;
}

void mission_2CheckPointTimer::OnEnable() {
  // Only the first enable of the scene's life starts afresh; a second set-up carries on.
  if (enabledBefore_) return;
  enabledBefore_ = true;
  // The count lives outside the component and would otherwise start from whatever was left in it.
  CollectedCount() = 0;
  timer = 0;
}

void mission_2CheckPointTimer::OnTriggerEnter(GameObject& other) {
  if (other.tag() != tags::kCheckpoint) return;
  // Hidden so that it cannot count twice.
  other.SetActive(false);
  std::int32_t& count = CollectedCount();
  ++count;
  Log("Checkpoint collected! Total: " + std::to_string(count));
  SetLabel(checkpointText,
           "Checkpoints: " + std::to_string(count) + "/" + std::to_string(checkpoints.size()));
}

void mission_2CheckPointTimer::Update() {
  if (levelFailed) return;
  timer = AfterFrameTime(timer, game());
  // Time is tested first: a frame that reaches the limit is a loss even with every checkpoint
  // collected.
  if (timer >= kTimeLimit) {
    levelFailed = true;
    Log("Level Failed!");
    if (Gamemanager_Openworld* owner = manager.Resolve()) owner->Fail();
    DisableOnPlayerCar();
    return;
  }
  ShowTimeLeft();
  // Equality, not at-least: two checkpoints between two updates can step over the number.
  if (CollectedCount() == static_cast<std::int64_t>(checkpoints.size())) {
    // This may switch off another component than this one; CompletionSequence disables this one
    // itself.
    DisableOnPlayerCar();
    CompletionSequence();
  }
}

void mission_2CheckPointTimer::ShowTimeLeft() {
  double left = kTimeLimit - timer;
  int minutes = static_cast<int>(std::floor(left / 60));
  // With 125.7 s left, the minutes are floor(2.095) = 2 and the seconds floor(5.7) = 5, shown as
  // "2 min 5 sec". Fractions are dropped, so the last second reads 0.
  int seconds = static_cast<int>(std::floor(std::fmod(left, 60.0)));
  SetLabel(timerText, std::to_string(minutes) + " min " + std::to_string(seconds) + " sec");
}

void mission_2CheckPointTimer::DisableOnPlayerCar() {
  Gamemanager_Openworld* owner = manager.get();
  GameObject* car = owner ? owner->PlayerCar() : nullptr;
  if (auto* mission = car ? car->GetComponent<mission_2CheckPointTimer>() : nullptr)
    mission->SetEnabled(false);
}

void mission_2CheckPointTimer::LevelComplete() {
  // Wins directly when the scene calls it, with neither count nor time checked.
  CompletionSequence();
}

Task mission_2CheckPointTimer::CompletionSequence() {
  // The sequence runs on although its component is disabled.
  SetEnabled(false);
  co_await Wait(1.0);
  if (Gamemanager_Openworld* owner = manager.Resolve()) owner->Congratulation();
}

}  // namespace tarmac
