#pragma once
// The career retry button: shows its loading panel and reloads the career scene 6 s later, with
// the career level number unchanged.
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Game_Play : public Component {
 public:
  static void Describe(Schema<Game_Play>& s);
  // Button action.
  void SceneChange();
  ObjectRef Loadingpanel;

  static constexpr double kReloadDelay = 6.0;

 private:
  Task ReloadCareer();
};

}  // namespace tarmac
