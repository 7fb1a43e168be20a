#pragma once
// The first screen of every launch: the two top banners, then the privacy screen 4 s later.
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Splash : public Component {
 public:
  static void Describe(Schema<Splash>& s);
  void Start() override;

  // The splash picture; nothing switches it.
  ObjectRef BlackPanel;

  static constexpr double kSplashSeconds = 4.0;

 private:
  // Waits 4 s of scaled time and loads "Splash_1"; the banners stay up.
  Task Scenn();
};

}  // namespace tarmac
