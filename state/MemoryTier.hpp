#pragma once
// The memory tier every mode manager reads when its scene starts, and what each tier switches.
// The tiers leave gaps on purpose: a device reporting exactly 2050 or 5000 MB falls in none and
// keeps the scene's own view distance, sun light and ambient colour.
#include "platform/core/Math.hpp"
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

class Component;

enum class MemoryTier {
  None,    // exactly 2050 or 5000 MB: nothing is switched
  High,    // more than 5000 MB
  Middle,  // more than 2050 and at most 4999 MB
  Low,     // less than 2050 MB
};

// The tier of a device with memoryMB megabytes of system memory.
MemoryTier MemoryTierOf(int memoryMB);

// Far clip distance of the vehicle camera's rendering camera, in metres, by tier.
inline constexpr double kHighTierFarClip = 300;
inline constexpr double kMiddleTierFarClip = 150;
inline constexpr double kLowTierFarClip = 110;
// The ambient colour of the middle and low tiers: white, alpha 1/255.
inline constexpr Color kTierAmbient{1, 1, 1, 1.0 / 255.0};
// The open world's low tier also shortens shadows (metres) and lowers the frame rate.
inline constexpr double kLowTierShadowDistance = 50;
inline constexpr int kLowTierFrameRate = 30;

// What a mode's low tier does besides the view distance, sun light and ambient colour.
struct LowTierExtras {
  bool hidesVehicleCamera = false;       // career, parking: an intro or celebration shows it again
  bool showsTopBanners = false;          // career, racing: the top-left and top-right banners
  bool cutsShadowsAndFrameRate = false;  // open world: kLowTierShadowDistance, kLowTierFrameRate
};

// Reads the device's memory and applies its tier, in the order every mode gives: sun light, far
// clip, the vehicle camera, ambient colour, top banners, shadows and frame rate. vehicleCamera's
// child 0's child 0 carries the rendering camera; sunLight is shown in the high tier and hidden in
// the others. A missing object or camera is skipped with a warning in the name of the field the
// reference fills ("GameManager.VHXCamera has no rendering camera at child 0/0"). Returns the
// tier applied.
MemoryTier ApplyMemoryTier(Component& manager, const ObjectRef& vehicleCamera,
                           const ObjectRef& sunLight, const LowTierExtras& low);

}  // namespace tarmac
