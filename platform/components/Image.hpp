#pragma once
// An image: a picture, and a fill amount for bars and dials.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Image : public Component {
 public:
  static void Describe(Schema<Image>& s) {
    s.String("sprite", &Image::sprite_);
    s.Float("fillAmount", &Image::fill_);
  }
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite);
  // 0 (empty) to 1 (full). Not traced: bars refill every frame.
  double fillAmount() const { return fill_; }
  void SetFillAmount(double fill) { fill_ = fill < 0 ? 0 : (fill > 1 ? 1 : fill); }

 private:
  std::string sprite_;
  double fill_ = 1.0;
};

}  // namespace tarmac
