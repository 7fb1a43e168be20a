/*
 * Reacts to an object tagged as the player by showing a panel, playing a sound and setting a car's
 * drag; nothing is remembered, so each new entry does it all again.
 */
#include "openworld/youwins.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {

void youwins::Describe(Schema<youwins>& s) {
  s.Object("YouWinPanel", &youwins::YouWinPanel);
  s.Object("player", &youwins::player);
  s.Component<AudioSource>("winAudio", &youwins::winAudio, "AudioSource");
}

void youwins::OnTriggerEnter(GameObject& other) {
  if (other.tag() != tags::kPlayer) return;
  SetActive(*this, YouWinPanel, true, "YouWinPanel");
  if (AudioSource* audio = winAudio.get())
    audio->Play();
  else
    game().Warn("youwins.winAudio is missing");
  // The body comes from the player reference, not from the object that entered.
  GameObject* car = player.get();
  if (auto* body = car ? car->GetComponent<Rigidbody>() : nullptr)
    body->SetDrag(kSlowDrag);
  else
    game().Warn("youwins.player has no Rigidbody");
}

}  // namespace tarmac
