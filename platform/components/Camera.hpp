#pragma once
// A camera: its far clip distance sets how far the player sees.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Camera : public Component {
 public:
  static void Describe(Schema<Camera>& s) { s.Float("farClipPlane", &Camera::farClip_); }
  // Metres, e.g. 300.
  double farClipPlane() const { return farClip_; }
  void SetFarClipPlane(double metres);

 private:
  double farClip_ = 1000;
};

}  // namespace tarmac
