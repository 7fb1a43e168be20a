// The cost of one frame of a busy synthetic scene, and the heap allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

// Counts every heap allocation of the process; only this benchmark binary replaces the allocator.
namespace {
std::atomic<std::size_t> allocations{0};
}
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tarmac {
namespace {

// Per-frame work like a manager's: reads the clock and a transform.
class Spinner : public Component {
 public:
  void Update() override {
    gameObject().rotation.y += 90 * game().deltaTime();
    if (gameObject().rotation.y > 360) gameObject().rotation.y -= 360;
  }
  // A sequence that waits, steps and waits again for ever, as a blinking hint does.
  Task Blink() {
    for (;;) {
      co_await Wait(0.5);
      gameObject().position.y = -gameObject().position.y;
    }
  }
};

const ComponentRegistry& BenchRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    r.Add<Spinner>("Spinner");
    return r;
  }();
  return registry;
}

struct BusyScene {
  BusyScene() {
    GameOptions options;
    options.scenesDir = std::string(TARMAC_SCENES_DIR);
    game = std::make_unique<Game>(store, BenchRegistry(), options);
    auto scene = std::make_unique<Scene>(*game, "Bench", 0);
    const ComponentRegistry& r = BenchRegistry();
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 200; ++i) {
      GameObject& o = scene->CreateObject("Object" + std::to_string(i));
      if (i < 100) {
        spinners.push_back(static_cast<Spinner*>(&scene->AddComponent(o, *r.Find("Spinner"))));
      } else {
        o.position = {0, 0, 10.0 * (i - 100)};
        scene->AddComponent(o, *r.Find("BoxVolume"));
      }
    }
    for (int i = 0; i < 5; ++i) {
      GameObject& car = scene->CreateObject("Car" + std::to_string(i));
      car.position = {0, 0, -20.0 * i};
      scene->AddComponent(car, *r.Find("Rigidbody"));
      scene->AddComponent(car, *r.Find("VehicleController"));
    }
    game->AdoptScene(std::move(scene));
    for (int i = 0; i < 50; ++i) spinners[static_cast<std::size_t>(i)]->Blink();
    for (int i = 0; i < 5; ++i)
      game->scene()
          ->FindByPath("Car" + std::to_string(i))
          ->GetComponent<VehicleController>()
          ->Cruise(40 + 10 * i);
    // Warm up: Starts, first overlaps, grown vectors.
    game->RunFrames(120);
  }
  MemoryPreferenceStore store;
  std::unique_ptr<Game> game;
};

void BM_Frame(benchmark::State& state) {
  BusyScene busy;
  std::size_t before = allocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    busy.game->RunFrame();
    ++frames;
  }
  std::size_t made = allocations.load() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(frames));
  state.counters["trace events"] =
      benchmark::Counter(static_cast<double>(busy.game->trace().Events().size()));
}
BENCHMARK(BM_Frame);

}  // namespace
}  // namespace tarmac

BENCHMARK_MAIN();
