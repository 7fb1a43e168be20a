#pragma once
// What the game loop lends the engine's own code: objects, components, physics, services and
// packages reach it from their scene and report through it, so that only what needs the whole game
// (its scene loads, services and preferences, as game code does) includes Game.hpp. Game is the one
// implementation.
#include <functional>
#include <string>
#include <string_view>

namespace tarmac {

class Clock;
class Game;
class Input;
class PhysicsWorld;
class Scheduler;
class VehicleRegistry;

class Engine {
 public:
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The whole game, for game code (which includes Game.hpp to use it).
  Game& game() const { return game_; }

  // Records an effect a player could notice, stamped with the frame, the game and real time and
  // the active scene.
  virtual void Emit(std::string_view kind, std::string_view subject,
                    std::string_view detail = {}) = 0;
  // A skipped operation: a missing object, an index out of range (trace kind "warn").
  void Warn(const std::string& text);
  // The developer log (trace kind "log").
  void Log(const std::string& text);

  virtual const Clock& clock() const = 0;
  // The timed sequences of this game.
  virtual Scheduler& scheduler() = 0;
  // The physics world; bodies, volumes and static geometry attach themselves to it.
  virtual PhysicsWorld& physics() = 0;
  // Touch and mouse state as the current frame sees it.
  virtual Input& input() = 0;
  // The vehicle package's record: the scene's drivable vehicles, which one the player drives, and
  // the process-wide choices (control style, driving preset).
  virtual VehicleRegistry& vehicles() = 0;
  // Runs fn at the start of the next frame, on the game thread; safe to call from any thread.
  virtual void Post(std::function<void()> fn) = 0;
  // The device's quit: whoever runs the frames stops (see Game::quitRequested).
  virtual void RequestQuit() = 0;

 protected:
  explicit Engine(Game& game) : game_(game) {}
  ~Engine() = default;

 private:
  Game& game_;
};

}  // namespace tarmac
