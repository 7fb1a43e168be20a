#pragma once
// Writes one browser session as a scenario file that `tarmac run` replays headlessly to the same
// trace: the starting state (device, analytics, every stored key), `launch`, then each input the
// player gave, with the frames that ran between them.
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/core/Math.hpp"

namespace tarmac {

class Game;
class GameObject;
class PreferenceStore;

// A path `tarmac run` resolves to this very object: names, and `#i` where a sibling before it
// has the same name.
std::string ScenarioPath(const GameObject& object);
// A text in scenario quotes.
std::string ScenarioText(const std::string& text);

class ServeRecorder {
 public:
  explicit ServeRecorder(std::ostream& out) : out_(out) {}
  // The lines up to `launch` (or `load SCENE` for a session started at another scene).
  void Begin(PreferenceStore& store, int memoryMB, bool online, bool analyticsAvailable,
             const std::string& startScene = "");
  // One frame of the game has run.
  void CountFrame() { ++frames_; }
  // An input applied before the next frame.
  void Input(const std::string& line);
  // The frames run since the last input; the file ends here.
  void End();

 private:
  void FlushFrames();
  std::ostream& out_;
  std::int64_t frames_ = 0;
};

}  // namespace tarmac
