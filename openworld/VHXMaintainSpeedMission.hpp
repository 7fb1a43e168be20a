#pragma once
// The maintain-speed mission on each drivable car: time counts only while the car's speed lies
// within a band around the target speed; leaving the band pauses the count. Enough time in the
// band wins; nothing here loses.
#include "openworld/Gamemanager_Openworld.hpp"
#include "openworld/MissionClock.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class VHXMaintainSpeedMission : public Component {
 public:
  static void Describe(Schema<VHXMaintainSpeedMission>& s);
  void Update() override;
  // Clears the count and the completion (for the scene; no game code calls it).
  void RestartMission();

  ComponentRef<Gamemanager_Openworld> manager;
  // The car whose speed is measured.
  ComponentRef<VehicleController> carController;
  // Centre and half width of the band, km/h.
  double targetSpeed = 60;
  double speedTolerance = 5;
  // Seconds inside the band that win.
  double requiredDuration = 10;
  double totalTimeMaintained = 0;
  bool missionCompleted = false;
  ComponentRef<Text> missionTimerText;

 private:
  Task SuccessSequence();
};

}  // namespace tarmac
