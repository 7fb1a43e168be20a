#pragma once
// Plays one scenario in a fresh game: runs its commands in order, prints the timeline as the
// trace grows, and stops at the first expectation that does not hold.
#include <ostream>
#include <string>

#include "app/runner/Scenario.hpp"

namespace tarmac {

class ComponentRegistry;
class PreferenceStore;

struct RunOptions {
  int framesPerSecond = 60;
  // The scenes folder; empty: the project's scenes/ (or $TARMAC_SCENES). A scenario's own
  // `scenes "DIR"` overrides it.
  std::string scenesDir;
  // The store the game reads and writes; nullptr: a fresh temporary store, removed afterwards.
  PreferenceStore* store = nullptr;
  // Where the live timeline goes (one line per trace event); nullptr: nowhere.
  std::ostream* timeline = nullptr;
  // A timeline line per second of real time with the player car's position and speed.
  bool positions = false;
  // Where the trace goes as JSON lines; nullptr: nowhere.
  std::ostream* trace = nullptr;
  // The component classes scenes may name; nullptr: every class of the game.
  const ComponentRegistry* registry = nullptr;
};

struct RunResult {
  bool passed = true;
  // "FILE:LINE: expected ..., found ..." when the scenario failed.
  std::string failure;
};

RunResult RunScenario(const Scenario& scenario, const RunOptions& options);

}  // namespace tarmac
