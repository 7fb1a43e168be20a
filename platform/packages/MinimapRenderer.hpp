#pragma once
// The minimap package's renderer, pointed at one minimap camera at a time.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class MinimapRenderer : public Component {
 public:
  static void Describe(Schema<MinimapRenderer>& s) {
    s.Object("camera", &MinimapRenderer::camera_, Need::Optional);
  }
  GameObject* camera() const { return camera_.get(); }
  void SetCamera(GameObject& camera);

 private:
  ObjectRef camera_;
};

}  // namespace tarmac
