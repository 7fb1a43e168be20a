#pragma once
// A finish volume of its own: the player's car driving into it shows a win panel, plays the win
// sound and slows the car, without ending the level.
#include "platform/components/AudioSource.hpp"
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class youwins : public Component {
 public:
  static void Describe(Schema<youwins>& s);
  // A body entering this object's own volume.
  void OnTriggerEnter(GameObject& other) override;

  ObjectRef YouWinPanel;
  // The car it slows.
  ObjectRef player;
  ComponentRef<AudioSource> winAudio;

  static constexpr double kSlowDrag = 1;

 private:
  // Whether this youwins, of those on its object, answers the car's entry.
  bool Answers(const GameObject& car) const;
};

}  // namespace tarmac
