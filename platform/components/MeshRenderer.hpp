#pragma once
// A drawn mesh; its material's texture offset scrolls a texture (road markings, water).
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class MeshRenderer : public Component {
 public:
  static void Describe(Schema<MeshRenderer>&) {}
  // Texture offset of the main material, in texture widths.
  Vec2 textureOffset;
};

}  // namespace tarmac
