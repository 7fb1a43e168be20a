#pragma once
// The checkpoint mission on each drivable car: every checkpoint of the course within 60 seconds.
// It counts the checkpoints driven through, shows the time left and the count, and reports the
// failure when time runs out and the congratulation one second after the last checkpoint.
#include "openworld/Gamemanager_Openworld.hpp"
#include "openworld/MissionClock.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class mission_2CheckPointTimer : public Component {
 public:
  static void Describe(Schema<mission_2CheckPointTimer>& s);
  void OnEnable() override;
  void Update() override;
  // Counts checkpoints whether or not the component is enabled.
  void OnTriggerEnter(GameObject& other) override;
  // Starts the completion sequence (for the scene; no game code calls it).
  void LevelComplete();

  ComponentRef<Gamemanager_Openworld> manager;
  // Only the number of elements is used: how many checkpoints to collect.
  ObjectRefList checkpoints;
  ComponentRef<Text> timerText;
  ComponentRef<Text> checkpointText;
  // Scaled seconds since the mission started.
  double timer = 0;
  bool levelFailed = false;

  static constexpr double kTimeLimit = 60;

 private:
  void ShowTimeLeft();
  void DisableOnPlayerCar();
  Task CompletionSequence();

  // The process-wide count of collected checkpoints, resolved once.
  std::int32_t& CollectedCount();

  bool enabledBefore_ = false;
  std::int32_t* collected_ = nullptr;
};

}  // namespace tarmac
