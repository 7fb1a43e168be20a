#pragma once
// The scene check's rule for cameras: a camera that draws to the screen shows what the player
// needs only if it follows something or was aimed on purpose. Any such camera may become the
// main one (the scene's start, an intro's end, a level's content shown), so each is checked.
#include <string>
#include <vector>

namespace tarmac {

class Scene;

// One error for each camera that renders to the screen and neither follows (a FollowCamera on
// it, a VehicleCamera on it or a parent, a component whose "target" is set, as an orbit camera's)
// nor is marked as a fixed shot ("fixedShot": true on its Camera).
std::vector<std::string> UnaimedCameras(const Scene& scene);

}  // namespace tarmac
