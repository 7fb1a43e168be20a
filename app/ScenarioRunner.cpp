#include "app/ScenarioRunner.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/GameComponents.hpp"
#include "app/PathResolver.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/Button.hpp"
#include "platform/components/InputField.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

namespace {

namespace fs = std::filesystem;

// How long `drive to` may take before the scenario fails.
constexpr double kDriveLimitSeconds = 600;
// How far from an expected position `expect at` still holds, metres.
constexpr double kPositionTolerance = 0.001;
// `expect speed` compares what the dashboard would show.
constexpr double kSpeedToleranceKmh = 0.1;
// A body left outside a volume clears it by this much, metres.
constexpr double kLeaveClearance = 0.1;
// A body placed against another overlaps it by this much, so the next step sees the contact.
constexpr double kContactDepth = 0.05;

// A preference file of its own in a fresh folder, removed with the folder afterwards.
class TemporaryStore {
 public:
  TemporaryStore() {
    std::string pattern = (fs::temp_directory_path() / "tarmac-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = pattern;
    store_ = std::make_unique<SqlitePreferenceStore>((dir_ / "prefs.sqlite3").string());
  }
  ~TemporaryStore() {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;
  PreferenceStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<SqlitePreferenceStore> store_;
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Quote(const std::string& text) {
  return "\"" + text + "\"";
}

std::string Describe(const PreferenceValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return Quote(std::get<std::string>(value));
}

std::string Describe(const ActionArg& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return Quote(*s);
  return "absent";
}

bool Overlaps(const Vec3& a, const Vec3& ha, const Vec3& b, const Vec3& hb) {
  return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y &&
         std::abs(a.z - b.z) <= ha.z + hb.z;
}

// The outcome of one check: empty when it holds, else "expected ..., found ...".
using Check = std::optional<std::string>;

Check Expected(const std::string& expected, const std::string& found) {
  return "expected " + expected + ", found " + found;
}

class Run {
 public:
  Run(const Scenario& scenario, const RunOptions& options)
      : scenario_(scenario), options_(options), scenesDir_(options.scenesDir) {}
  ~Run() {
    // The game may still report while it is torn down, after the members the listener uses.
    if (game_) game_->trace().SetListener(nullptr);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  RunResult Play() {
    RunResult result;
    const Command* current = nullptr;
    try {
      for (const Command& command : scenario_.commands) {
        current = &command;
        currentLine_ = command.line;
        Execute(command);
      }
      if (!scenario_.allowWarnings) CheckWarnings();
    } catch (const ScenarioError& e) {
      result.passed = false;
      result.failure = e.what();
    } catch (const std::exception& e) {
      result.passed = false;
      result.failure = current ? AtLine(current->file, current->line, e.what())
                               : scenario_.file + ": " + e.what();
    }
    return result;
  }

 private:
  [[noreturn]] static void Fail(const Command& c, const std::string& message) {
    throw ScenarioError(AtLine(c.file, c.line, message));
  }

  // --- the game ---------------------------------------------------------------------------

  PreferenceStore& Store() {
    if (options_.store) return *options_.store;
    if (!temporary_) temporary_ = std::make_unique<TemporaryStore>();
    return temporary_->store();
  }

  Game& GameFor(const Command& c) {
    if (game_) return *game_;
    GameOptions go;
    go.framesPerSecond = options_.framesPerSecond;
    go.scenesDir = scenesDir_;
    go.memoryMB = memoryMB_;
    go.network = network_;
    go.analyticsAvailable = analyticsAvailable_;
    try {
      game_ = std::make_unique<Game>(Store(),
                                     options_.registry ? *options_.registry : GameComponents(), go);
    } catch (const std::exception& e) {
      Fail(c, e.what());
    }
    game_->trace().SetListener([this](const TraceEvent& event) { Observe(event); });
    return *game_;
  }

  void Observe(const TraceEvent& event) {
    if (event.kind == "warn") warnLines_[game_->trace().Events().size() - 1] = currentLine_;
    if (options_.timeline) *options_.timeline << TimelineLine(event) << '\n';
    if (options_.trace) WriteJsonLine(*options_.trace, event);
  }

  Game& SceneGame(const Command& c) {
    Game& game = GameFor(c);
    if (!game.scene()) Fail(c, c.verb + ": no scene is loaded (use launch or load first)");
    return game;
  }

  GameObject& Object(const Command& c, const std::string& path) {
    PathResult r = ResolvePath(SceneGame(c), path);
    if (!r.object) Fail(c, r.error);
    return *r.object;
  }

  GameObject& BodyObject(const Command& c) { return Object(c, c.body.empty() ? "car" : c.body); }

  template <class T>
  T& Need(const Command& c, GameObject& object, const char* typeName) {
    T* component = object.GetComponent<T>();
    if (!component) Fail(c, object.TraceName() + " has no " + typeName);
    return *component;
  }

  void RunFrames(Game& game, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) game.RunFrame();
  }

  std::int64_t FramesFor(double seconds) const {
    return std::llround(seconds * options_.framesPerSecond);
  }

  // --- commands ---------------------------------------------------------------------------

  using Handler = void (Run::*)(const Command&);

  void Execute(const Command& c) {
    static const std::map<std::string, Handler> handlers = {
        {"device memory", &Run::DeviceMemory},
        {"device network", &Run::DeviceNetwork},
        {"analytics", &Run::AnalyticsAvailability},
        {"pref", &Run::Pref},
        {"value", &Run::Value},
        {"scenes", &Run::Scenes},
        {"allow warnings", &Run::Nothing},
        {"launch", &Run::Launch},
        {"load", &Run::Load},
        {"player", &Run::Player},
        {"timescale", &Run::TimeScale},
        {"wait", &Run::WaitSeconds},
        {"frames", &Run::Frames},
        {"press", &Run::Press},
        {"call", &Run::Call},
        {"type", &Run::Type},
        {"speed", &Run::Speed},
        {"enter", &Run::Enter},
        {"leave", &Run::Leave},
        {"collide", &Run::Collide},
        {"teleport", &Run::Teleport},
        {"drive", &Run::Drive},
        {"touch begin", &Run::TouchInput},
        {"touch move", &Run::TouchInput},
        {"touch end", &Run::TouchInput},
        {"touch count", &Run::TouchInput},
        {"mouse down", &Run::MouseInput},
        {"mouse up", &Run::MouseInput},
        {"mouse move", &Run::MouseInput},
        {"mark", &Run::Mark},
        {"within", &Run::Within},
    };
    if (c.verb.rfind("expect ", 0) == 0) {
      if (Check failed = Evaluate(c)) Fail(c, *failed);
      return;
    }
    auto it = handlers.find(c.verb);
    if (it == handlers.end()) Fail(c, "the runner cannot do \"" + c.verb + "\" yet");
    (this->*(it->second))(c);
  }

  void Nothing(const Command&) {}

  void DeviceMemory(const Command& c) {
    memoryMB_ = static_cast<int>(c.number);
    if (game_) game_->headlessDevice().SetMemoryMB(memoryMB_);
  }

  void DeviceNetwork(const Command& c) {
    network_ =
        c.flag ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
    if (game_) game_->headlessDevice().SetReachability(network_);
  }

  void AnalyticsAvailability(const Command& c) {
    analyticsAvailable_ = c.flag;
    if (game_) game_->headlessAnalytics().SetAvailable(c.flag);
  }

  void Pref(const Command& c) {
    Game& game = GameFor(c);
    if (auto* i = std::get_if<int>(&c.value))
      game.prefs().SetInt(c.target, *i);
    else
      game.prefs().SetString(c.target, std::get<std::string>(c.value));
  }

  std::int32_t& ProcessValue(const Command& c) {
    std::int32_t* value = GameFor(c).values().Find(c.target);
    if (!value) {
      std::string known;
      for (const std::string& name : game_->values().Names()) known += " " + name;
      Fail(c, "no process-wide value " + c.target + " (known:" + known + ")");
    }
    return *value;
  }

  void Value(const Command& c) { ProcessValue(c) = static_cast<std::int32_t>(c.number); }

  void Scenes(const Command& c) {
    if (game_) Fail(c, "scenes must come before launch, load and every command that uses the game");
    fs::path dir(c.target);
    if (dir.is_relative()) dir = fs::path(c.file).parent_path() / dir;
    scenesDir_ = dir.lexically_normal().string();
  }

  void AfterLoad(const Command& c, Game& game, bool loaded, const std::string& what) {
    if (!loaded) Fail(c, what + " was refused (see the warnings above)");
    game.RunFrame();
  }

  void Launch(const Command& c) {
    Game& game = GameFor(c);
    AfterLoad(c, game, game.LoadSceneNow(0), "the launch scene");
  }

  void Load(const Command& c) {
    Game& game = GameFor(c);
    if (!game.buildList().IndexOf(c.target))
      Fail(c, "scene \"" + c.target + "\" is not in the build list of " + game.scenesDir());
    AfterLoad(c, game, game.LoadSceneNow(c.target), "scene \"" + c.target + "\"");
  }

  void Player(const Command& c) {
    GameObject& object = Object(c, c.target);
    game_->vehicles().SetPlayerVehicle(object.ref());
  }

  void TimeScale(const Command& c) { GameFor(c).SetTimeScale(c.number); }

  void WaitSeconds(const Command& c) { RunFrames(GameFor(c), FramesFor(c.number)); }
  void Frames(const Command& c) { RunFrames(GameFor(c), static_cast<std::int64_t>(c.number)); }

  void Press(const Command& c) {
    GameObject& object = Object(c, c.target);
    std::string name = object.TraceName();
    if (!object.activeInHierarchy())
      Fail(c, "cannot press " + name + ": it is not shown, so a player could not press it");
    auto* button = object.GetComponent<Button>();
    if (!button) Fail(c, "cannot press " + name + ": it has no Button");
    if (!button->enabled()) Fail(c, "cannot press " + name + ": its Button is disabled");
    if (!button->interactable())
      Fail(c, "cannot press " + name + ": it is not interactable, so a player could not press it");
    button->Press();
  }

  void Call(const Command& c) {
    Game& game = SceneGame(c);
    std::size_t dot = c.target.find('.');
    if (dot == std::string::npos) Fail(c, "call: expected CLASS.ACTION, found " + c.target);
    std::string className = c.target.substr(0, dot);
    std::string action = c.target.substr(dot + 1);
    const ComponentType* type = game.registry().Find(className);
    if (!type) Fail(c, "call: no component class " + className);
    const ActionDesc* desc = type->Action(action);
    if (!desc) Fail(c, "call: " + className + " has no action " + action);
    bool fits = (desc->arg == ArgKind::None && c.value.index() == 0) ||
                (desc->arg == ArgKind::Int && c.value.index() == 1) ||
                (desc->arg == ArgKind::String && c.value.index() == 2);
    if (!fits) {
      const char* needs = desc->arg == ArgKind::None  ? "no argument"
                          : desc->arg == ArgKind::Int ? "a whole number"
                                                      : "a text in double quotes";
      Fail(c, "call: " + c.target + " takes " + needs);
    }
    Component* component = FirstComponent(game, className);
    if (!component)
      Fail(c, "call: no " + className + " in scene \"" + game.ActiveSceneName() + "\"");
    InvokeAction(*component, action, c.value);
  }

  void Type(const Command& c) {
    GameObject& object = Object(c, c.target);
    std::string name = object.TraceName();
    if (!object.activeInHierarchy()) Fail(c, "cannot type into " + name + ": it is not shown");
    auto& field = Need<InputField>(c, object, "InputField");
    if (!field.enabled()) Fail(c, "cannot type into " + name + ": its InputField is disabled");
    field.Type(std::get<std::string>(c.value));
  }

  void Speed(const Command& c) {
    GameObject& body = BodyObject(c);
    if (auto* controller = body.GetComponent<VehicleController>()) {
      controller->Cruise(c.number);
      return;
    }
    Need<Rigidbody>(c, body, "VehicleController or Rigidbody").velocity =
        body.forward() * (c.number / 3.6);
  }

  BoxVolume& Volume(const Command& c, GameObject& object) {
    return Need<BoxVolume>(c, object, "BoxVolume");
  }

  void Enter(const Command& c) {
    BoxVolume& volume = Volume(c, Object(c, c.target));
    GameObject& body = BodyObject(c);
    Need<Rigidbody>(c, body, "Rigidbody").Teleport(volume.worldCenter(), body.rotation);
  }

  void Leave(const Command& c) {
    BoxVolume& volume = Volume(c, Object(c, c.target));
    GameObject& body = BodyObject(c);
    auto& rb = Need<Rigidbody>(c, body, "Rigidbody");
    Vec3 outside = volume.worldCenter();
    outside.x += volume.halfSize().x + rb.halfSize().x + kLeaveClearance;
    rb.Teleport(outside, body.rotation);
  }

  void Collide(const Command& c) {
    GameObject& other = Object(c, c.target);
    GameObject& body = BodyObject(c);
    auto& rb = Need<Rigidbody>(c, body, "Rigidbody");
    Vec3 centre, half;
    if (auto* box = other.GetComponent<BoxVolume>()) {
      centre = box->worldCenter();
      half = box->halfSize();
    } else {
      auto& otherBody = Need<Rigidbody>(c, other, "Rigidbody or BoxVolume");
      centre = other.position;
      half = otherBody.halfSize();
    }
    Vec3 touching = centre;
    touching.x += std::max(0.0, half.x + rb.halfSize().x - kContactDepth);
    rb.Teleport(touching, body.rotation);
  }

  void Teleport(const Command& c) {
    GameObject& place = Object(c, c.target);
    GameObject& body = BodyObject(c);
    if (auto* rb = body.GetComponent<Rigidbody>()) {
      rb->Teleport(place.position, place.rotation);
    } else {
      body.position = place.position;
      body.rotation = place.rotation;
    }
  }

  GameObject& ActiveRoute(const Command& c) {
    for (GameObject* o : game_->scene()->Order())
      if (o->activeInHierarchy() && o->GetComponent<Route>()) return *o;
    Fail(c,
         "drive: no active object carries a Route in scene \"" + game_->ActiveSceneName() + "\"");
  }

  enum class Arrival { OnTheWay, Reached, Gone };

  // Whether the body has entered the volume. A volume that the game hides or removes as the car
  // arrives counts as reached when the car was within a step of it the frame before.
  static Arrival CheckArrival(GameObject& body, Rigidbody& rb, GameObject* volume, double dt,
                              bool& near) {
    auto* box = volume && volume->activeInHierarchy() ? volume->GetComponent<BoxVolume>() : nullptr;
    if (!box) return near ? Arrival::Reached : Arrival::Gone;
    if (Overlaps(body.position, rb.halfSize(), box->worldCenter(), box->halfSize()))
      return Arrival::Reached;
    double margin = rb.velocity.Length() * dt * 2 + 0.5;
    near = Overlaps(body.position, rb.halfSize() + Vec3{margin, margin, margin}, box->worldCenter(),
                    box->halfSize());
    return Arrival::OnTheWay;
  }

  void Drive(const Command& c) {
    Game& game = SceneGame(c);
    GameObject& volumeObject = Object(c, c.target);
    Volume(c, volumeObject);
    GameObject& bodyObject = BodyObject(c);
    auto& controller = Need<VehicleController>(c, bodyObject, "VehicleController");
    Need<Rigidbody>(c, bodyObject, "Rigidbody");
    controller.FollowRoute(ActiveRoute(c), c.number);
    ObjectRef volumeRef = volumeObject.ref(), bodyRef = bodyObject.ref();
    std::string name = volumeObject.TraceName();
    const Scene* scene = game.scene();
    double start = game.time();
    bool near = false;
    // At time scale 0 game time stands still; the frame limit ends the drive all the same.
    const std::int64_t frameLimit = FramesFor(kDriveLimitSeconds) * 100;
    for (std::int64_t frame = 0; game.time() - start < kDriveLimitSeconds && frame < frameLimit;
         ++frame) {
      game.RunFrame();
      if (game.scene() != scene)
        Fail(c, "drive: scene \"" + game.ActiveSceneName() + "\" was loaded on the way to " + name);
      GameObject* body = bodyRef.get();
      if (!body) Fail(c, "drive: the body was removed on the way to " + name);
      switch (CheckArrival(*body, *body->GetComponent<Rigidbody>(), volumeRef.get(),
                           game.fixedDeltaTime(), near)) {
        case Arrival::Reached:
          return;
        case Arrival::Gone:
          Fail(c, "drive: " + name + " went away before the body reached it");
        case Arrival::OnTheWay:
          break;
      }
    }
    Vec3 at = bodyObject.position;
    Fail(c, "drive: did not reach " + name + " within " + Number(kDriveLimitSeconds) +
                " s of game time (the body stopped at " + Number(at.x) + ", " + Number(at.y) +
                ", " + Number(at.z) + ")");
  }

  void TouchInput(const Command& c) {
    Input& input = GameFor(c).input();
    if (c.verb == "touch begin")
      input.BeginTouch({c.number, c.number2});
    else if (c.verb == "touch move")
      input.MoveTouch({c.number, c.number2});
    else if (c.verb == "touch end")
      input.EndTouch();
    else
      input.SetTouchCount(static_cast<int>(c.number));
  }

  void MouseInput(const Command& c) {
    Input& input = GameFor(c).input();
    if (c.verb == "mouse down")
      input.SetMouseDown(true);
    else if (c.verb == "mouse up")
      input.SetMouseDown(false);
    else
      input.MoveMouse(c.number, c.number2);
  }

  void Mark(const Command& c) {
    mark_ = GameFor(c).trace().Events().size();
    marked_ = true;
  }

  void Within(const Command& c) {
    Game& game = GameFor(c);
    std::int64_t frames = FramesFor(c.number);
    Check failed = Evaluate(*c.inner);
    for (std::int64_t i = 0; failed && i < frames; ++i) {
      game.RunFrame();
      failed = Evaluate(*c.inner);
    }
    if (failed) Fail(c, "within " + Number(c.number) + " s: " + *failed);
  }

  // --- expectations -----------------------------------------------------------------------

  using Evaluator = Check (Run::*)(const Command&);

  Check Evaluate(const Command& c) {
    static const std::map<std::string, Evaluator> evaluators = {
        {"expect active", &Run::ExpectActive},
        {"expect inactive", &Run::ExpectActive},
        {"expect shown", &Run::ExpectShown},
        {"expect absent", &Run::ExpectAbsent},
        {"expect enabled", &Run::ExpectEnabled},
        {"expect disabled", &Run::ExpectEnabled},
        {"expect interactable", &Run::ExpectInteractable},
        {"expect locked", &Run::ExpectInteractable},
        {"expect text", &Run::ExpectText},
        {"expect pref", &Run::ExpectPref},
        {"expect value", &Run::ExpectValue},
        {"expect scene", &Run::ExpectScene},
        {"expect timescale", &Run::ExpectTimeScale},
        {"expect volume", &Run::ExpectVolume},
        {"expect speed", &Run::ExpectSpeed},
        {"expect drag", &Run::ExpectDrag},
        {"expect kinematic", &Run::ExpectKinematic},
        {"expect dynamic", &Run::ExpectKinematic},
        {"expect at", &Run::ExpectAt},
        {"expect playing", &Run::ExpectPlaying},
        {"expect silent", &Run::ExpectPlaying},
        {"expect count", &Run::ExpectCount},
    };
    auto it = evaluators.find(c.verb);
    if (it == evaluators.end()) Fail(c, "the runner cannot check \"" + c.verb + "\" yet");
    return (this->*(it->second))(c);
  }

  // The object at path, or the message saying what found nothing.
  std::variant<GameObject*, std::string> Find(const Command& c, const std::string& path) {
    PathResult r = ResolvePath(SceneGame(c), path);
    if (r.malformed) Fail(c, r.error);
    if (!r.object) return r.error;
    return r.object;
  }

  // Runs check on the object at path; a path that finds nothing fails the expectation.
  Check OnObject(const Command& c, const std::string& path,
                 const std::function<Check(GameObject&)>& check) {
    auto found = Find(c, path);
    if (auto* error = std::get_if<std::string>(&found)) return *error;
    return check(*std::get<GameObject*>(found));
  }

  template <class T>
  Check OnComponent(const Command& c, const std::string& path, const char* typeName,
                    const std::function<Check(GameObject&, T&)>& check) {
    return OnObject(c, path, [&](GameObject& o) -> Check {
      T* component = o.GetComponent<T>();
      if (!component) return Expected(o.TraceName() + " with a " + typeName, "none");
      return check(o, *component);
    });
  }

  Check ExpectActive(const Command& c) {
    bool want = c.verb == "expect active";
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      if (o.activeSelf() == want) return {};
      return Expected(o.TraceName() + (want ? " active" : " inactive"),
                      o.activeSelf() ? "active" : "inactive");
    });
  }

  Check ExpectShown(const Command& c) {
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      if (o.activeInHierarchy()) return {};
      return Expected(o.TraceName() + " shown",
                      o.activeSelf() ? "hidden (it is active, a parent is not)" : "hidden");
    });
  }

