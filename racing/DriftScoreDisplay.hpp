#pragma once
// The drift score of a drift level: every frame the car's sideways speed, above 1 m/s, adds to a
// score that grows with the speed and with how long the drift has lasted; the rounded score is
// shown, a drifting indicator lights while the car slides, and the winning score starts the race
// manager's drift completion. This variant wins once, at 2000.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Gamemanager_racing;
class Rigidbody;
class Text;
class VehicleController;

class DriftScoreDisplay : public Component {
 public:
  static void Describe(Schema<DriftScoreDisplay>& s);
  void Start() override;
  void Update() override;

  ComponentRef<Text> driftScoreText;
  // The first active vehicle controller of the scene when the component started.
  ComponentRef<VehicleController> carController;
  // The score, the multiplier and the factor are doubles, as every number field a scene sets or a
  // scenario reads; over a whole drift to the winning score they differ from 32-bit arithmetic by
  // well under a point and win in the same frame.
  double totalDriftScore = 0;
  // Scales every score increment.
  double driftScoreMultiplier = 1;
  ComponentRef<Rigidbody> carRigidbody;
  ComponentRef<Gamemanager_racing> manager;
  // Optional: shown exactly while the car drifts.
  ObjectRef driftingObject;
  // Set once the winning score was reached: scoring stops.
  bool levelCompleted = false;
  bool isDrifting = false;
  // 1 at the start of each drift, growing by the elapsed seconds while it lasts.
  double driftFactor = 1;

  // Above this sideways speed, m/s, the car drifts.
  static constexpr double kDriftThreshold = 1.0;
  static constexpr double kWinningScore = 2000;

 protected:
  template <class Self>
  static void DescribeShared(Schema<Self>& s);
  // The win test of this variant, run after the score is shown.
  virtual void TestWin();
  void CallComplete();

 private:
  // The car's velocity across its heading, m/s.
  double LateralSpeed() const;
};

template <class Self>
void DriftScoreDisplay::DescribeShared(Schema<Self>& s) {
  s.template Component<Text>("driftScoreText", &Self::driftScoreText, "Text");
  s.Float("totalDriftScore", &Self::totalDriftScore);
  s.Float("driftScoreMultiplier", &Self::driftScoreMultiplier);
  s.template Component<Gamemanager_racing>("manager", &Self::manager, "Gamemanager_racing");
  s.Object("driftingObject", &Self::driftingObject, Need::Optional);
  s.Bool("levelCompleted", &Self::levelCompleted);
  s.Bool("isDrifting", &Self::isDrifting);
  s.Float("driftFactor", &Self::driftFactor);
}

}  // namespace tarmac
