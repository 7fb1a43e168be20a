#pragma once
// Engine-wide settings and small packages that are not components: rendering settings, the audio
// listener, touch and mouse input, the vehicle registry and control style, and tweens.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

class Engine;
class GameObject;

class RenderSettings {
 public:
  explicit RenderSettings(Engine& engine) : engine_(engine) {}
  // Index into the quality presets (0 lightest, 3 richest); expensive changes apply at once.
  void SetQualityLevel(int level);
  int qualityLevel() const { return quality_; }
  // The highest shader level of detail drawn, e.g. 300.
  void SetShaderLOD(int lod);
  int shaderLOD() const { return shaderLOD_; }
  void SetAmbientColor(Color color);
  Color ambientColor() const { return ambient_; }
  // The lighting belongs to the scene: a new scene starts with its own (the default), not with
  // what the last one set. Quality, detail and shadows are the device's and stay.
  void StartSceneLighting() { ambient_ = kSceneAmbient; }
  // Metres up to which shadows are drawn.
  void SetShadowDistance(double metres);
  double shadowDistance() const { return shadowDistance_; }

 private:
  Engine& engine_;
  int quality_ = 2;
  int shaderLOD_ = 600;
  static constexpr Color kSceneAmbient{0.5, 0.5, 0.5, 1};
  Color ambient_ = kSceneAmbient;
  double shadowDistance_ = 150;
};

class AudioListener {
 public:
  explicit AudioListener(Engine& engine) : engine_(engine) {}
  // The master volume, 0 (muted) to 1.
  void SetVolume(double volume);
  double volume() const { return volume_; }

 private:
  Engine& engine_;
  double volume_ = 1.0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;
};

// Touch and mouse state as the current frame sees it; set by the runner or a front end. Each
// finger is held under its own id, in the order the fingers came down, so two fingers are two
// touches with positions of their own.
class Input {
 public:
  // The most fingers held at once; a front end names them 0 to kMostFingers - 1.
  static constexpr int kMostFingers = 10;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touch i, or an ended touch at the origin when i is out of range.
  Touch GetTouch(int index) const;
  bool GetMouseButton(int button) const { return button == 0 && mouseDown_; }
  // "Mouse X" or "Mouse Y": the pointer movement of this frame.
  double GetAxis(const std::string& axis) const;

  // The finger comes down; a finger already down under that id starts again where it is now.
  void BeginTouch(int fingerId, Vec2 position);
  // A finger not down yet comes down. A finger that came down this frame stays Began, so that a
  // frame sees every touch begin even when it moved before that frame ran.
  void MoveTouch(int fingerId, Vec2 position);
  // The finger lifts (Ended) or the system takes it away (Canceled); gone after the frame.
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  // Forces the reported touch count: extra fingers rest at the origin under the lowest free ids,
  // and the latest fingers go first.
  void SetTouchCount(int count);
  // A release that follows movement of the same frame takes effect when the frame ends, so
  // that the movement made while the button was held still counts (a browser often reports the
  // last move and the release between the same two frames).
  void SetMouseDown(bool down);
  // Adds to this frame's pointer movement: a front end may report several moves in one frame.
  void MoveMouse(double dx, double dy) { mouseDelta_ = {mouseDelta_.x + dx, mouseDelta_.y + dy}; }
  // Ages the phases after a frame: Began and Moved become Stationary, Ended touches go, and a
  // release held for the frame's end takes effect.
  void EndFrame();

 private:
  Touch* Find(int fingerId);
  void Lift(int fingerId, TouchPhase phase);
  int LowestFreeId() const;

  std::vector<Touch> touches_;
  bool mouseDown_ = false;
  bool releaseAtFrameEnd_ = false;
  Vec2 mouseDelta_;
};

enum class ControlStyle { SteeringWheel, TouchButtons };

// The vehicle package's registry: the player's vehicle and camera of the scene, and the
// process-wide control style and behaviour preset, which survive scene loads.
class VehicleRegistry {
 public:
  explicit VehicleRegistry(Engine& engine) : engine_(engine) {}
  void SetPlayerVehicle(ObjectRef vehicle);
  GameObject* playerVehicle() const { return player_.get(); }
  void SetPlayerCamera(ObjectRef camera) { camera_ = std::move(camera); }
  GameObject* playerCamera() const { return camera_.get(); }
  void SetControlStyle(ControlStyle style);
  ControlStyle controlStyle() const { return style_; }
  void SetBehaviourPreset(int preset);
  int behaviourPreset() const { return preset_; }
  // Forgets the scene's vehicle and camera (the scene is being replaced).
  void ClearScene() {
    player_ = {};
    camera_ = {};
  }

 private:
  Engine& engine_;
  ObjectRef player_;
  ObjectRef camera_;
  ControlStyle style_ = ControlStyle::SteeringWheel;
  int preset_ = 0;
};

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

// Moves and turns transforms over a duration of scaled time.
class Tweens {
 public:
  // Moves the object to the world position target in seconds (its parent may move meanwhile: the
  // path runs in world space).
  void Move(GameObject& object, Vec3 target, double seconds, Ease ease = Ease::Linear);
  // Turns the object to the local Euler angles target (degrees, relative to its parent) in
  // seconds.
  void LocalRotate(GameObject& object, Vec3 target, double seconds, Ease ease = Ease::Linear);
  // Advances every tween by the frame's scaled microseconds; finished tweens land exactly on
  // their target (integer time, so a 1.5 s tween ends on the frame 1.5 s have passed).
  void Advance(std::int64_t deltaMicros);
  void Clear() { tweens_.clear(); }
  std::size_t size() const { return tweens_.size(); }

 private:
  struct Tween {
    ObjectRef object;
    bool rotate;
    Vec3 from, to;
    std::int64_t duration, elapsed;
    Ease ease;
  };
  std::vector<Tween> tweens_;
};

double Evaluate(Ease ease, double t);

}  // namespace tarmac
