#pragma once
// A small game with its own registry: engine classes plus a Recorder that writes every callback
// into a shared list, so tests can compare the order things happened in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac::testing {

class Recorder : public Component {
 public:
  static void Describe(Schema<Recorder>& s) {
    s.String("label", &Recorder::label);
    s.Action("Ping", &Recorder::Ping);
  }
  void Start() override { Note("start"); }
  void Update() override {
    if (logUpdates) Note("update");
    if (onNextUpdate) std::exchange(onNextUpdate, nullptr)();
  }
  void OnTriggerEnter(GameObject& other) override {
    Note("enter " + other.name());
    if (hideOnEnter) gameObject().SetActive(false);
  }
  void OnTriggerStay(GameObject& other) override {
    if (logStays) Note("stay " + other.name());
  }
  void OnTriggerExit(GameObject& other) override { Note("leave " + other.name()); }
  void OnCollisionEnter(GameObject& other) override { Note("collide " + other.name()); }
  void OnDisable() override {
    Note("disable");
    if (reshowOnDisable) gameObject().SetActive(true);
  }
  void Ping() { Note("ping"); }

  // Notes "what" after each wait of seconds, count times.
  Task Blink(double seconds, std::string what, int count = 1) {
    for (int i = 0; i < count; ++i) {
      co_await Wait(seconds);
      Note(what);
    }
  }
  Task Frames(std::string what) {
    Note(what + " 0");
    co_await NextFrame();
    Note(what + " 1");
  }

  // Hides its own object in the middle of a step.
  Task HideSelf() {
    Note("before");
    gameObject().SetActive(false);
    Note("after");
    co_await Wait(0.1);
    Note("never");
  }

  // Waits; however it ends, a guard local to it starts a Blink on next as the frame goes.
  Task Guarded(Recorder& next) {
    struct Guard {
      Recorder& next;
      ~Guard() { next.Blink(0, "after guard"); }
    } guard{next};
    co_await Wait(10);
  }

  // Throws (as a step whose store write fails would) after the wait; at once when seconds < 0.
  Task Fail(double seconds) {
    if (seconds >= 0) co_await Wait(seconds);
    throw std::runtime_error(label + " failed");
  }

  void Note(const std::string& what) {
    if (log) log->push_back(label + ":" + what + "@" + std::to_string(game().clock().frame()));
  }

  std::string label;
  std::vector<std::string>* log = nullptr;
  bool logUpdates = false;
  bool logStays = false;
  bool hideOnEnter = false;
  bool reshowOnDisable = false;
  // Runs once, inside the next Update.
  std::function<void()> onNextUpdate;
};

inline const ComponentRegistry& TestRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    r.Add<Recorder>("Recorder");
    return r;
  }();
  return registry;
}

inline std::string TestScenesDir() {
  return std::string(TARMAC_TEST_DATA_DIR) + "/scenes";
}

// A game at 60 frames per second on an in-memory store, with an empty scene to build in.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    GameOptions options;
    options.scenesDir = TestScenesDir();
    game = std::make_unique<Game>(store, TestRegistry(), options);
  }

  // Builds a scene with Build(scene) and makes it the active one.
  template <class BuildFn>
  void Open(BuildFn build) {
    auto scene = std::make_unique<Scene>(*game, "Test", 0);
    build(*scene);
    game->AdoptScene(std::move(scene));
  }
  GameObject& Object(Scene& scene, const std::string& name, GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent);
  }
  template <class T>
  T& Add(Scene& scene, GameObject& object, const char* type) {
    auto& c = static_cast<T&>(scene.AddComponent(object, *TestRegistry().Find(type)));
    if constexpr (std::is_same_v<T, Recorder>) {
      c.log = &log;
      c.label = object.name();
    }
    return c;
  }
  std::int64_t Frame() const { return game->clock().frame(); }
  std::vector<std::string> Kinds(const std::string& kind) const {
    std::vector<std::string> found;
    for (const TraceEvent& e : game->trace().Events())
      if (e.kind == kind) found.push_back(e.subject + (e.detail.empty() ? "" : " " + e.detail));
    return found;
  }

  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
  std::vector<std::string> log;
};

}  // namespace tarmac::testing
