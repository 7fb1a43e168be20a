#include "frontend/Splash_1.hpp"

#include "platform/core/Game.hpp"
#include "state/SceneNames.hpp"

namespace tarmac {

void Splash_1::Describe(Schema<Splash_1>& s) {
  s.Object("Loading", &Splash_1::Loading);
  s.Object("Privacy_Panel", &Splash_1::Privacy_Panel);
  s.Action("Accept", &Splash_1::Accept);
  s.Action("Ad", &Splash_1::Ad);
}

void Splash_1::Start() {
  ShowPrivacy();
  // A scene left paused would otherwise hold the 3 s wait forever.
  game().SetTimeScale(1);
}

Task Splash_1::ShowPrivacy() {
  Loading.SetActive(true);
  co_await Wait(kLoadingSeconds);
  Loading.SetActive(false);
  Privacy_Panel.SetActive(true);
}

void Splash_1::Accept() {
  game().LoadScene(scenes::kProfile);
}

void Splash_1::Ad(std::string link) {
  // The device service opens http and https addresses only, and never through a shell.
  game().device().OpenURL(link);
}

}  // namespace tarmac
