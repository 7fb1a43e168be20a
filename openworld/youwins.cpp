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
  if (other.tag() != tags::kPlayer || !Answers(other)) return;
  YouWinPanel.SetActive(true);
  if (AudioSource* audio = winAudio.Resolve()) audio->Play();
  GameObject* car = player.get();
  if (auto* body = car ? car->GetComponent<Rigidbody>() : nullptr)
    body->SetDrag(kSlowDrag);
  else
    player.binding().Warn(" has no Rigidbody");
}

// A finish may carry one youwins per car of the garage, each naming its car: the one that names
// the car that drove in answers it, so that one entry shows the panel, plays the sound once and
// slows that car alone. When none names it, the first youwins answers, as a finish for one car
// always did.
bool youwins::Answers(const GameObject& car) const {
  const youwins* first = nullptr;
  for (const auto& component : gameObject().components()) {
    const auto* finish = dynamic_cast<const youwins*>(component.get());
    if (!finish) continue;
    if (finish->player.get() == &car) return finish == this;
    if (!first) first = finish;
  }
  return first == this;
}

}  // namespace tarmac
