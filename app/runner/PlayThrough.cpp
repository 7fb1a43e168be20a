
#include "app/Commands.hpp"
#include "app/runner/RunSetup.hpp"
#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioRunner.hpp"
#include "platform/store/Preferences.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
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
within 4.1 expect scene Splash_1
)",
    // The privacy screen: its loading panel for 3 s, then the accept button.
    R"(frames 1
within 3.1 expect shown Splash_1.Privacy_Panel
press Splash_1.Privacy_Panel/Accept
frames 2
expect scene profie
)",
    // The profile: country, gender, avatar and name, then on to the main menu.
    R"(press profilee.miniCountry[0]
press profilee.countryP/Next
press profilee.genderPanel/Male
press profilee.miniAvtar[0]
press profilee.male_avtarP/Next
within 6.1 expect inactive profilee.LOADING
type profilee.nameInputField "Player"
press profilee.nameP/Next
frames 1
expect scene MainMenio
)",
    // The main menu, its start-up advert break, the garage and the mode choice.
    R"(within 6.1 expect shown MainMenio.MainMenioPanel
press MainMenio.MainMenioPanel/Play
within 6.1 expect shown MainMenio.Gargae
frames 1
press Vehicalselection.selectButton
within 6.1 expect shown MainMenio.ModeSelectionPanel
press MainMenio.ModeSelectionPanel/Career
press MainMenio.LevelSelectionPanel/Level1
)",
    // Career level 1: the career advert break, then the career entry goes straight on to the
    // career scene; the level is driven along its route with the left indicator, won, and the
    // next level started.
    R"(within 6.1 expect scene GamePlay
expect value MainMenio.levelNo 0
frames 1
within 6.1 expect shown GameManager.VHXCanvas
drive to tag:Okay at 30
press Player.OkayPanel/OkBtn
press Player.Left_Ind_Btn_On
drive to Levels/Level1/Ind1 at 30
press Player.Left_Ind_Btn_On
drive to Levels/Level1/Ind2 at 30
press Player.Left_Ind_Btn_On
drive to Levels/Level1/Ind3 at 30
drive to tag:finish at 30
within 7.6 expect shown Player.YouWinPanel
expect pref Levels0 1
)",
    // The next level: an advert break, then the career scene again with level 2.
    R"(mark
press Player.YouWinPanel/NextBtn
expect value MainMenio.levelNo 1
within 6.1 expect count load GamePlay 1
frames 1
expect shown GameManager.StartCam_L2
)",
};

// After the career: home to the menu, the garage and the racing selection, then racing level 1
// (its intro, the start-engine press) driven to the finish ahead of the computer cars and won.
std::string RaceStages() {
  return R"(call GameManager.Home
within 6.1 expect scene MainMenio
frames 1
within 6.1 expect shown MainMenio.MainMenioPanel
press MainMenio.MainMenioPanel/Play
within 6.1 expect shown MainMenio.Gargae
frames 1
press Vehicalselection.selectButton
within 6.1 expect shown MainMenio.ModeSelectionPanel
press MainMenio.ModeSelectionPanel/Racing
frames 2
expect scene Levelselection_racing
press Canvas/Level1
within 6.1 expect scene Gameplay_racing
frames 1
within 30.6 expect shown Gamemanager_racing.startengine
press Gamemanager_racing.startengine
drive to tag:Complete at 100
within 19.1 expect shown Gamemanager_racing.completepanel
expect pref LevelSelection_racing0 1
)";
}

std::string JoinStages() {
  std::string text = "# The built-in first session of `tarmac play-through`.\n";
  for (const char* stage : kStages) text += stage;
  text += RaceStages();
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
  try {
    RunResult result = RunScenario(ParseScenario(PlayThroughScenario(), "play-through"), options);
    if (!result.passed) out << result.failure << '\n';
    PrintProgress(*store, out);
    return result.passed ? 0 : 1;
  } catch (const PreferenceStoreError& e) {
    // The store failed after it opened (a full disk, a file damaged meanwhile).
    out << e.what() << '\n';
    return 1;
  }
}

}  // namespace tarmac
