/*
 * Swaps an image's picture, staying silent when the same sprite is set again.
 */
#include "platform/components/Image.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void Image::SetSprite(std::string sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  // Reads sprite_ because the parameter has been moved from.
  game().Emit("image", gameObject().TraceName(), sprite_);
}

}  // namespace tarmac
