/*
 * Runs one client's game. Inputs come in between frames; each is checked where it can be refused,
 * written to the recording, then applied, so a refused input leaves no line there. Trace events
 * and scene loads gather through a listener until TakeMessages turns them into JSON. Start must
 * come before frames, inputs and messages, because it creates the game they use. Once a fault is
 * set, RunFrame does nothing.
 */
#include "app/serve/ServeGame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DrivingInput.hpp"
#include "app/GameComponents.hpp"
#include "platform/components/Button.hpp"
#include "platform/components/InputField.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

namespace {

// Inputs are rounded before they act, so that the recording's text replays the very values
// the live game used.
double Quantize(double value, double step) {
  // Rounds to the nearest multiple of step: 0.12345 with a step of 0.001 becomes 0.123.
  return std::round(value / step) * step;
}

constexpr double kPedalStep = 0.001;
constexpr double kPixelStep = 0.01;

std::string Number(double value) {
  char text[32];
  // Ten significant digits drop the binary tail a multiplied step can leave.
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

ServeGame::ServeGame(PreferenceStore& store, ServeGameOptions options)
    : store_(store), options_(std::move(options)) {}

ServeGame::~ServeGame() {
  // Writes out the frames run since the last input, which no later line would do.
  if (recorder_) recorder_->End();
  // The listener uses this object, and events_ is destroyed before game_, so it is detached first.
  if (game_) game_->trace().SetListener(nullptr);
}

void ServeGame::Start() {
  GameOptions go;
  go.framesPerSecond = options_.framesPerSecond;
  go.scenesDir = options_.scenesDir;
  go.memoryMB = options_.memoryMB;
  // A served game only passes its events on (to the page, the trace file): kept, a long
  // session's trace would grow without end.
  go.recordTrace = false;
  go.network = options_.online ? NetworkReachability::ViaLocalAreaNetwork
                               : NetworkReachability::NotReachable;
  if (options_.record) {
    recorder_ = std::make_unique<ServeRecorder>(*options_.record);
    // Runs before the game exists, so the stored keys are written as they were before the game
    // could change them.
    recorder_->Begin(store_, options_.memoryMB, options_.online, go.analyticsAvailable,
                     options_.startScene);
  }
  game_ =
      std::make_unique<Game>(store_, options_.registry ? *options_.registry : GameComponents(), go);
  // Set before the scene loads, so that the events of the load itself reach the client.
  game_->trace().SetListener([this](const TraceEvent& event) {
    if (event.kind == "load") loaded_ = true;
    events_.push_back({{"frame", event.frame},
                       {"kind", event.kind},
                       {"subject", event.subject},
                       {"detail", event.detail}});
    if (options_.trace) WriteJsonLine(*options_.trace, event);
  });
  // True when loading failed. Without a start scene, scene 0 is loaded; a named one must be in the
  // build list before it is tried.
  if (options_.startScene.empty() ? !game_->LoadSceneNow(0)
                                  : !game_->buildList().IndexOf(options_.startScene) ||
                                        !game_->LoadSceneNow(options_.startScene))
    throw std::runtime_error(options_.startScene.empty() ? "the launch scene was refused"
                                                         : "scene \"" + options_.startScene +
                                                               "\" is not in the build list");
  // Set here whatever the trace reported, so the first TakeMessages starts with a full snapshot.
  loaded_ = true;
  // Not counted by the recorder: the `launch` or `load` line already stands for this frame.
  game_->RunFrame();
}

void ServeGame::RunFrame() {
  if (!fault_.empty()) return;
  try {
    game_->RunFrame();
    // Counted before the release below, so a recorded `input 0 0 0` lands after the frame that hid
    // the controls.
    if (recorder_) recorder_->CountFrame();
    ReleaseDrivingWhenHidden();
  } catch (const std::exception& e) {
    Stop(e.what());
  }
}

void ServeGame::Stop(std::string reason) {
  // The first reason is kept. An empty one is replaced, because an empty fault_ means the game
  // still runs.
  if (fault_.empty()) fault_ = reason.empty() ? "an unknown fault" : std::move(reason);
}

bool ServeGame::ended() const {
  return game_ && game_->quitRequested();
}

std::vector<nlohmann::json> ServeGame::TakeMessages() {
  std::vector<nlohmann::json> messages;
  nlohmann::json frame;
  if (loaded_) {
    messages.push_back(view_.Snapshot(*game_));
    loaded_ = false;
  } else {
    frame = view_.Changes(*game_);
  }
  // After a snapshot frame is still null; setting a key makes it an object, so the load's events
  // follow the scene in a frame message.
  if (!events_.empty()) frame["events"] = std::move(events_);
  events_ = nlohmann::json::array();
  // Type and number are added only past this test, so a frame without changes or events sends
  // nothing.
  if (!frame.empty()) {
    frame["type"] = "frame";
    frame["frame"] = game_->clock().frame();
    messages.push_back(std::move(frame));
  }
  return messages;
}

// Searches only the active scene, so an id left over from an earlier scene is refused unless an
// object here has it.
GameObject& ServeGame::Object(std::uint32_t id) {
  if (Scene* scene = game_->scene())
    for (GameObject* object : scene->Order())
      if (object->id() == id) return *object;
  throw ProtocolError("no object " + std::to_string(id) + " in scene \"" +
                      game_->ActiveSceneName() + "\"");
}

void ServeGame::Record(const std::string& line) {
  if (recorder_) recorder_->Input(line);
}

void ServeGame::Press(std::uint32_t id) {
  GameObject& object = Object(id);
  const std::string& name = object.TraceName();
  auto* button = object.GetComponent<Button>();
  if (!button) throw ProtocolError("cannot press " + name + ": it has no Button");
  if (!object.activeInHierarchy() || !button->enabled() || !button->interactable())
    throw ProtocolError("cannot press " + name + ": it is hidden, disabled or locked");
  // Written before the press acts, so the path describes the scene as the input found it.
  Record("press " + ScenarioPath(object));
  button->Press();
}

void ServeGame::Type(std::uint32_t id, const std::string& text) {
  GameObject& object = Object(id);
  const std::string& name = object.TraceName();
  auto* field = object.GetComponent<InputField>();
  if (!field) throw ProtocolError("cannot type into " + name + ": it has no InputField");
  if (!object.activeInHierarchy() || !field->enabled())
    throw ProtocolError("cannot type into " + name + ": it is hidden or disabled");
  Record("type " + ScenarioPath(object) + " " + ScenarioText(text));
  field->Type(text);
}

void ServeGame::Drive(double throttle, double brake, double steer, double handbrake) {
  // Clamped first, then rounded: a throttle of 1.7 becomes 1, and a brake of -0.2 becomes 0.
  throttle = Quantize(std::clamp(throttle, -1.0, 1.0), kPedalStep);
  brake = Quantize(std::clamp(brake, 0.0, 1.0), kPedalStep);
  steer = Quantize(std::clamp(steer, -1.0, 1.0), kPedalStep);
  handbrake = Quantize(std::clamp(handbrake, 0.0, 1.0), kPedalStep);
  // Tested after rounding, so a stick resting at 0.0004 counts as let go.
  bool release = throttle == 0 && brake == 0 && steer == 0 && handbrake == 0;
  GameObject* car = game_->vehicles().playerVehicle();
  auto* controller = car ? car->GetComponent<VehicleController>() : nullptr;
  // Driving acts only while the scene's driving controls are shown: the modes take control away
  // by hiding them, and a keyboard must not drive around that.
  if (!controller || !game_->scene() || !DrivingControlsShown(*game_->scene())) {
    // A release, or any input while nothing is held, is dropped silently; the error is for a
    // non-zero input while driving_ is still set.
    if (release || !driving_) return;
    throw ProtocolError("no driving now: the driving controls are hidden");
  }
  // Repeated releases add no lines to the recording.
  if (release && !driving_) return;
  // Recorded as the input it became, so a replay does not depend on the car's speed.
  DrivingInput input = AsPlayerMeansIt(*controller, {throttle, brake, steer, handbrake});
  Record("input " + Number(input.throttle) + " " + Number(input.brake) + " " + Number(input.steer) +
         (input.handbrake > 0 ? " " + Number(input.handbrake) : ""));
  ApplyDrivingInput(*controller, input);
  // Follows what the player asked for, not the translated input.
  driving_ = !release;
}

// Lets go once per hiding, since driving_ is cleared. The zero input is recorded even when the car
// is gone.
void ServeGame::ReleaseDrivingWhenHidden() {
  if (!driving_) return;
  Scene* scene = game_->scene();
  GameObject* car = game_->vehicles().playerVehicle();
  if (scene && car && DrivingControlsShown(*scene)) return;
  driving_ = false;
  Record("input 0 0 0");
  if (auto* controller = car ? car->GetComponent<VehicleController>() : nullptr)
    ApplyDrivingInput(*controller, {});
}

void ServeGame::Touch(PointerPhase phase, int finger, double x, double y) {
  if (finger < 0 || finger >= Input::kMostFingers)
    throw ProtocolError("no finger " + std::to_string(finger) + ": fingers are 0 to " +
                        std::to_string(Input::kMostFingers - 1));
  // To a hundredth of a pixel: 400.126 becomes 400.13. End and Cancel ignore the position.
  x = Quantize(x, kPixelStep);
  y = Quantize(y, kPixelStep);
  // Finger 0 goes unnamed, so that a one-finger session reads as the runner's plain commands.
  std::string named = finger == 0 ? "" : " finger " + std::to_string(finger);
  std::string at = " " + Number(x) + " " + Number(y);
  Input& input = game_->input();
  switch (phase) {
    case PointerPhase::Begin:
      Record("touch begin" + at + named);
      input.BeginTouch(finger, {x, y});
      break;
    case PointerPhase::Move:
      Record("touch move" + at + named);
      input.MoveTouch(finger, {x, y});
      break;
    case PointerPhase::End:
      Record("touch end" + named);
      input.EndTouch(finger);
      break;
    case PointerPhase::Cancel:
      Record("touch cancel" + named);
      input.CancelTouch(finger);
      break;
  }
}

// Only Move uses dx and dy, as a distance moved rather than a place. Cancel lets the button go
// just as End does.
void ServeGame::Mouse(PointerPhase phase, double dx, double dy) {
  dx = Quantize(dx, kPixelStep);
  dy = Quantize(dy, kPixelStep);
  Input& input = game_->input();
  switch (phase) {
    case PointerPhase::Begin:
      Record("mouse down");
      input.SetMouseDown(true);
      break;
    case PointerPhase::Move:
      Record("mouse move " + Number(dx) + " " + Number(dy));
      input.MoveMouse(dx, dy);
      break;
    case PointerPhase::End:
    case PointerPhase::Cancel:
      Record("mouse up");
      input.SetMouseDown(false);
      break;
  }
}

}  // namespace tarmac
