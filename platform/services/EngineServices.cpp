/*
 * Keeps engine-wide settings, input state, vehicle references and running tweens, and reports
 * changed settings and the player's vehicle through the engine's Emit as short text. Input calls
 * from a front end build up touches and pointer movement for one frame; EndFrame then ages them,
 * so it has to run after the frame has read them. Move and LocalRotate queue tween records that
 * Advance steps, shapes with Evaluate, writes to the objects and finally removes.
 */
#include "platform/services/EngineServices.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace tarmac {

namespace {
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
}  // namespace

void RenderSettings::SetQualityLevel(int level) {
  quality_ = level;
  engine_.Emit("quality", "render", std::to_string(level));
}

void RenderSettings::SetShaderLOD(int lod) {
  shaderLOD_ = lod;
  engine_.Emit("shaderlod", "render", std::to_string(lod));
}

// The default colour would be emitted as "0.5 0.5 0.5 1". StartSceneLighting resets the same
// member without emitting.
void RenderSettings::SetAmbientColor(Color color) {
  ambient_ = color;
  engine_.Emit(
      "ambient", "render",
      Number(color.r) + " " + Number(color.g) + " " + Number(color.b) + " " + Number(color.a));
}

void RenderSettings::SetShadowDistance(double metres) {
  shadowDistance_ = metres;
  engine_.Emit("shadows", "render", Number(metres));
}

void AudioListener::SetVolume(double volume) {
  volume_ = volume;
  engine_.Emit("volume", "listener", Number(volume));
}

Touch Input::GetTouch(int index) const {
  if (index >= 0 && index < touchCount()) return touches_[index];
  return Touch{0, TouchPhase::Ended, {}, {}};
}

double Input::GetAxis(const std::string& axis) const {
  if (axis == "Mouse X") return mouseDelta_.x;
  if (axis == "Mouse Y") return mouseDelta_.y;
  return 0;
}

// The pointer leads into touches_, so it is good only until a touch is added or removed.
Touch* Input::Find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// A known finger is overwritten in place, which keeps its index for GetTouch and clears its old
// movement.
void Input::BeginTouch(int fingerId, Vec2 position) {
  Touch began{fingerId, TouchPhase::Began, position, {}};
  if (Touch* t = Find(fingerId))
    *t = began;
  else
    touches_.push_back(began);
}

