/*
 * Turns touches into actions: a gate's volume switches on the gate's Animator, and a door's volume
 * hands play over to the car. The hand-over runs in one call without waits: the door is destroyed,
 * the cameras are swapped, the drag is set through the manager, and the car's first child and its
 * Player_OpenWorld component are switched on. Gates work without a manager; a door touched without
 * one only gives a warning and stays, so a later touch can try again.
 */
#include "openworld/Player_controler.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "platform/components/Animator.hpp"
#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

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
  if (Gamemanager_Openworld* manager = gamemanager.get())
    TakeTheWheel(*manager, other);
  else
    game().Warn("Player_controler.gamemanager is missing");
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
  SetActive(*this, stridercontroller, true, "stridercontroller");
  // The manager's reference may be empty, so the object is checked before its Camera is asked for;
  // both gaps end in the one warning, and the hand-over goes on.
  GameObject* drive = manager.drivecamera.get();
  if (auto* camera = drive ? drive->GetComponent<Camera>() : nullptr)
    camera->SetEnabled(true);
  else
    game().Warn("Player_controler: Gamemanager_Openworld.drivecamera carries no Camera");
  manager.SetCarDrag(Gamemanager_Openworld::kReleaseDrag);
  SetActive(*this, stridercontroller_trigger, false, "stridercontroller_trigger");
  SetActive(*this, stridercontroller, false, "stridercontroller");
  SetActive(*this, manager.startengine, true, "startengine");
  if (GameObject* car = manager.PlayerCar()) {
    // child(0) needs at least one child; a car without any still gets its component enabled below.
    if (car->childCount() > 0) car->child(0)->SetActive(true);
    // The on-foot start switched the car's triggers' exit button off until the player got in.
    if (Component* triggers = car->GetComponent("Player_OpenWorld")) triggers->SetEnabled(true);
  }
}

}  // namespace tarmac
