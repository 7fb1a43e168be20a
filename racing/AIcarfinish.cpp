#include "racing/AIcarfinish.hpp"

#include "platform/core/Game.hpp"
#include "racing/Gamemanager_racing.hpp"
#include "state/Selections.hpp"

namespace tarmac {

void AIcarfinish::Describe(Schema<AIcarfinish>& s) {
  s.Component<Gamemanager_racing>("gamemanager", &AIcarfinish::gamemanager, "Gamemanager_racing");
}

void AIcarfinish::OnTriggerEnter(GameObject& other) {
  if (other.tag() != "Complete") return;
  Gamemanager_racing* manager = gamemanager.Resolve();
  if (!manager) return;
  manager->UI.SetActive(false);
  manager->SetFrozen(manager->AIcars, &gameObject(), true);
  // The car of the level's own index stops as well; the others drive on.
  manager->SetFrozen(manager->AIcars, manager->AIcars.Element(RacingLevel(game())), true);
  // Only the first finish of a computer car loses the race; Fail starts nothing later on.
  manager->Fail();
}

}  // namespace tarmac
