#pragma once
// On each player car: the race is won when the car enters the finish volume (tag "Complete") and
// lost at once when it enters a volume tagged "fail". The panels, coins and key are the race
// manager's; this component runs the player's own win display and loss.
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Gamemanager_racing;

class Player_racing : public Component {
 public:
  static void Describe(Schema<Player_racing>& s);
  void OnTriggerEnter(GameObject& other) override;

  ComponentRef<Gamemanager_racing> gamemanager;
  // The win display, shown for the first 3 s after the finish.
  ObjectRef youwin;

 private:
  Task closevictory1();
  Task closevictory(ObjectRef finish);
};

}  // namespace tarmac
