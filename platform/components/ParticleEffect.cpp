/*
 * Keeps a playing flag and traces every call, so a repeated Play or Stop is traced again.
 */
#include "platform/components/ParticleEffect.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void ParticleEffect::Play() {
  playing_ = true;
  game().Emit("particles", gameObject().TraceName(), "play");
}

void ParticleEffect::Stop() {
  playing_ = false;
  game().Emit("particles", gameObject().TraceName(), "stop");
}

}  // namespace tarmac
