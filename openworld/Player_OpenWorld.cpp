#include "openworld/Player_OpenWorld.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {
constexpr double kCompletionBanner = 3.0;
}  // namespace

void Player_OpenWorld::Describe(Schema<Player_OpenWorld>& s) {
  s.Component<Gamemanager_Openworld>("gamemanager", &Player_OpenWorld::gamemanager,
                                     "Gamemanager_Openworld");
  s.Object("youwin", &Player_OpenWorld::youwin);
}

void Player_OpenWorld::Update() {
  Gamemanager_Openworld* manager = gamemanager.get();
  auto* controller = gameObject().GetComponent<VehicleController>();
  if (!manager || !controller) return;
  manager->CloseDoorButton.SetActive(controller->speedKmh() <= kExitSpeed);
}

void Player_OpenWorld::OnTriggerEnter(GameObject& other) {
  Gamemanager_Openworld* manager = gamemanager.Resolve();
  if (!manager) return;
  // Every test acts on its own: a volume may carry only one tag, but the order is the rule's.
  const std::string& tag = other.tag();
  if (tag == tags::kFail) FailSequence(other);
  if (tag == tags::kCheckPoint) other.SetActive(false);
  for (int i = 0; i < 6; ++i)
    if (tag == tags::kMissionOffers[i]) OfferMission(*manager, i);
  if (tag == tags::kCongratulation) manager->Congratulation();
  if (tag == tags::kComplete) CompletionSequence(other);
}

void Player_OpenWorld::OnTriggerExit(GameObject& /*other*/) {
  // Leaving any volume closes every offer, also one the car still stands in.
  game().SetTimeScale(1);
  if (Gamemanager_Openworld* manager = gamemanager.get()) manager->level_pnle.SetAllActive(false);
}

void Player_OpenWorld::OfferMission(Gamemanager_Openworld& manager, int index) {
  game().SetTimeScale(Gamemanager_Openworld::kOfferTimeScale);
  manager.level_pnle.SetActive(index, true);
  OpenWorldLevel(game()) = index;
}

Task Player_OpenWorld::FailSequence(GameObject& volume) {
  // Used once: the volume goes as it fires.
  game().scene()->Destroy(volume);
  Gamemanager_Openworld& manager = *gamemanager.get();
  // One failure per level, whichever reports it first.
  if (!manager.BeginFailure()) co_return;
  SetDrag(Gamemanager_Openworld::kFailDrag);
  manager.minimapsystem.SetActive(false);
  youwin.SetActive(false);
  manager.UI.SetActive(false);
  co_await AdvertBreak(*this, manager.addloadingpannel, Banner::KeepUp);
  Gamemanager_Openworld* m = gamemanager.get();
  if (!m) co_return;
  m->addloadingpannel.SetActive(false);
  m->failpanel.SetActive(true);
  game().SetTimeScale(1);
}

Task Player_OpenWorld::CompletionSequence(GameObject& volume) {
  game().scene()->Destroy(volume);
  // The car stops where it is and stays so through the completion panel.
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetKinematic(true);
  Gamemanager_Openworld* manager = gamemanager.get();
  manager->UI.SetActive(false);
  youwin.SetActive(true);
  co_await Wait(kCompletionBanner);
  youwin.SetActive(false);
  manager = gamemanager.get();
  if (!manager) co_return;
  manager->bgm.SetActive(true);
  manager->EnableDriveCamera(*this);
  manager->complete();
}

// A car without a Rigidbody is skipped without a warning.
void Player_OpenWorld::SetDrag(double drag) {
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetDrag(drag);
}

}  // namespace tarmac
