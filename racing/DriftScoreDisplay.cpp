#include "racing/DriftScoreDisplay.hpp"

#include <cmath>
#include <cstdio>

#include "platform/components/Text.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "racing/Gamemanager_racing.hpp"

namespace tarmac {

namespace {

// The score as shown: the nearest whole number, halves to the even neighbour (2.5 shows "2").
std::string ShownScore(double score) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::nearbyint(score));
  return digits;
}

}  // namespace

void DriftScoreDisplay::Describe(Schema<DriftScoreDisplay>& s) {
  DescribeShared(s);
}

void DriftScoreDisplay::Start() {
  // The player's car is the first active controller: the race manager has placed it, and the
  // scene lists the player cars before the computer cars.
  for (GameObject* object : gameObject().scene().Order()) {
    auto* controller = object->GetComponent<VehicleController>();
    if (!controller || !controller->isActiveAndEnabled()) continue;
    carController = ComponentRef<VehicleController>(object->ref());
    if (object->GetComponent<Rigidbody>()) carRigidbody = ComponentRef<Rigidbody>(object->ref());
    break;
  }
  if (GameObject* indicator = driftingObject.get()) indicator->SetActive(false);
}

double DriftScoreDisplay::LateralSpeed() const {
  const Rigidbody* body = carRigidbody.get();
  Vec3 forward = body->gameObject().forward();
  Vec3 velocity = body->velocity;
  Vec3 sideways = velocity - forward * Dot(velocity, forward);
  return sideways.Length();
}

void DriftScoreDisplay::Update() {
  if (!carController || !carRigidbody || levelCompleted) return;
  double lateral = LateralSpeed();
  double dt = game().deltaTime();
  if (lateral > kDriftThreshold) {
    isDrifting = true;
    // The factor from before this frame's growth: holding a drift pays more than repeating it.
    totalDriftScore += lateral * driftScoreMultiplier * dt * driftFactor;
    driftFactor += dt;
  } else {
    isDrifting = false;
    driftFactor = 1;
  }
  if (GameObject* indicator = driftingObject.get()) indicator->SetActive(isDrifting);
  if (Text* label = driftScoreText.get()) label->SetText(ShownScore(totalDriftScore));
  TestWin();
}

void DriftScoreDisplay::TestWin() {
  if (totalDriftScore < kWinningScore) return;
  levelCompleted = true;
  CallComplete();
}

void DriftScoreDisplay::CallComplete() {
  if (Gamemanager_racing* m = manager.get())
    m->complete1();
  else
    manager.object().binding().Warn(" is missing; the drift win starts nothing");
}

}  // namespace tarmac
