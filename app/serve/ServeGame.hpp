#pragma once
// The game of one browser connection: started at the launch scene like the runner's `launch`,
// driven frame by frame by the server's clock, fed the player's inputs between frames, and
// telling the client what to draw. Knows nothing of sockets, so tests drive it directly.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/serve/ServeRecorder.hpp"
#include "app/serve/ServeView.hpp"

namespace tarmac {

class ComponentRegistry;
class Game;
class GameObject;
class PreferenceStore;

// An input the game cannot take (an unknown object, a hidden button); told to the client.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServeGameOptions {
  int framesPerSecond = 60;
  std::string scenesDir;   // empty: the project's scenes/
  std::string startScene;  // empty: the launch scene
  int memoryMB = 4096;
  bool online = true;
  const ComponentRegistry* registry = nullptr;  // nullptr: every class of the game
  std::ostream* record = nullptr;               // the session as a scenario file, or nowhere
  std::ostream* trace = nullptr;                // the trace as JSON lines, or nowhere
};

// Cancel: the system took the pointer away (a touch only; the mouse has no such phase).
enum class PointerPhase { Begin, Move, End, Cancel };

class ServeGame {
 public:
  ServeGame(PreferenceStore& store, ServeGameOptions options);
  ~ServeGame();
  ServeGame(const ServeGame&) = delete;
  ServeGame& operator=(const ServeGame&) = delete;

  // Loads the launch scene (or the start scene) and runs its first frame, as the runner's
  // `launch` (or `load SCENE`) does; throws when it cannot be loaded.
  void Start();
  // One frame of game clock; afterwards, driving input is let go when the controls are hidden.
  void RunFrame();
  // The messages for the client since the last call: the scene after a load, then one frame
  // message with the changes and the trace events, when there were any.
  std::vector<nlohmann::json> TakeMessages();
  // The player quit from the menu: the connection ends, the server goes on.
  bool ended() const;
  // Why the game stopped when its own code failed (a store that fails, say), or empty. A stopped
  // game runs no further frame; its connection ends with the reason, and other games play on.
  const std::string& fault() const { return fault_; }
  void Stop(std::string reason);
  Game& game() { return *game_; }

  // The player's inputs, each applied at once (between frames) and recorded; ProtocolError
  // when the game cannot take it.
  void Press(std::uint32_t id);
  void Type(std::uint32_t id, const std::string& text);
  void Drive(double throttle, double brake, double steer, double handbrake);
  // One finger of the touch screen, 0 to Input::kMostFingers - 1, at (x, y) in pixels.
  void Touch(PointerPhase phase, int finger, double x, double y);
  void Mouse(PointerPhase phase, double dx, double dy);

 private:
  GameObject& Object(std::uint32_t id);
  void Record(const std::string& line);
  void ReleaseDrivingWhenHidden();

  PreferenceStore& store_;
  ServeGameOptions options_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<ServeRecorder> recorder_;
  SceneView view_;
  bool loaded_ = false;  // a scene loaded since the last messages
  nlohmann::json events_ = nlohmann::json::array();
  bool driving_ = false;  // driving input held
  std::string fault_;
};

}  // namespace tarmac
