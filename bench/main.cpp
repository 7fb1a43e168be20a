// The benchmark binary. Without arguments (or with Google Benchmark's own), times a frame of each
// scene and counts its heap allocations. `tarmac_bench --frames SCENE N` plays N frames of one
// scene with callgrind's statistics zeroed just before them and dumped just after, for
// scripts/callgrind.sh.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "bench/BenchScenes.hpp"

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

namespace tarmac::bench {
namespace {

void BM_Scene(benchmark::State& state, std::string scene) {
  BenchGame bench(scene);
  Game& game = bench.game();
  std::size_t before = allocations.load();
  std::size_t events = bench.events();
  std::int64_t frames = 0;
  for (auto _ : state) {
    game.RunFrame();
    ++frames;
  }
  std::size_t made = allocations.load() - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(frames));
  state.counters["events/frame"] = benchmark::Counter(static_cast<double>(bench.events() - events) /
                                                      static_cast<double>(frames));
}

int PlayFrames(const std::string& scene, int frames) {
  BenchGame bench(scene);
  Game& game = bench.game();
  std::size_t before = allocations.load();
  std::size_t events = bench.events();
  int allocating = 0;  // frames that allocated at all: a steady frame allocates nothing
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < frames; ++i) {
    std::size_t start = allocations.load();
    game.RunFrame();
    if (allocations.load() != start) ++allocating;
  }
  CALLGRIND_DUMP_STATS_AT("frames");
  std::printf("%s: %d frames, %zu allocations, %d frames allocating, %zu trace events\n",
              scene.c_str(), frames, allocations.load() - before, allocating,
              bench.events() - events);
  return 0;
}

}  // namespace
}  // namespace tarmac::bench

constexpr int kMeasuredFrames = 300;

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--frames") == 0)
    return tarmac::bench::PlayFrames(argv[2], std::atoi(argv[3]));
  for (const tarmac::bench::BenchScene& scene : tarmac::bench::BenchScenes())
    // The same 300 frames callgrind measures: left to choose, the library would play millions
    // of frames and time a career whose drive ended long before.
    benchmark::RegisterBenchmark(scene.name, tarmac::bench::BM_Scene, std::string(scene.name))
        ->Iterations(kMeasuredFrames);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
