/*
 * Sits on the car and turns the tags of volumes it touches into calls on the manager or into its
 * own timed sequences. Mission offers set the level number that the manager's starters later
 * check. Failure and completion each use up their volume, then pause partway and look the manager
 * up again before going on.
 */
#include "openworld/Player_OpenWorld.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "platform/components/Camera.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/SceneLists.hpp"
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
  // Set every frame, so the button follows the speed: 10 km/h shows it, 10.1 hides it.
  SetActive(*this, manager->CloseDoorButton, controller->speedKmh() <= kExitSpeed,
            "CloseDoorButton");
}

void Player_OpenWorld::OnTriggerEnter(GameObject& other) {
  Gamemanager_Openworld* manager = gamemanager.get();
  if (!manager) {
    game().Warn("Player_OpenWorld.gamemanager is missing");
    return;
  }
  // Every test acts on its own: a volume may carry only one tag, but the order is the rule's.
  const std::string& tag = other.tag();
  if (tag == tags::kFail) FailSequence(other);
  if (tag == tags::kCheckPoint) other.SetActive(false);
  // One index ties the tag, the panel and the level number together: "MaintainSpeedL" is 2, so it
  // opens level_pnle[2] and sets level 2. Reordering one list means reordering the others.
  for (int i = 0; i < 6; ++i)
    if (tag == tags::kMissionOffers[i]) OfferMission(*manager, i);
  if (tag == tags::kCongratulation) manager->Congratulation();
  if (tag == tags::kComplete) CompletionSequence(other);
}

void Player_OpenWorld::OnTriggerExit(GameObject& /*other*/) {
  // Leaving any volume closes every offer, also one the car still stands in.
  game().SetTimeScale(1);
  if (Gamemanager_Openworld* manager = gamemanager.get())
    SetAllActive(*manager, manager->level_pnle, false, "level_pnle");
}

// Time slows to 0.6 while the offer is open, until the car leaves a volume. The level is set even
// if the panel is missing.
void Player_OpenWorld::OfferMission(Gamemanager_Openworld& manager, int index) {
  game().SetTimeScale(Gamemanager_Openworld::kOfferTimeScale);
  if (GameObject* offer = Element(manager, manager.level_pnle, index, "level_pnle"))
    offer->SetActive(true);
  OpenWorldLevel(game()) = index;
}

// The volume is destroyed before the failure is claimed, so it is used up even when another
// failure got there first.
Task Player_OpenWorld::FailSequence(GameObject& volume) {
  // Used once: the volume goes as it fires.
  game().scene()->Destroy(volume);
  Gamemanager_Openworld& manager = *gamemanager.get();
  // One failure per level, whichever reports it first.
  if (!manager.BeginFailure()) co_return;
  SetDrag(Gamemanager_Openworld::kFailDrag);
  SetActive(manager, manager.minimapsystem, false, "minimapsystem");
  SetActive(*this, youwin, false, "youwin");
  SetActive(manager, manager.UI, false, "UI");
  co_await AdvertBreak(*this, manager.addloadingpannel, Banner::KeepUp);
  // The manager may have gone during the advert break, so the earlier reference is not used again.
  Gamemanager_Openworld* m = gamemanager.get();
  if (!m) co_return;
  SetActive(*m, m->addloadingpannel, false, "addloadingpannel");
  SetActive(*m, m->failpanel, true, "failpanel");
  // An offer may have left time at 0.6; the fail panel runs at normal speed.
  game().SetTimeScale(1);
}

Task Player_OpenWorld::CompletionSequence(GameObject& volume) {
  game().scene()->Destroy(volume);
  // The car stops where it is and stays so through the completion panel.
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetKinematic(true);
  Gamemanager_Openworld* manager = gamemanager.get();
  SetActive(*manager, manager->UI, false, "UI");
  SetActive(*this, youwin, true, "youwin");
  co_await Wait(kCompletionBanner);
  SetActive(*this, youwin, false, "youwin");
  // Looked up afresh after the wait; without a manager the completion ends here, with the banner
  // already hidden.
  manager = gamemanager.get();
  if (!manager) co_return;
  SetActive(*manager, manager->bgm, true, "bgm");
  GameObject* drive = manager->drivecamera.get();
  if (auto* camera = drive ? drive->GetComponent<Camera>() : nullptr)
    camera->SetEnabled(true);
  else
    game().Warn("Player_OpenWorld: Gamemanager_Openworld.drivecamera carries no Camera");
  manager->complete();
}

// A car without a Rigidbody is skipped without a warning.
void Player_OpenWorld::SetDrag(double drag) {
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetDrag(drag);
}

}  // namespace tarmac
