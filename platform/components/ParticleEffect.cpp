/*
 * Sets the playing flag and traces every call, even one that changes nothing.
 */
#include "platform/components/ParticleEffect.hpp"

namespace tarmac {

void ParticleEffect::Play() {
  playing_ = true;
  Emit("particles", gameObject().TraceName(), "play");
}

void ParticleEffect::Stop() {
  playing_ = false;
  Emit("particles", gameObject().TraceName(), "stop");
}

}  // namespace tarmac
