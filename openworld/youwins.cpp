#include "openworld/youwins.hpp"

#include "openworld/OpenWorldTags.hpp"
#include "platform/core/Game.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

void youwins::Describe(Schema<youwins>& s) {
  s.Object("YouWinPanel", &youwins::YouWinPanel);
  s.Object("player", &youwins::player);
  s.Component<AudioSource>("winAudio", &youwins::winAudio, "AudioSource");
}

void youwins::OnTriggerEnter(GameObject& other) {
  if (other.tag() != tags::kPlayer) return;
  YouWinPanel.SetActive(true);
  if (AudioSource* audio = winAudio.Resolve()) audio->Play();
  GameObject* car = player.get();
  if (auto* body = car ? car->GetComponent<Rigidbody>() : nullptr)
    body->SetDrag(kSlowDrag);
  else
    player.binding().Warn(" has no Rigidbody");
}

}  // namespace tarmac
