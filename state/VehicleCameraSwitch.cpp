/*
 * Steps the player camera registered with the vehicles service, then sets the mirrors from the rig
 * passed in. The two are looked up separately, so a missing player camera warns but the mirrors
 * are still set from the rig's current mode.
 */
#include "state/VehicleCameraSwitch.hpp"

#include "platform/core/Game.hpp"
#include "platform/packages/VehicleCamera.hpp"

namespace tarmac {

void ChangeVehicleCamera(Component& manager, const ObjectRef& vehicleCamera,
                         const ObjectRef& mirrorLeft, const ObjectRef& mirrorRight) {
  Game& game = manager.game();
  GameObject* active = game.vehicles().playerCamera();
  // From mode 2 the step gives (2 % 3 + 1) % 3 = 0, third person again.
  if (auto* next = active ? active->GetComponent<VehicleCamera>() : nullptr)
    // Reduced before the step, so no mode a scene sets can overflow the addition.
    next->SetMode((next->mode() % kVehicleCameraModeCount + 1) % kVehicleCameraModeCount);
  else
    game.Warn(manager.TypeName() + ": no player camera registered to switch");
  // Read after the step, so the mirrors see the new mode when both lookups lead to the same
  // camera.
  GameObject* rig = vehicleCamera.get();
  auto* chase = rig ? rig->GetComponent<VehicleCamera>() : nullptr;
  if (!chase) {
    game.Warn(manager.TypeName() +
              ": VHXCamera carries no vehicle camera; mirrors left as they are");
    return;
  }
  if (chase->mode() == kFirstPersonCamera) {
    mirrorLeft.SetActive(true);
    mirrorRight.SetActive(true);
  } else if (chase->mode() == kThirdPersonCamera) {
    mirrorLeft.SetActive(false);
    mirrorRight.SetActive(false);
  }
}

}  // namespace tarmac
