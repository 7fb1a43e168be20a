/*
 * Owns one game's systems and drives them frame by frame. RunFrame advances the clock, runs posted
 * functions, takes the scene through starts, physics, updates, tweens, sequences and removals, and
 * then applies a queued load. LoadScene only queues a build index, while LoadSceneNow switches at
 * once. Both ways lead to ApplyLoad, which builds the new scene, and Replace, which clears what
 * belonged to the old one before opening it.
 */
#include "platform/core/Game.hpp"

#include <cstdlib>

#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/services/HeadlessServices.hpp"

namespace tarmac {

namespace {

std::string ScenesDirFor(const GameOptions& options) {
  if (!options.scenesDir.empty()) return options.scenesDir;
  // A variable that is set but empty counts as unset and falls through to the built-in directory.
  if (const char* env = std::getenv("TARMAC_SCENES"); env && *env) return env;
  return TARMAC_SCENES_DIR;
}

}  // namespace

Game::Game(PreferenceStore& store, const ComponentRegistry& registry, GameOptions options)
    : Engine(*this),
      registry_(registry),
      options_(options),
      scenesDir_(ScenesDirFor(options)),
      buildList_(BuildList::Load(scenesDir_)),
      clock_(options.framesPerSecond),
      values_(registry.values()),
      prefs_(store, *this),
      ads_(std::make_unique<HeadlessAdvertising>(*this)),
      analytics_(std::make_unique<HeadlessAnalytics>(*this, options.analyticsAvailable)),
      device_(std::make_unique<HeadlessDevice>(*this, options.memoryMB, options.network)),
      render_(*this),
      listener_(*this),
      vehicles_(*this),
      physics_(MakeBulletPhysics()),
      scheduler_(clock_) {
  // Room for 64 reports up front, so that ordinary physics steps need not grow the vector.
  reports_.reserve(64);
  trace_.SetRecording(options.recordTrace);
}

Game::~Game() {
  // Sequence frames first: their locals may point into the scene.
  scheduler_.EndAll();
}

Advertising& Game::ads() {
  return *ads_;
}
Analytics& Game::analytics() {
  return *analytics_;
}
Device& Game::device() {
  return *device_;
}

void Game::Emit(std::string_view kind, std::string_view subject, std::string_view detail) {
  trace_.Add(clock_.frame(), clock_.gameMicros(), clock_.realMicros(),
             scene_ ? std::string_view(scene_->name()) : std::string_view(), kind, subject, detail);
}

void Game::SetTimeScale(double scale) {
  clock_.SetTimeScale(scale);
  char text[32];
  // Traces the scale the clock settled on, not the one asked for: a request for 250 is recorded as
  // 100.
  std::snprintf(text, sizeof text, "%g", clock_.timeScale());
  Emit("timescale", "time", text);
}

void Game::Post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Game::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Game::RunFrame() {
  clock_.BeginFrame();
  {
    std::lock_guard lock(postedMutex_);
    // The swap keeps the lock short and lets the functions run without it. One that calls Post
    // again therefore does not deadlock, and its new function waits for the next frame.
    running_.swap(posted_);
  }
  for (auto& fn : running_) fn();
  running_.clear();
  if (!scene_) return;

  scene_->RunPendingStarts();

  // Takes as many fixed steps as game time has room for and leaves the rest for later frames: two
  // and a half steps behind means two steps now. At time scale 0 game time stands still, so no new
  // step comes due.
  while (physicsMicros_ + kPhysicsStepMicros <= clock_.gameMicros()) {
    physicsMicros_ += kPhysicsStepMicros;
    StepPhysics();
    DeliverReports();
  }

  scene_->RunUpdates();
  tweens_.Advance(clock_.deltaMicros());

  scheduler_.RunDue();

  scene_->FlushRemovals(clock_.gameMicros());
  scheduler_.Reap();

  // Loads wait until the scene's own code has finished for this frame, so a LoadScene call from an
  // Update does not destroy the object it runs in.
  if (pendingLoad_) {
    int index = *pendingLoad_;
    // Cleared before the attempt, so a scene that fails to build is not tried again every frame.
    pendingLoad_.reset();
    ApplyLoad(index);
  }
  input_.EndFrame();
}

void Game::StepPhysics() {
  physics_->Step(*scene_, fixedDeltaTime(), reports_);
}

void Game::DeliverReports() {
  // The step is over before any game code runs, so a callback never sees a half-done step.
  for (const PhysicsReport& report : reports_) {
    GameObject* a = report.body;
    GameObject* b = report.other;
    if (!a || !b) continue;
    // A callback earlier in this step hid one of the two: a hidden object takes no part in
    // physics, so it hears nothing more, and an enter or contact not told is reported afresh
    // once both are active and touching again (never a stay without its enter).
    if (!a->activeInHierarchy() || !b->activeInHierarchy()) {
      if (report.kind == PhysicsReport::Kind::Enter ||
          report.kind == PhysicsReport::Kind::Collision)
        physics_->Forget(report);
      continue;
    }
    auto deliver = [&report](GameObject& self, GameObject& other) {
      // Goes by index and reads the size each time, so the loop stays valid if a callback adds a
      // component.
      for (std::size_t c = 0; c < self.components().size(); ++c) {
        Component& component = *self.components()[c];
        switch (report.kind) {
          case PhysicsReport::Kind::Enter:
            component.OnTriggerEnter(other);
            break;
          case PhysicsReport::Kind::Stay:
            component.OnTriggerStay(other);
            break;
          case PhysicsReport::Kind::Exit:
            component.OnTriggerExit(other);
            break;
          case PhysicsReport::Kind::Collision:
            component.OnCollisionEnter(other);
            break;
        }
      }
    };
    // A touch is a trace event, so a scenario can count a barrier's touches.
    if (report.kind == PhysicsReport::Kind::Collision)
      Emit("touch", a->TraceName(), b->TraceName());
    // Both objects hear the report, the body's components first, each side being given the other.
    deliver(*a, *b);
    deliver(*b, *a);
  }
  reports_.clear();
}

std::optional<int> Game::Resolve(const std::string& name) const {
  return buildList_.IndexOf(name);
}

void Game::LoadScene(const std::string& name) {
  std::optional<int> index = Resolve(name);
  if (!index) {
    Emit("refused", name);
    Warn("scene \"" + name + "\" is not in the build list; staying in \"" + ActiveSceneName() +
         "\"");
    return;
  }
  // A later request in the same frame overwrites this one; the last valid one wins.
  pendingLoad_ = *index;
}

void Game::LoadScene(int buildIndex) {
  if (!buildList_.At(buildIndex)) {
    Emit("refused", std::to_string(buildIndex));
    Warn("build index " + std::to_string(buildIndex) + " is not in the build list; staying in \"" +
         ActiveSceneName() + "\"");
    return;
  }
  pendingLoad_ = buildIndex;
}

bool Game::LoadSceneNow(const std::string& name) {
  std::optional<int> index = Resolve(name);
  if (!index) {
    LoadScene(name);  // for its log line
    return false;
  }
  return ApplyLoad(*index);
}

bool Game::LoadSceneNow(int buildIndex) {
  if (!buildList_.At(buildIndex)) {
    // Called for its trace and warning only; the index is already known to be bad, so nothing is
    // queued.
    LoadScene(buildIndex);
    return false;
  }
  return ApplyLoad(buildIndex);
}

bool Game::ApplyLoad(int buildIndex) {
  // The index must be in the build list, because the result is dereferenced unchecked; the callers
  // check it or get it from Resolve.
  const BuildEntry& entry = *buildList_.At(buildIndex);
  std::vector<std::string> errors;
  // The new scene is built completely while the old one still stands, so a file with errors leaves
  // the current scene running.
  std::unique_ptr<Scene> next =
      BuildScene(*this, scenesDir_ + "/" + entry.file, entry.name, buildIndex, errors);
  if (!next) {
    for (const std::string& e : errors) Warn(e);
    Emit("refused", entry.name, "the scene file has errors");
    return false;
  }
  Replace(std::move(next));
  return true;
}

// The scene must not be null: Replace uses it straight away.
void Game::AdoptScene(std::unique_ptr<Scene> scene) {
  Replace(std::move(scene));
}

void Game::Replace(std::unique_ptr<Scene> next) {
  // Replacing the scene ends every sequence, tween, overlap and registration of the old one.
  scheduler_.EndAll();
  tweens_.Clear();
  physics_->Reset();
  vehicles_.ClearScene();
  // Drops a load queued earlier, so it cannot replace the new scene at the end of the frame. One
  // requested while the new scene opens comes later and is kept.
  pendingLoad_.reset();
  scene_.reset();
  scene_ = std::move(next);
  render_.StartSceneLighting();
  Emit("load", scene_->name());
  // Opened last, when scene_ already points to it, so that events from opening carry the new
  // scene's name and follow its load event.
  scene_->Open();
}

int Game::ActiveBuildIndex() const {
  return scene_ ? scene_->buildIndex() : -1;
}

const std::string& Game::ActiveSceneName() const {
  static const std::string none;
  return scene_ ? scene_->name() : none;
}

}  // namespace tarmac
