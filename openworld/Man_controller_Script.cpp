/*
 * Passes its object's trigger contacts on to the open-world manager and keeps no state of its own.
 * The manager is resolved anew at each contact, and without one the contact is ignored.
 */
#include "openworld/Man_controller_Script.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

void Man_controller_Script::Describe(Schema<Man_controller_Script>& s) {
  s.Component<Gamemanager_Openworld>("manager", &Man_controller_Script::manager,
                                     "Gamemanager_Openworld");
}

void Man_controller_Script::OnTriggerEnter(GameObject& other) {
  Gamemanager_Openworld* owner = manager.Resolve();
  if (!owner) return;
  if (other.tag() == tags::kDoor) {
    // The button call needs the door's volume, so a door without a BoxVolume offers nothing.
    if (auto* door = other.GetComponent<BoxVolume>()) owner->ShowEnterCarButton(*door);
  }
  if (other.tag() == tags::kFail) owner->Fail();
}

void Man_controller_Script::OnTriggerExit(GameObject& other) {
  if (other.tag() != tags::kDoor) return;
  if (Gamemanager_Openworld* owner = manager.Resolve()) owner->HideEnterCarButton();
}

}  // namespace tarmac
