/*
 * Projects the offset from the main camera to a body's world position onto the camera's own axes,
 * then tests depth, distance and screen place in that order. The body counts as a single point, so
 * its size and anything standing in between play no part. The failing branches share one buffer
 * for the closing message.
 */
#include "app/runner/VisibleCheck.hpp"

#include <cmath>
#include <cstdio>

#include "platform/components/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

namespace tarmac {

std::optional<std::string> CheckVisible(const Scene& scene, const GameObject& body) {
  const std::string expected = body.TraceName() + " in the middle of the main camera's view";
  const Camera* camera = MainCamera(scene);
  if (!camera) return "expected " + expected + ", found no main camera";
  const GameObject& eye = camera->gameObject();
  const Mat3 turn = RotationOf(eye.WorldRotation());
  const Vec3 offset = body.WorldPosition() - eye.WorldPosition();
  const double depth = Dot(offset, turn * Vec3{0, 0, 1});
  const double across = Dot(offset, turn * Vec3{1, 0, 0});
  const double up = Dot(offset, turn * Vec3{0, 1, 0});
  // snprintf cuts longer text to fit, so a very long object name shortens the message.
  char found[160];
  if (depth <= 0) {
    std::snprintf(found, sizeof found, "it behind %s (%.1f m)", eye.TraceName().c_str(), -depth);
  } else if (offset.Length() > kVisibleRange) {
    std::snprintf(found, sizeof found, "it %.1f m from %s", offset.Length(),
                  eye.TraceName().c_str());
  } else {
    // Where it lands on the screen, -1 to 1 from the centre to the edges.
    const double halfHeight = std::tan(Radians(camera->fieldOfView() / 2));
    // With a 90 degree field of view halfHeight is 1, so 3 m up at depth 10 gives y = 0.3.
    const double x = across / depth / (halfHeight * kVisibleAspect);
    const double y = up / depth / halfHeight;
    if (std::abs(x) <= kVisibleShare && std::abs(y) <= kVisibleShare) return std::nullopt;
    std::snprintf(found, sizeof found, "it at %.0f %% across, %.0f %% up from the centre of %s",
                  x * 100, y * 100, eye.TraceName().c_str());
  }
  return "expected " + expected + ", found " + found;
}

}  // namespace tarmac
