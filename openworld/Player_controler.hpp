#pragma once
// The touch way into the car: as soon as its object touches a car's door volume, control passes to
// the car without a button (the door volume is gone for good). The same touch opens gates.
#include "openworld/Gamemanager_Openworld.hpp"
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Player_controler : public Component {
 public:
  static void Describe(Schema<Player_controler>& s);
  void OnTriggerEnter(GameObject& other) override;

  ComponentRef<Gamemanager_Openworld> gamemanager;
  // Briefly shown, then hidden, as control passes to the car.
  ObjectRef stridercontroller;
  // Hidden at the hand-over.
  ObjectRef stridercontroller_trigger;

 private:
  void OpenGate(GameObject& gate);
  void TakeTheWheel(Gamemanager_Openworld& manager, GameObject& door);
};

}  // namespace tarmac
