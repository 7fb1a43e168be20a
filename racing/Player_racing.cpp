#include "racing/Player_racing.hpp"

#include "platform/core/Game.hpp"
#include "racing/Gamemanager_racing.hpp"
#include "state/SceneLists.hpp"
#include "state/Selections.hpp"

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
  Gamemanager_racing* manager = gamemanager.get();
  if (!manager) {
    game().Warn("Player_racing.gamemanager is missing");
    return;
  }
  // Two independent tests on the tag; a race already decided takes no second outcome.
  if (other.tag() == kFailTag && manager->BeginLoss("fail volume")) closevictory1();
  if (other.tag() == kFinishTag && manager->BeginWin()) closevictory(other.ref());
}

Task Player_racing::closevictory1() {
  Gamemanager_racing& manager = *gamemanager.get();
  SetActive(*this, youwin, false, "youwin");
  SetActive(manager, manager.UI, false, "UI");
  SetActive(manager, manager.addloadingpannel, true, "addloadingpannel");
  co_await Wait(kLossDelay);
  // The manager may be gone with its object; the panels are reached through it.
  if (Gamemanager_racing* m = gamemanager.get()) {
    SetActive(*m, m->addloadingpannel, false, "addloadingpannel");
    SetActive(*m, m->failpanel, true, "failpanel");
  }
  game().SetTimeScale(1);
}

Task Player_racing::closevictory(ObjectRef finish) {
  // Removing the finish volume means no other car can finish after this one.
  if (GameObject* volume = finish.get()) volume->scene().Destroy(*volume);
  Gamemanager_racing* manager = gamemanager.get();
  manager->SetFrozen(&gameObject(), true, "Player");
  SetActive(*manager, manager->bgm, false, "bgm");
  manager->FreezeRacingCars();
  SetActive(*manager, manager->UI, false, "UI");
  SetActive(*this, youwin, true, "youwin");
  co_await Wait(kWinDisplay);
  manager = gamemanager.get();
  if (!manager) co_return;
  std::int32_t level = RacingLevel(game());
  SetActive(*this, youwin, false, "youwin");
  if (GameObject* dancer = Element(*manager, manager->danceingirl, level, "danceingirl"))
    dancer->SetActive(true);
  manager->SetDriveCameraEnabled(false);
  co_await Wait(kCelebration);
  manager = gamemanager.get();
  if (!manager) co_return;
  SetActive(*manager, manager->bgm, true, "bgm");
  if (GameObject* dancer = Element(*manager, manager->danceingirl, level, "danceingirl"))
    dancer->SetActive(false);
  manager->SetDriveCameraEnabled(true);
  manager->complete();
}

}  // namespace tarmac
