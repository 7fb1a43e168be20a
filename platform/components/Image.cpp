/*
 * Changes an image's sprite and traces it, unless it is already set.
 */
#include "platform/components/Image.hpp"

namespace tarmac {

void Image::SetSprite(std::string sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  Emit("image", gameObject().TraceName(), sprite_);
}

}  // namespace tarmac
