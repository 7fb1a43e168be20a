/*
 * Finds cameras that draw to the screen with nothing steering them. UnaimedCameras walks the scene
 * and passes over a camera that does not render to the screen, is marked as a fixed shot or
 * satisfies Follows, which looks at the camera's own components and up its parents.
 */
#include "app/tools/CameraCheck.hpp"

#include "platform/components/Camera.hpp"
#include "platform/packages/FollowCamera.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/VehicleCamera.hpp"

namespace tarmac {

namespace {

// A component that turns its object toward a target it names (an orbit camera).
bool AimsAtTarget(Component& component) {
  // Goes by the field's name and kind, so a new component class qualifies without being listed
  // here. A "target" left unset does not count.
  for (const FieldDesc& field : component.type().fields)
    if (field.kind == FieldKind::Object && field.name == "target" &&
        field.getObjects(component).front().get())
      return true;
  return false;
}

bool Follows(const GameObject& camera) {
  if (camera.GetComponent<FollowCamera>()) return true;
  // Climbs from the camera itself to the root, so a VehicleCamera on a grandparent is enough,
  // while a FollowCamera must sit on the camera.
  for (const GameObject* rig = &camera; rig; rig = rig->parent())
    if (rig->GetComponent<VehicleCamera>()) return true;
  for (const auto& component : camera.components())
    if (AimsAtTarget(*component)) return true;
  return false;
}

}  // namespace

std::vector<std::string> UnaimedCameras(const Scene& scene) {
  std::vector<std::string> errors;
  for (const GameObject* object : scene.Order()) {
    const Camera* camera = object->GetComponent<Camera>();
    if (!camera || !camera->rendersToScreen() || camera->fixedShot() || Follows(*object)) continue;
    errors.push_back("the camera " + object->Path() +
                     " draws to the screen but follows nothing; give it a FollowCamera, or mark "
                     "an intro or ending shot aimed on purpose with \"fixedShot\": true");
  }
  return errors;
}

}  // namespace tarmac
