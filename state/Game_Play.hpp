#pragma once
// The career retry button: shows its loading panel and reloads the career scene 6 s later, with
// the career level number unchanged. On the mode manager's object it shares the manager's
// pending-load guard, so retry, next and home start one load between them.
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"
#include "state/OutcomeGuards.hpp"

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
  // Used when no manager beside it owns a guard.
  PendingSceneChange ownGuard_;
};

}  // namespace tarmac