void Input::MoveTouch(int fingerId, Vec2 position) {
  Touch* t = Find(fingerId);
  if (!t) return BeginTouch(fingerId, position);
  // A lifted finger only comes back by coming down again.
  if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // The movement since the last frame, however many moves were reported in between.
  t->deltaPosition = {t->deltaPosition.x + position.x - t->position.x,
                      t->deltaPosition.y + position.y - t->position.y};
  // Must follow the delta, which is measured from the old position. A finger going from x 10 to 14
  // and then 11 gets 4, then 4 + 11 - 14 = 1, the net movement.
  t->position = position;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

// Only marks the touch, which still counts in touchCount until EndFrame removes it. An unknown id
// is ignored.
void Input::Lift(int fingerId, TouchPhase phase) {
  if (Touch* t = Find(fingerId)) t->phase = phase;
}

void Input::EndTouch(int fingerId) {
  Lift(fingerId, TouchPhase::Ended);
}

void Input::CancelTouch(int fingerId) {
  Lift(fingerId, TouchPhase::Canceled);
}

// With ids 0, 1 and 3 held this gives 2. Lifted touches keep their ids taken until EndFrame.
int Input::LowestFreeId() const {
  int id = 0;
  while (std::any_of(touches_.begin(), touches_.end(),
                     [id](const Touch& t) { return t.fingerId == id; }))
    ++id;
  return id;
}

void Input::SetTouchCount(int count) {
  // Clamped before use as a size, since a negative count converted to unsigned would become huge.
  std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
  if (touches_.size() > wanted) touches_.resize(wanted);
  while (touches_.size() < wanted)
    touches_.push_back({LowestFreeId(), TouchPhase::Stationary, {}, {}});
}

void Input::SetMouseDown(bool down) {
  bool movedThisFrame = mouseDelta_.x != 0 || mouseDelta_.y != 0;
  // Recomputed on every call, so pressing again in the same frame cancels a release that was
  // waiting for EndFrame.
  releaseAtFrameEnd_ = !down && mouseDown_ && movedThisFrame;
  if (!releaseAtFrameEnd_) mouseDown_ = down;
}

void Input::EndFrame() {
  // Lifted fingers go; the others stand still until they are next reported. In place, so a
  // frame with a finger held allocates nothing.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Has to come after the erase, because resetting the phases first would wipe the Ended and
  // Canceled marks it looks for.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  mouseDelta_ = {};
  if (releaseAtFrameEnd_) mouseDown_ = releaseAtFrameEnd_ = false;
}

void VehicleRegistry::SetPlayerVehicle(ObjectRef vehicle) {
  player_ = std::move(vehicle);
  // Reads player_ because vehicle has been moved from. A reference that yields no object is stored
  // but emits nothing.
  if (GameObject* car = player_.get()) engine_.Emit("player", car->TraceName());
}

void VehicleRegistry::SetControlStyle(ControlStyle style) {
  style_ = style;
  engine_.Emit("controls", "vehicles",
               style == ControlStyle::TouchButtons ? "touch buttons" : "steering wheel");
}

void VehicleRegistry::SetBehaviourPreset(int preset) {
  preset_ = preset;
  engine_.Emit("preset", "vehicles", std::to_string(preset));
}

// Each curve takes 0 to 0 and 1 to 1. At t = 0.25, InQuad gives 0.0625, OutQuad 0.4375 and
// InOutQuad 0.125. Nothing is clamped here; Advance caps progress at 1 beforehand.
double Evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine:
      return -(std::cos(3.14159265358979323846 * t) - 1) / 2;
  }
  return t;
}

// The start is the position at the time of this call. Earlier tweens of the object stay, and when
// two moves run together the one added later writes last in each Advance.
void Tweens::Move(GameObject& object, Vec3 target, double seconds, Ease ease) {
  tweens_.push_back(
      {object.ref(), false, object.WorldPosition(), target, ToMicros(seconds), 0, ease});
}

namespace {
// The angle reached from `from` by the shortest turn toward `to`, in degrees.
double ShortestTurnTo(double from, double to) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough. From 350 to
  // 10 the difference is -340, corrected to 20, and the result is 370 rather than 10, so that
  // interpolation runs straight through.
  double delta = std::fmod(to - from, 360.0);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta;
}
}  // namespace

void Tweens::LocalRotate(GameObject& object, Vec3 target, double seconds, Ease ease) {
  // Turn by the shortest route: from 350 degrees to 10 is a 20-degree turn, not 340.
  Vec3 from = object.rotation;
  Vec3 to{ShortestTurnTo(from.x, target.x), ShortestTurnTo(from.y, target.y),
          ShortestTurnTo(from.z, target.z)};
  tweens_.push_back({object.ref(), true, from, to, ToMicros(seconds), 0, ease});
}

void Tweens::Advance(std::int64_t deltaMicros) {
  for (Tween& t : tweens_) {
    GameObject* object = t.object.get();
    // A tween whose object is gone is skipped here and dropped by the erase below.
    if (!object) continue;
    t.elapsed += deltaMicros;
    // A zero or negative duration counts as finished at once, which also avoids dividing by zero.
    // The cast keeps the fraction: 750000 of 1500000 microseconds is 0.5.
    double progress =
        t.duration <= 0 ? 1 : std::min(1.0, static_cast<double>(t.elapsed) / t.duration);
    Vec3 value = progress >= 1 ? t.to : Lerp(t.from, t.to, Evaluate(t.ease, progress));
    if (t.rotate)
      object->rotation = value;
    else
      object->SetWorldPosition(value);
  }
  // Runs after the loop so that a finishing tween has written its target before it is removed.
  std::erase_if(tweens_, [](const Tween& t) { return !t.object || t.elapsed >= t.duration; });
}

}  // namespace tarmac
