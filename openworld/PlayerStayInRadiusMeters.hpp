#pragma once
// The stay-in-radius mission, on the mission's centre object: staying outside the radius for
// longer than the delay fails the mission; coming back in before the delay ends cancels it.
#include "openworld/Gamemanager_Openworld.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class PlayerStayInRadiusMeters : public Component {
 public:
  static void Describe(Schema<PlayerStayInRadiusMeters>& s);
  void OnEnable() override;
  void Update() override;

  // What the distance is measured to: the player's car from the first enable on.
  ObjectRef centerPoint;
  // Allowed distance, metres, and seconds outside it that fail the mission.
  double radiusInMeters = 25;
  double exitDelay = 1;
  ComponentRef<Gamemanager_Openworld> manager_Gamemanager_Openworld;
  ComponentRef<Text> distanceText;
  // The pending failure; still held after it has run, so staying outside fails only once.
  Task exitSequence;

 private:
  Task ExitSequence();

  bool exitSequenceSet_ = false;
  bool enabledBefore_ = false;
};

}  // namespace tarmac
