#pragma once
// A sound source. One that plays on awake starts when its object is shown and stops when hidden,
// so a scene's music object plays exactly while it is active.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class AudioSource : public Component {
 public:
  static void Describe(Schema<AudioSource>& s);
  void OnEnable() override;
  void OnDisable() override;
  void Play();
  void Stop();
  void Pause();
  bool isPlaying() const { return playing_; }
  const std::string& clip() const { return clip_; }
  void SetClip(std::string clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // For front ends that play or caption the sound; the game never reads them. cue: the kind of
  // sound ("music", "tick", "warning", "win" or "cue"), so a client picks its sound by what the
  // scene says, not by the object's name. caption: what a player who cannot hear it reads
  // (empty: the clip's name).
  std::string cue = "cue";
  std::string caption;

 private:
  std::string clip_;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
};

}  // namespace tarmac
