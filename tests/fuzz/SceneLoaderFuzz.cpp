// libFuzzer target: any bytes as a scene file are refused with errors, or load; a scene that
// loads is opened and run for a few frames. Nothing may crash, hang or trip a sanitizer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.hpp"
#include "platform/core/Game.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace {

const std::string& ScenePath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/tarmac-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern + "/Fuzz.json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(ScenePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tarmac::MemoryPreferenceStore store;
  tarmac::GameOptions options;
  options.scenesDir = TARMAC_FUZZ_SCENES_DIR;
  tarmac::Game game(store, tarmac::GameComponents(), options);
  std::vector<std::string> errors;
  std::unique_ptr<tarmac::Scene> scene = tarmac::BuildScene(game, ScenePath(), "Fuzz", 0, errors);
  if (!scene) return 0;
  game.AdoptScene(std::move(scene));
  game.RunFrames(3);
  return 0;
}
