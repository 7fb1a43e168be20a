#pragma once
// On each drivable car: turns the volumes the car drives into into open-world events (mission
// offers, "fail" volumes, congratulations, the level's completion) and shows the exit-car button
// while the car is slow enough to get out.
#include "openworld/Gamemanager_Openworld.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Player_OpenWorld : public Component {
 public:
  static void Describe(Schema<Player_OpenWorld>& s);
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

  ComponentRef<Gamemanager_Openworld> gamemanager;
  // The car's own win banner, shown while the level completes.
  ObjectRef youwin;

  // At most this fast, km/h, the player may get out.
  static constexpr double kExitSpeed = 10;

 private:
  Task FailSequence(GameObject& volume);
  Task CompletionSequence(GameObject& volume);
  void OfferMission(Gamemanager_Openworld& manager, int index);
  void SetDrag(double drag);
};

}  // namespace tarmac
