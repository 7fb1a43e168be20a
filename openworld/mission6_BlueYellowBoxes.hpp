#pragma once
// The boxes mission on each drivable car: blue and yellow boxes are wanted, red ones cost a tenth
// of the car's health each and feed a fire on it. Won when both wanted counts are reached; lost
// when the health runs out or too many red boxes have been hit. A hit box drifts away and goes.
#include "openworld/Gamemanager_Openworld.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class mission6_BlueYellowBoxes : public Component {
 public:
  static void Describe(Schema<mission6_BlueYellowBoxes>& s);
  void OnEnable() override;
  // Boxes count whether or not the component is enabled.
  void OnTriggerEnter(GameObject& other) override;

  ComponentRef<Gamemanager_Openworld> manager;
  // Played for a blue and for a yellow box.
  ComponentRef<AudioSource> blueboxsound;
  ComponentRef<AudioSource> redboxsound;
  // Fire on the car, from the first red box on.
  ObjectRef fireParti;
  // Health bar: its image's fill amount shows the health.
  ObjectRef healthline;
  int blueBoxesRequired = 20;
  int yellowBoxesRequired = 10;
  int redBoxesLimit = 15;
  int blueBoxesCollected = 0;
  int yellowBoxesCollected = 0;
  int redBoxesCollected = 0;
  ComponentRef<Text> missionStatusText;
  bool missionCompleted = false;
  // Units per second at which a hit box drifts away, and seconds before it goes.
  double moveAwaySpeed = 2;
  double destroyDelay = 1;

  // Health from 1 (full) to 0. Declared fields are doubles, but the health is worked out in
  // 32-bit floats and always holds a 32-bit value: that rounding is what makes the tenth red box
  // (not the eleventh) empty it.
  double playerHealth = 1;
  static constexpr float kRedBoxPenalty = 0.1f;

 private:
  void StatusUpdate();
  void Fail();
  Task DriftAway(ObjectRef box);
  Task CompletionSequence();

  bool enabledBefore_ = false;
  // Set by the first loss: a lost mission is not won afterwards.
  bool missionLost_ = false;
};

}  // namespace tarmac
