#pragma once
// On the on-foot character: meeting a car's door volume offers the enter-car button, walking away
// takes it back, and a "fail" volume fails the level even on foot.
#include "openworld/Gamemanager_Openworld.hpp"
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Man_controller_Script : public Component {
 public:
  static void Describe(Schema<Man_controller_Script>& s);
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

  ComponentRef<Gamemanager_Openworld> manager;
};

}  // namespace tarmac
