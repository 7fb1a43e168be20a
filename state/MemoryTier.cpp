/*
 * Turns the device's reported memory into a tier and pushes that tier's settings into the scene
 * objects, the render service and, for some modes, the adverts and device services. MemoryTierOf
 * picks the tier, ApplyMemoryTier switches on it, and SetFarClip reaches the camera below the rig.
 * Nothing is remembered between calls, so a caller that needs the tier later keeps the returned
 * value.
 */
#include "state/MemoryTier.hpp"

#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

namespace {

// A removed rig, a missing child at either level and an absent Camera all leave camera null, so
// they share the one warning.
void SetFarClip(const ObjectRef& vehicleCamera, double metres) {
  Camera* camera = nullptr;
  if (GameObject* rig = vehicleCamera.get(); rig && rig->childCount() > 0)
    if (GameObject* mount = rig->child(0); mount->childCount() > 0)
      camera = mount->child(0)->GetComponent<Camera>();
  if (camera)
    camera->SetFarClipPlane(metres);
  else
    vehicleCamera.binding().Warn(" has no rendering camera at child 0/0");
}

}  // namespace

MemoryTier MemoryTierOf(int memoryMB) {
  if (memoryMB > 5000) return MemoryTier::High;
  if (memoryMB > 2050 && memoryMB <= 4999) return MemoryTier::Middle;
  if (memoryMB < 2050) return MemoryTier::Low;
  return MemoryTier::None;
}

MemoryTier ApplyMemoryTier(Component& manager, const ObjectRef& vehicleCamera,
                           const ObjectRef& sunLight, const LowTierExtras& low) {
  Game& game = manager.game();
  const MemoryTier tier = MemoryTierOf(game.device().MemoryMB());
  switch (tier) {
    case MemoryTier::High:
      SetFarClip(vehicleCamera, kHighTierFarClip);
      sunLight.SetActive(true);
      break;
    case MemoryTier::Middle:
      SetFarClip(vehicleCamera, kMiddleTierFarClip);
      sunLight.SetActive(false);
      game.render().SetAmbientColor(kTierAmbient);
      break;
    case MemoryTier::Low:
      sunLight.SetActive(false);
      SetFarClip(vehicleCamera, kLowTierFarClip);
      // The extras default to false, so a mode passing a plain LowTierExtras gets only the sun
      // light, far clip and ambient changes.
      if (low.hidesVehicleCamera) vehicleCamera.SetActive(false);
      game.render().SetAmbientColor(kTierAmbient);
      if (low.showsTopBanners) {
        game.ads().ShowTopLeftBanner();
        game.ads().ShowTopRightBanner();
      }
      if (low.cutsShadowsAndFrameRate) {
        game.render().SetShadowDistance(kLowTierShadowDistance);
        game.device().SetTargetFrameRate(kLowTierFrameRate);
      }
      break;
    case MemoryTier::None:
      break;
  }
  return tier;
}

}  // namespace tarmac
