// libFuzzer target: the real game. The first byte picks a scene of the project's build list, the
// rest is a scenario played on it (after a load of that scene), so fuzzed calls, volume events,
// touches and loads reach every manager and rule. Nothing may crash, hang or trip a sanitizer;
// failed expectations and refused steps are fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioCommands.hpp"
#include "app/runner/ScenarioRunner.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace {

const tarmac::BuildList& Scenes() {
  static const tarmac::BuildList list = tarmac::BuildList::Load(TARMAC_FUZZ_SCENES_DIR);
  return list;
}

// A drive or a wait of more than 500 frames (8.3 s) would make one input take seconds, so they
// are left to scripts/soak.py, which plays drives along the scenes' routes and waits of up to
// 40 s.
// `scenes` is left out because it would play on other scenes than the game's.
bool Quick(const tarmac::Command& c) {
  if (c.verb == "scenes") return false;
  return tarmac::PlaysFor(c, 60) <= 500.0 / 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& entries = Scenes().entries();
  const std::string& scene = entries[data[0] % entries.size()].name;
  std::string text = "allow warnings\nload " + scene + "\n" +
                     std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  tarmac::Scenario scenario;
  try {
    scenario = tarmac::ParseScenario(text, "fuzz.scn");
  } catch (const tarmac::ScenarioError&) {
    return 0;
  }
  if (scenario.commands.size() > 64) return 0;
  for (const tarmac::Command& c : scenario.commands)
    if (!Quick(c)) return 0;
  tarmac::MemoryPreferenceStore store;
  tarmac::RunOptions options;
  options.scenesDir = TARMAC_FUZZ_SCENES_DIR;
  options.store = &store;
  tarmac::RunScenario(scenario, options);
  return 0;
}
