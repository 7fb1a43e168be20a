
#include "app/Commands.hpp"
#include "app/RunSetup.hpp"
#include "app/Scenario.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/Preferences.hpp"
#include "platform/SqlitePreferenceStore.hpp"
#include "state/PrefKeys.hpp"

namespace tarmac {

namespace {

// The first session, stage by stage, in the order a new player meets the screens. This is the one
// place to extend: while a screen is not built yet its stage only loads its scene; when the screen
// lands, its stage becomes the presses and waits a player makes there.
const char* const kStages[] = {
    // The start-up chain: the splash shows its banners and moves on after 4 s.
    R"(launch
expect scene Splash
wait 4
)",
    // The privacy screen: its loading panel for 3 s, then the accept button.
    R"(load Splash_1
wait 3
)",
    // The profile: country, gender, avatar and name, then on to the main menu.
    R"(load profie
)",
    // The main menu, its start-up advert break, the garage and the mode choice.
    R"(load MainMenio
wait 6
)",
    // Career level 1: the career entry goes straight on to the career scene; the level is driven
    // along its route with the left indicator, won, and the next level started.
    R"(value MainMenio.levelNo 0
load Loading
expect scene GamePlay
wait 1
)",
};

std::string JoinStages() {
  std::string text = "# The built-in first session of `tarmac play-through`.\n";
  for (const char* stage : kStages) text += stage;
  return text;
}

// What a second run should show as kept: the balance and the career levels won.
void PrintProgress(PreferenceStore& store, std::ostream& out) {
  out << "balance: " << store.GetInt(keys::kTotalCash) << " coins\n";
  std::string levels;
  for (int n = 0; n <= 6; ++n) {
    std::string key = Key(keys::kLevels, n);
    if (store.GetInt(key) == 1) levels += (levels.empty() ? "" : ", ") + key;
  }
  out << "unlocked career levels: " << (levels.empty() ? "none" : levels) << '\n';
}

}  // namespace

const std::string& PlayThroughScenario() {
  static const std::string text = JoinStages();
  return text;
}

int PlayThrough(const RunSettings& settings, std::ostream& out) {
  RunSetup setup;
  std::string defaultPath;
  try {
    defaultPath = SqlitePreferenceStore::DefaultPath();
  } catch (const std::exception& e) {
    if (settings.prefsPath.empty()) {
      out << e.what() << '\n';
      return 1;
    }
  }
  if (!setup.Open(settings, defaultPath, out)) return 1;
  SqlitePreferenceStore* store = setup.store();
  const RunOptions& options = setup.options();
  out << "store: " << store->path() << '\n';
  RunResult result = RunScenario(ParseScenario(PlayThroughScenario(), "play-through"), options);
  if (!result.passed) out << result.failure << '\n';
  PrintProgress(*store, out);
  return result.passed ? 0 : 1;
}

}  // namespace tarmac
