// libFuzzer target: any bytes given to the scenario parser either parse or raise ScenarioError,
// never anything worse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/runner/Scenario.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tarmac::ParseScenario(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
  } catch (const tarmac::ScenarioError&) {
  }
  return 0;
}
