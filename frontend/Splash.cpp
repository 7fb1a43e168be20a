/*
 * Starts the timed wait for the next scene first, then puts up both banners while that wait is
 * still running.
 */
#include "frontend/Splash.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneNames.hpp"

namespace tarmac {

void Splash::Describe(Schema<Splash>& s) {
  s.Object("BlackPanel", &Splash::BlackPanel);
}

void Splash::Start() {
  Scenn();
  game().ads().ShowTopLeftBanner();
  game().ads().ShowTopRightBanner();
}

Task Splash::Scenn() {
  co_await Wait(kSplashSeconds);
  game().LoadScene(scenes::kSplash1);
}

}  // namespace tarmac
