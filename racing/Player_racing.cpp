#include "racing/Player_racing.hpp"

#include "platform/core/Game.hpp"
#include "racing/Gamemanager_racing.hpp"

namespace tarmac {

namespace {
constexpr const char* kFinishTag = "Complete";
constexpr const char* kFailTag = "fail";
// The player's loss: the loading panel, then the loss panel (no advert).
constexpr double kLossDelay = 2.0;
// The win display, then the celebration, before the race manager's completion.
constexpr double kWinDisplay = 3.0;
constexpr double kCelebration = 10.0;
}  // namespace

void Player_racing::Describe(Schema<Player_racing>& s) {
  s.Component<Gamemanager_racing>("gamemanager", &Player_racing::gamemanager, "Gamemanager_racing");
  s.Object("youwin", &Player_racing::youwin);
}

void Player_racing::OnTriggerEnter(GameObject& other) {
  Gamemanager_racing* manager = gamemanager.Resolve();
  if (!manager) return;
  // Two independent tests on the tag; a race already decided takes no second outcome.
  if (other.tag() == kFailTag && manager->BeginLoss("fail volume")) closevictory1();
  if (other.tag() == kFinishTag && manager->BeginWin()) closevictory(other.ref());
}

Task Player_racing::closevictory1() {
  youwin.SetActive(false);
  if (Gamemanager_racing* m = gamemanager.Resolve()) {
    m->UI.SetActive(false);
    m->addloadingpannel.SetActive(true);
  }
  co_await Wait(kLossDelay);
  if (Gamemanager_racing* m = gamemanager.Resolve()) {
    m->addloadingpannel.SetActive(false);
    m->failpanel.SetActive(true);
  }
  game().SetTimeScale(1);
}

Task Player_racing::closevictory(ObjectRef finish) {
  // Removing the finish volume means no other car can finish after this one.
  if (GameObject* volume = finish.get()) volume->scene().Destroy(*volume);
  if (Gamemanager_racing* m = gamemanager.Resolve()) {
    m->SetFrozen(m->Player, &gameObject(), true);
    m->bgm.SetActive(false);
    m->FreezeRacingCars();
    m->UI.SetActive(false);
  }
  youwin.SetActive(true);
  co_await Wait(kWinDisplay);
  youwin.SetActive(false);
  if (Gamemanager_racing* m = gamemanager.Resolve()) {
    m->SetCelebrationActive(true);
    m->SetDriveCameraEnabled(false);
  }
  co_await Wait(kCelebration);
  if (Gamemanager_racing* m = gamemanager.Resolve()) {
    m->bgm.SetActive(true);
    m->SetCelebrationActive(false);
    m->SetDriveCameraEnabled(true);
    m->complete();
  }
}

}  // namespace tarmac
