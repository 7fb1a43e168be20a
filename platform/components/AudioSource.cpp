/*
 * Keeps a playing flag and emits play, stop and pause events; enabling and disabling go through
 * the same Play and Stop that callers use.
 */
#include "platform/components/AudioSource.hpp"

namespace tarmac {

void AudioSource::Describe(Schema<AudioSource>& s) {
  s.String("clip", &AudioSource::clip_);
  s.Bool("loop", &AudioSource::loop_);
  s.Bool("playOnAwake", &AudioSource::playOnAwake_);
  s.String("cue", &AudioSource::cue);
  s.String("caption", &AudioSource::caption);
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  // A source already stopped or paused emits no stop event here.
  if (playing_) Stop();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Warn("sound " + gameObject().TraceName() + " cannot play: it is inactive");
    return;
  }
  playing_ = true;
  Emit("play", gameObject().TraceName(), clip_);
}

// Unlike Pause, emits its event even when nothing was playing.
void AudioSource::Stop() {
  playing_ = false;
  Emit("stop", gameObject().TraceName(), clip_);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  Emit("pause", gameObject().TraceName(), clip_);
}

}  // namespace tarmac
