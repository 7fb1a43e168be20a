/*
 * Writes the distance between its object and a centre object to a label each frame, and holds one
 * delayed failure pending while that distance exceeds the radius. Update starts and stops the
 * ExitSequence coroutine; exitSequenceSet_ is set at the start and cleared only on coming back
 * inside.
 */
#include "openworld/PlayerStayInRadiusMeters.hpp"

#include <cstdio>

#include "openworld/MissionClock.hpp"
#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

void PlayerStayInRadiusMeters::Describe(Schema<PlayerStayInRadiusMeters>& s) {
  using M = PlayerStayInRadiusMeters;
  s.Object("centerPoint", &M::centerPoint, Need::Optional);
  s.Float("radiusInMeters", &M::radiusInMeters);
  s.Float("exitDelay", &M::exitDelay);
  s.Component<Gamemanager_Openworld>("manager_Gamemanager_Openworld",
                                     &M::manager_Gamemanager_Openworld, "Gamemanager_Openworld");
  s.Component<Text>("distanceText", &M::distanceText, "Text");
}

void PlayerStayInRadiusMeters::OnEnable() {
  if (enabledBefore_) return;
  enabledBefore_ = true;
  // Replaces the centre bound by the scene only if the manager and its car are there at this first
  // enable; no later enable tries again.
  if (Gamemanager_Openworld* manager = manager_Gamemanager_Openworld.Resolve())
    if (GameObject* car = manager->PlayerCar()) centerPoint.Rebind(car->ref());
}

void PlayerStayInRadiusMeters::Update() {
  GameObject* target = centerPoint.get();
  if (!target) return;
  double distance = (gameObject().WorldPosition() - target->WorldPosition()).Length();
  // Formatted in place: the label changes every frame, and a frame allocates nothing.
  char label[64];
  std::snprintf(label, sizeof label, "Distance from center: %.2f meters", distance);
  SetLabel(distanceText, label);
  // The radius itself counts as inside: with 25, a distance of 25.0 cancels and 25.01 starts the
  // wait.
  if (distance > radiusInMeters) {
    if (!exitSequenceSet_) {
      exitSequence = ExitSequence();
      exitSequenceSet_ = true;
    }
  } else if (exitSequenceSet_) {
    // Stopping the old wait makes the next exit wait the full exitDelay again.
    exitSequence.Stop();
    exitSequence = {};
    exitSequenceSet_ = false;
  }
}

Task PlayerStayInRadiusMeters::ExitSequence() {
  co_await Wait(exitDelay);
  Gamemanager_Openworld* manager = manager_Gamemanager_Openworld.Resolve();
  if (!manager) co_return;
  manager->StayInRadiusMeters.SetActive(false);
  manager->Fail();
  // The text is the designers' own, whatever the delay.
  Log("Player has exited the radius for 20 seconds.");
}

}  // namespace tarmac
