// libFuzzer target: any bytes as a scenario, played on the runner's test scenes. A scenario fails
// or passes; nothing may crash, hang or trip a sanitizer. Scripts that would run for long (waits
// beyond a few seconds, drives) are skipped so that each input stays quick.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioCommands.hpp"
#include "app/runner/ScenarioRunner.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace {

bool Quick(const tarmac::Command& c) {
  if (c.verb == "scenes") return false;
  return tarmac::PlaysFor(c, 60) <= 500.0 / 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarmac::Scenario scenario;
  try {
    scenario =
        tarmac::ParseScenario(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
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
