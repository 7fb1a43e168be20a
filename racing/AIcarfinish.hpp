#pragma once
// On each computer car: the car entering the finish volume (tag "Complete") loses the race for
// the player.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Gamemanager_racing;

class AIcarfinish : public Component {
 public:
  static void Describe(Schema<AIcarfinish>& s);
  void OnTriggerEnter(GameObject& other) override;

  ComponentRef<Gamemanager_racing> gamemanager;
};

}  // namespace tarmac
