/*
 * Adds up the frame time spent inside a speed band, shows the total, and finishes when it reaches
 * requiredDuration. Update counts and starts SuccessSequence, which sets missionCompleted before
 * its first wait; that flag keeps later updates from counting or finishing again. RestartMission
 * clears both the flag and the total.
 */
#include "openworld/VHXMaintainSpeedMission.hpp"

#include <cstdio>

#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

namespace {
constexpr double kBrakeDrag = 5;
constexpr double kCongratulationDelay = 1;
}  // namespace

void VHXMaintainSpeedMission::Describe(Schema<VHXMaintainSpeedMission>& s) {
  using M = VHXMaintainSpeedMission;
  s.Component<Gamemanager_Openworld>("manager", &M::manager, "Gamemanager_Openworld");
  s.Component<VehicleController>("carController", &M::carController, "VehicleController");
  s.Float("targetSpeed", &M::targetSpeed);
  s.Float("speedTolerance", &M::speedTolerance);
  s.Float("requiredDuration", &M::requiredDuration);
  s.Float("totalTimeMaintained", &M::totalTimeMaintained);
  s.Bool("missionCompleted", &M::missionCompleted);
  s.Component<Text>("missionTimerText", &M::missionTimerText, "Text");
  s.Action("RestartMission", &M::RestartMission);
}

void VHXMaintainSpeedMission::Update() {
  if (missionCompleted) return;
  VehicleController* controller = carController.Resolve();
  if (!controller) return;
  // The band's ends count, compared as the 32-bit figures a speedometer shows.
  float speed = static_cast<float>(controller->speedKmh());
  // With the defaults of 60 and 5 the band runs from 55 to 65: 55.0 and 65.0 count, 65.1 does not.
  float low = static_cast<float>(targetSpeed - speedTolerance);
  float high = static_cast<float>(targetSpeed + speedTolerance);
  if (low <= speed && speed <= high)
    totalTimeMaintained = AfterFrameTime(totalTimeMaintained, game());
  // The label's "20 s" is fixed text; the scene's duration matches it.
  // Formatted in place, as it is written every frame.
  char label[64];
  std::snprintf(label, sizeof label, "Total Time at Target Speed: %.1fs / 20 s",
                totalTimeMaintained);
  SetLabel(missionTimerText, label);
  // Tested whether or not this frame counted, so a total the scene already sets at the goal wins
  // on the first update that finds a controller.
  if (totalTimeMaintained >= requiredDuration) SuccessSequence();
}

void VHXMaintainSpeedMission::RestartMission() {
  missionCompleted = false;
  totalTimeMaintained = 0;
}

Task VHXMaintainSpeedMission::SuccessSequence() {
  Log("Mission Completed! You maintained the speed for a total of 20 seconds.");
  missionCompleted = true;
  VehicleController* controller = carController.get();
  // Without a controller, the component's own object stands in for the car.
  GameObject* car = controller ? &controller->gameObject() : &gameObject();
  if (auto* mission = car->GetComponent<VHXMaintainSpeedMission>()) mission->SetEnabled(false);
  if (Gamemanager_Openworld* owner = manager.get()) owner->missionsUI.SetActive(false);
  SetLabel(missionTimerText, "Mission Completed!");
  // The added drag slows the car during the second before the congratulation.
  if (auto* body = car->GetComponent<Rigidbody>()) body->SetDrag(kBrakeDrag);
  co_await Wait(kCongratulationDelay);
  // Resolved again, because a pointer taken before the wait might no longer hold.
  if (Gamemanager_Openworld* owner = manager.Resolve()) owner->Congratulation();
}

}  // namespace tarmac
