#pragma once
// Two guards every mode manager's outcome handling shares, so a repeated touch or a repeated
// event cannot play an outcome twice.
#include <string>
#include <vector>

namespace tarmac {

class GameObject;

// A result or pause panel's scene-changing presses (next level, restart or retry, home, the level
// list): the first one starts its advert break or delay; while that load is pending, every further
// press of the panel's buttons does nothing, so a double tap on next cannot skip a level. The
// guard lives with its scene, so the next scene starts with a fresh one.
class PendingSceneChange {
 public:
  // True for the first scene-changing press, which may go ahead; false once one is pending.
  bool Begin();
  // A scene change is under way: the panel's other buttons (double coins) do nothing either.
  bool pending() const { return pending_; }

 private:
  bool pending_ = false;
};

// Mixed into a mode manager that owns its scene's guard; a helper component on the manager's
// object (the career's retry, Game_Play) shares it through SceneChangeGuardOn.
class GuardsSceneChange {
 public:
  PendingSceneChange& sceneChange() { return sceneChange_; }

 protected:
  ~GuardsSceneChange() = default;

 private:
  PendingSceneChange sceneChange_;
};

// The guard of the first component on object that owns one, or nullptr.
PendingSceneChange* SceneChangeGuardOn(GameObject& object);

// Lets each kind of failure sequence start once per level: a second pedestrian walking into the
// braked car, or a second fail volume, starts no second banner, interstitial and vibration.
// Kinds are the sequences' names ("Levfail"); a different kind (a failure after a win, or after a
// failure of another kind) still runs.
class FailureOnce {
 public:
  // True the first time kind starts, which may go ahead; false on every later start.
  bool First(const char* kind);

 private:
  std::vector<std::string> started_;
};

}  // namespace tarmac
