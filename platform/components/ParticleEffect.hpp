#pragma once
// A particle effect (dust, fireworks) with a cap on its particle count.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class ParticleEffect : public Component {
 public:
  static void Describe(Schema<ParticleEffect>& s) {
    s.Int("maxParticles", &ParticleEffect::maxParticles_);
  }
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count) { maxParticles_ = count; }
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

 private:
  int maxParticles_ = 1000;
  bool playing_ = false;
};

}  // namespace tarmac
