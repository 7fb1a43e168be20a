/*
 * Reacts to two kinds of trigger volume: a gate gets its Animator switched on, and a car door
 * starts the hand-over to the car. OnTriggerEnter sorts by tag and TakeTheWheel then does the
 * whole hand-over in one call. A door touched while no manager resolves is left in place, so a
 * later touch can still work.
 */
#include "openworld/Player_controler.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "openworld/Player_OpenWorld.hpp"
#include "platform/components/Animator.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

void Player_controler::Describe(Schema<Player_controler>& s) {
  s.Component<Gamemanager_Openworld>("gamemanager", &Player_controler::gamemanager,
                                     "Gamemanager_Openworld");
  s.Object("stridercontroller", &Player_controler::stridercontroller);
  s.Object("stridercontroller_trigger", &Player_controler::stridercontroller_trigger);
}

void Player_controler::OnTriggerEnter(GameObject& other) {
  if (other.tag() == tags::kGate) {
    OpenGate(other);
    return;
  }
  if (other.tag() != tags::kDoor) return;
  if (Gamemanager_Openworld* manager = gamemanager.Resolve()) TakeTheWheel(*manager, other);
}

void Player_controler::OpenGate(GameObject& gate) {
  if (auto* animation = gate.GetComponent<Animator>())
    animation->SetEnabled(true);
  else
    game().Warn("Player_controler: gate " + gate.TraceName() + " has no Animator");
}

void Player_controler::TakeTheWheel(Gamemanager_Openworld& manager, GameObject& door) {
  game().scene()->Destroy(door);
  // A lookup by name finds only active objects; a hidden camera is simply not found.
  if (GameObject* strider = game().scene()->Find("StriderCamera")) strider->SetActive(false);
  // Active only while the camera and drag calls below run; it is hidden again before this method
  // returns.
  stridercontroller.SetActive(true);
  manager.EnableDriveCamera(*this);
  manager.SetCarDrag(Gamemanager_Openworld::kReleaseDrag);
  stridercontroller_trigger.SetActive(false);
  stridercontroller.SetActive(false);
  manager.startengine.SetActive(true);
  // The steps above need no car; only the child object and the trigger component do, and a car
  // without children skips the first.
  if (GameObject* car = manager.PlayerCar()) {
    if (car->childCount() > 0) car->child(0)->SetActive(true);
    // The on-foot start switched the car's triggers' exit button off until the player got in.
    if (auto* triggers = car->GetComponent<Player_OpenWorld>()) triggers->SetEnabled(true);
  }
}

}  // namespace tarmac
