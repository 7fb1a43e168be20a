#pragma once
// A camera: its far clip distance sets how far the player sees, its field of view how wide. A
// camera that renders to the screen follows something (a FollowCamera on it, a VehicleCamera on
// it or its rig, an orbit camera with a target) or is a fixed shot: one the scene puts and aims
// on purpose (an intro, an ending, a celebration), marked "fixedShot" so the scene check knows.
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Scene;

class Camera : public Component {
 public:
  static void Describe(Schema<Camera>& s) {
    s.Float("farClipPlane", &Camera::farClip_);
    s.String("targetTexture", &Camera::targetTexture_);
    s.Float("fieldOfView", &Camera::fieldOfView_);
    s.Bool("fixedShot", &Camera::fixedShot_);
  }
  // Metres, e.g. 300.
  double farClipPlane() const { return farClip_; }
  void SetFarClipPlane(double metres);
  // The view the camera renders into ("mirror", "minimap"); empty: the screen.
  const std::string& targetTexture() const { return targetTexture_; }
  bool rendersToScreen() const { return targetTexture_.empty(); }
  // The vertical angle of view in degrees, as the browser draws it.
  double fieldOfView() const { return fieldOfView_; }
  // Whether the scene aims this camera where it stands on purpose, following nothing.
  bool fixedShot() const { return fixedShot_; }
  // Rises each time a camera of the scene becomes active and enabled: the latest is the highest.
  std::uint64_t enabledOrder() const { return enabledOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  double farClip_ = 1000;
  std::string targetTexture_;
  double fieldOfView_ = 60;
  bool fixedShot_ = false;
  std::uint64_t enabledOrder_ = 0;
};

// "The main camera": the active and enabled camera that renders to the screen, the one enabled
// last when several are; nullptr when none is. The browser view and every component that faces
// the main camera use this one rule.
Camera* MainCamera(const Scene& scene);

}  // namespace tarmac
