#pragma once
// One game instance: the clock, the active scene, the services and the frame loop. Several games
// can run side by side in one process; nothing is shared between them but read-only tables.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/ProcessValues.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Scheduler.hpp"
#include "platform/core/Trace.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/services/EngineServices.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/Preferences.hpp"

namespace tarmac {

class Scene;
class ComponentRegistry;
class PreferenceStore;
class HeadlessAdvertising;
class HeadlessAnalytics;
class HeadlessDevice;

struct GameOptions {
  int framesPerSecond = 60;
  std::string scenesDir;  // empty: the project's scenes/ folder, or $TARMAC_SCENES
  int memoryMB = 4096;
  NetworkReachability network = NetworkReachability::ViaLocalAreaNetwork;
  bool analyticsAvailable = true;
  // Keep every trace event (the runner and the tests read them back). Off, the trace only passes
  // each event to its listener through one reused buffer, as the shipped game runs: a steady
  // frame then allocates nothing even while a label changes every frame.
  bool recordTrace = true;
};

class Game final : public Engine {
 public:
  // registry: the component classes scene files may name and the process-wide values, all the
  // engine knows of the game; it must outlive the game.
  Game(PreferenceStore& store, const ComponentRegistry& registry, GameOptions options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs one frame. The order below is the engine's contract; every Part relies on it:
  //  1. completions of asynchronous service calls (the analytics check) posted since last frame;
  //  2. pending Starts: every enabled component on an active object that has not started yet,
  //     in scene order, repeated until none is left (a Start may enable more);
  //  3. the physics steps that are due (fixed 0.02 s of scaled time; none at time scale 0), each
  //     followed by its reports: leaves, enters, stays, then collisions;
  //  4. every per-frame Update of enabled, started components on active objects, in scene order,
  //     then the tweens;
  //  5. the timed sequences whose waits have ended, in the order they became due;
  //  6. removals that are due (the sequences their objects owned end with them);
  //  7. the scene load requested during the frame, if any; the last request wins.
  // Anything a callback changes mid-walk (a removal, a load) waits for its step above, so no walk
  // ever sees a half-changed scene.
  void RunFrame();
  void RunFrames(int count);

  // Scene loading. A request takes effect at the end of the frame; a name or index that is not
  // in the build list is refused with a log line and the current scene stays.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Loads now, between frames (start-up and the runner). Returns false when refused.
  bool LoadSceneNow(const std::string& name);
  bool LoadSceneNow(int buildIndex);
  // Makes an already built scene the active one now, as a load would (tests and tools).
  void AdoptScene(std::unique_ptr<Scene> scene);
  // The active scene's build index, or -1 before the first load.
  int ActiveBuildIndex() const;
  const std::string& ActiveSceneName() const;
  Scene* scene() const { return scene_.get(); }
  const BuildList& buildList() const { return buildList_; }
  const std::string& scenesDir() const { return scenesDir_; }

  // Time.
  const Clock& clock() const override { return clock_; }
  double deltaTime() const { return clock_.deltaTime(); }
  double time() const { return clock_.time(); }
  // The fixed physics step, kPhysicsStepMicros, in seconds.
  double fixedDeltaTime() const {
    return static_cast<double>(kPhysicsStepMicros) / kMicrosPerSecond;
  }
  double timeScale() const { return clock_.timeScale(); }
  void SetTimeScale(double scale);

  // Services.
  Preferences& prefs() { return prefs_; }
  Advertising& ads();
  Analytics& analytics();
  Device& device();
  HeadlessDevice& headlessDevice() { return *device_; }
  HeadlessAnalytics& headlessAnalytics() { return *analytics_; }
  RenderSettings& render() { return render_; }
  AudioListener& listener() { return listener_; }
  Input& input() override { return input_; }
  VehicleRegistry& vehicles() override { return vehicles_; }
  Tweens& tweens() { return tweens_; }
  PhysicsWorld& physics() override { return *physics_; }
  Scheduler& scheduler() override { return scheduler_; }
  ProcessValues& values() { return values_; }
  Trace& trace() { return trace_; }
  const Trace& trace() const { return trace_; }
  const ComponentRegistry& registry() const { return registry_; }
  void Post(std::function<void()> fn) override;

  // Records an effect a player could notice; Engine's Warn and Log record through it.
  void Emit(std::string_view kind, std::string_view subject, std::string_view detail = {}) override;
  bool quitRequested() const { return quit_; }
  void RequestQuit() override { quit_ = true; }

 private:
  // The fixed physics step, in the clock's microseconds, so that the steps due are counted
  // exactly.
  static constexpr std::int64_t kPhysicsStepMicros = 20'000;

  // One physics step, kept out of line so that profiles show its share of a frame apart.
  [[gnu::noinline]] void StepPhysics();
  void DeliverReports();
  bool ApplyLoad(int buildIndex);
  void Replace(std::unique_ptr<Scene> next);
  std::optional<int> Resolve(const std::string& name) const;

  const ComponentRegistry& registry_;
  GameOptions options_;
  std::string scenesDir_;
  BuildList buildList_;
  Trace trace_;
  Clock clock_;
  ProcessValues values_;
  Preferences prefs_;
  std::unique_ptr<HeadlessAdvertising> ads_;
  std::unique_ptr<HeadlessAnalytics> analytics_;
  std::unique_ptr<HeadlessDevice> device_;
  RenderSettings render_;
  AudioListener listener_;
  Input input_;
  VehicleRegistry vehicles_;
  Tweens tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<PhysicsReport> reports_;
  std::int64_t physicsMicros_ = 0;
  std::unique_ptr<Scene> scene_;
  // Declared after the scene so that sequence frames die before the components they point at.
  Scheduler scheduler_;
  std::optional<int> pendingLoad_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;
  bool quit_ = false;
};

}  // namespace tarmac
