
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
// lands, its stage becomes what a player does there (the comment above each stage says what).
const char* const kStages[] = {
    // The start-up chain: the splash shows its banners and loads "Splash_1" 4 s later.
    R"(launch
expect scene Splash
wait 4
)",
    // The privacy screen: its loading panel for 3 s, then the privacy panel and its accept button
    // (then: within 4.1 expect scene Splash_1 / within 3.1 expect shown Splash_1.Privacy_Panel /
    // call Splash_1.Accept).
    R"(load Splash_1
wait 3
)",
    // The profile: country, gender, avatar and name, then on to the main menu (then:
    // call profilee.countrySelect 0 / call profilee.saveAvtarBtn / call profilee.male_Gender /
    // call profilee.avtars 1 / call profilee.saveCountryBtn / type profilee.nameInputField
    // "Player" / call profilee.Nextscene / within 1 expect scene MainMenio).
    R"(load profie
)",
    // The main menu and its start-up advert break, the garage and the mode choice (then:
    // within 6.1 expect shown MainMenio.MainMenioPanel / call MainMenio.PlayBtn / wait 6 /
    // call Vehicalselection.SelectVehicle / wait 6).
    R"(load MainMenio
wait 6
)",
    // Career level 1: the level button, the career advert break, the level driven along its route
    // with the left indicator on before the turn, won, and the next level started (then:
    // call MainMenio.levels 0 / within 6.1 expect scene GamePlay / call Player.LeftIndicatorOn /
    // drive to tag:finish at 40 / within 10 expect shown Player.YouWinPanel /
    // call GameManager.NextScene / within 6.1 expect value MainMenio.levelNo 1).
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