  Check ExpectAbsent(const Command& c) {
    auto found = Find(c, c.target);
    if (std::holds_alternative<std::string>(found)) return {};
    GameObject* o = std::get<GameObject*>(found);
    return Expected(c.target + " absent", o->TraceName() + " present");
  }

  Check ExpectEnabled(const Command& c) {
    bool want = c.verb == "expect enabled";
    if (!SceneGame(c).registry().Find(c.componentType))
      Fail(c, c.verb + ": no component class " + c.componentType);
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      Component* component = o.GetComponent(c.componentType);
      std::string what = o.TraceName() + ":" + c.componentType;
      if (!component)
        return Expected(what + (want ? " enabled" : " disabled"), "no such component");
      if (component->enabled() == want) return {};
      return Expected(what + (want ? " enabled" : " disabled"),
                      component->enabled() ? "enabled" : "disabled");
    });
  }

  Check ExpectInteractable(const Command& c) {
    bool want = c.verb == "expect interactable";
    return OnComponent<Button>(c, c.target, "Button", [&](GameObject& o, Button& b) -> Check {
      if (b.interactable() == want) return {};
      return Expected(o.TraceName() + (want ? " interactable" : " locked"),
                      b.interactable() ? "interactable" : "locked");
    });
  }

  Check ExpectText(const Command& c) {
    const std::string& want = std::get<std::string>(c.value);
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      const std::string* text = nullptr;
      if (auto* label = o.GetComponent<Text>())
        text = &label->text();
      else if (auto* field = o.GetComponent<InputField>())
        text = &field->text();
      if (!text) return Expected(o.TraceName() + " with a Text", "none");
      if (*text == want) return {};
      return Expected(o.TraceName() + " text " + Quote(want), Quote(*text));
    });
  }

  Check ExpectPref(const Command& c) {
    std::optional<PreferenceValue> stored = GameFor(c).prefs().store().Find(c.target);
    std::string found = stored ? Describe(*stored) : "absent";
    bool holds = false;
    if (auto* i = std::get_if<int>(&c.value))
      holds = stored && std::holds_alternative<std::int32_t>(*stored) &&
              std::get<std::int32_t>(*stored) == *i;
    else if (auto* s = std::get_if<std::string>(&c.value))
      holds = stored && std::holds_alternative<std::string>(*stored) &&
              std::get<std::string>(*stored) == *s;
    else
      holds = !stored;
    if (holds) return {};
    return Expected("pref " + c.target + " " + Describe(c.value), found);
  }

  Check ExpectValue(const Command& c) {
    std::int32_t found = ProcessValue(c);
    if (found == static_cast<std::int32_t>(c.number)) return {};
    return Expected(c.target + " " + Number(c.number), std::to_string(found));
  }

  Check ExpectScene(const Command& c) {
    const std::string& found = GameFor(c).ActiveSceneName();
    if (found == c.target) return {};
    return Expected("scene " + c.target, found.empty() ? "no scene" : "scene " + found);
  }

  static bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
  }

  Check ExpectTimeScale(const Command& c) {
    double found = GameFor(c).timeScale();
    if (Near(found, c.number)) return {};
    return Expected("time scale " + Number(c.number), Number(found));
  }

  Check ExpectVolume(const Command& c) {
    double found = GameFor(c).listener().volume();
    if (Near(found, c.number)) return {};
    return Expected("listener volume " + Number(c.number), Number(found));
  }

  std::string BodyPath(const Command& c) const { return c.body.empty() ? "car" : c.body; }

  Check ExpectSpeed(const Command& c) {
    return OnObject(c, BodyPath(c), [&](GameObject& o) -> Check {
      double found = 0;
      if (auto* controller = o.GetComponent<VehicleController>())
        found = controller->speedKmh();
      else if (auto* rb = o.GetComponent<Rigidbody>())
        found = rb->velocity.Length() * 3.6;
      else
        return Expected(o.TraceName() + " with a VehicleController", "none");
      if (std::abs(found - c.number) <= kSpeedToleranceKmh) return {};
      char text[32];
      std::snprintf(text, sizeof text, "%.2f km/h", found);
      return Expected(o.TraceName() + " at " + Number(c.number) + " km/h", text);
    });
  }

  Check ExpectDrag(const Command& c) {
    return OnComponent<Rigidbody>(
        c, BodyPath(c), "Rigidbody", [&](GameObject& o, Rigidbody& rb) -> Check {
          if (Near(rb.drag(), c.number)) return {};
          return Expected(o.TraceName() + " drag " + Number(c.number), Number(rb.drag()));
        });
  }

  Check ExpectKinematic(const Command& c) {
    bool want = c.verb == "expect kinematic";
    return OnComponent<Rigidbody>(
        c, BodyPath(c), "Rigidbody", [&](GameObject& o, Rigidbody& rb) -> Check {
          if (rb.isKinematic() == want) return {};
          return Expected(o.TraceName() + (want ? " kinematic" : " dynamic"),
                          rb.isKinematic() ? "kinematic" : "dynamic");
        });
  }

  Check ExpectAt(const Command& c) {
    return OnObject(c, c.target, [&](GameObject& place) -> Check {
      return OnObject(c, BodyPath(c), [&](GameObject& body) -> Check {
        Vec3 d = body.position - place.position;
        if (d.Length() <= kPositionTolerance) return {};
        return Expected(body.TraceName() + " at " + place.TraceName(),
                        Number(d.Length()) + " m away");
      });
    });
  }

  Check ExpectPlaying(const Command& c) {
    bool want = c.verb == "expect playing";
    return OnComponent<AudioSource>(
        c, c.target, "AudioSource", [&](GameObject& o, AudioSource& a) -> Check {
          if (a.isPlaying() == want) return {};
          return Expected(o.TraceName() + (want ? " playing" : " silent"),
                          a.isPlaying() ? "playing" : "silent");
        });
  }

  // --- counting ---------------------------------------------------------------------------

  static bool NamesObject(const std::string& kind) {
    return kind == "play" || kind == "stop" || kind == "show" || kind == "hide" ||
           kind == "press" || kind == "text";
  }
  static bool MatchesDetail(const std::string& kind) { return kind == "log" || kind == "warn"; }

  // The subject (or, for log lines and warnings, the detail) an event must carry to count.
  std::optional<std::string> CountedSubject(const Command& c, Game& game) {
    if (!c.eventArg) return std::nullopt;
    const std::string& arg = *c.eventArg;
    if (NamesObject(c.target)) {
      PathResult r = ResolvePath(game, arg);
      if (r.object) return r.object->TraceName();
      // An object removed since still counts under the name the trace gave it.
      for (const TraceEvent& e : game.trace().Events())
        if (e.kind == c.target && e.subject == arg) return arg;
      Fail(c, r.error);
    }
    if (c.target == "load" || c.target == "refused")
      if (auto index = game.buildList().IndexOf(arg)) return game.buildList().At(*index)->name;
    return arg;
  }

  Check ExpectCount(const Command& c) {
    Game& game = GameFor(c);
    std::optional<std::string> subject = CountedSubject(c, game);
    const auto& events = game.trace().Events();
    std::vector<std::size_t> counted;
    for (std::size_t i = mark_; i < events.size(); ++i) {
      const TraceEvent& e = events[i];
      if (e.kind != c.target) continue;
      if (subject && (MatchesDetail(c.target) ? e.detail : e.subject) != *subject) continue;
      counted.push_back(i);
    }
    std::string what =
        c.target + (c.eventArg ? " " + (c.eventArgQuoted ? Quote(*c.eventArg) : *c.eventArg) : "");
    if (counted.size() == static_cast<std::size_t>(c.number)) {
      // Warnings a scenario counted are expected ones.
      if (c.target == "warn")
        for (std::size_t i : counted) warnLines_.erase(i);
      return {};
    }
    return Expected(
        "count " + what + " " + Number(c.number) + " since " + (marked_ ? "the mark" : "the start"),
        std::to_string(counted.size()));
  }

  // A warning is a skipped operation: QA must see every one, so an unexpected one fails.
  void CheckWarnings() {
    if (warnLines_.empty() || !game_) return;
    const auto& [index, line] = *warnLines_.begin();
    std::string more =
        warnLines_.size() > 1 ? " (and " + std::to_string(warnLines_.size() - 1) + " more)" : "";
    throw ScenarioError(AtLine(scenario_.file, line,
                               "unexpected warning: " + game_->trace().Events()[index].detail +
                                   more +
                                   "; count it with expect count warn, or add allow warnings"));
  }

  const Scenario& scenario_;
  const RunOptions& options_;
  std::string scenesDir_;
  int memoryMB_ = 4096;
  NetworkReachability network_ = NetworkReachability::ViaLocalAreaNetwork;
  bool analyticsAvailable_ = true;
  std::unique_ptr<TemporaryStore> temporary_;
  // Declared after the store so that the game goes first.
  std::unique_ptr<Game> game_;
  std::size_t mark_ = 0;
  bool marked_ = false;
  int currentLine_ = 0;
  // The warnings not yet counted by the scenario: trace index to the line that caused them.
  std::map<std::size_t, int> warnLines_;
};

}  // namespace

RunResult RunScenario(const Scenario& scenario, const RunOptions& options) {
  Run run(scenario, options);
  return run.Play();
}

}  // namespace tarmac
