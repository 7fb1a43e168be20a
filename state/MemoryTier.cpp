/*
 * Sorts the device into a tier by its reported memory and switches the scene's view distance,
 * light and colour to match. ApplyMemoryTier does the classification and the switching in one
 * call, and the two helpers above it reach the scene objects. The caller's extras take effect in
 * the low tier alone.
 */
#include "state/MemoryTier.hpp"

#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

namespace {

// Checks the child count before each step down the rig. A missing rig, a level without children or
// an absent Camera all leave the pointer null, so they end in the same warning and change no clip
// distance.
void SetFarClip(Component& manager, const MemoryTierObjects& objects, double metres) {
  Camera* camera = nullptr;
  if (GameObject* rig = objects.vehicleCamera.get(); rig && rig->childCount() > 0)
    if (GameObject* mount = rig->child(0); mount->childCount() > 0)
      camera = mount->child(0)->GetComponent<Camera>();
  if (camera)
    camera->SetFarClipPlane(metres);
  else
    manager.game().Warn(manager.TypeName() + "." + objects.vehicleCameraField +
                        " has no rendering camera at child 0/0");
}

void SetSunLight(Component& manager, const MemoryTierObjects& objects, bool on) {
  SetActive(manager, objects.sunLight, on, objects.sunLightField);
}

}  // namespace

// At 5000 the first two tests fail (not above 5000, not at most 4999) and so does the third,
// giving None; 2051 is Middle and 2049 is Low.
MemoryTier MemoryTierOf(int memoryMB) {
  if (memoryMB > 5000) return MemoryTier::High;
  if (memoryMB > 2050 && memoryMB <= 4999) return MemoryTier::Middle;
  if (memoryMB < 2050) return MemoryTier::Low;
  return MemoryTier::None;
}

MemoryTier ApplyMemoryTier(Component& manager, const MemoryTierObjects& objects,
                           const LowTierExtras& low) {
  Game& game = manager.game();
  const MemoryTier tier = MemoryTierOf(game.device().MemoryMB());
  switch (tier) {
    case MemoryTier::High:
      SetFarClip(manager, objects, kHighTierFarClip);
      SetSunLight(manager, objects, true);
      break;
    case MemoryTier::Middle:
      SetFarClip(manager, objects, kMiddleTierFarClip);
      SetSunLight(manager, objects, false);
      game.render().SetAmbientColor(kTierAmbient);
      break;
    case MemoryTier::Low:
      SetSunLight(manager, objects, false);
      SetFarClip(manager, objects, kLowTierFarClip);
      // The flags are tested independently, so a mode can combine them; with all left false, the
      // low tier changes just the light, far clip and ambient colour.
      if (low.hidesVehicleCamera)
        SetActive(manager, objects.vehicleCamera, false, objects.vehicleCameraField);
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
