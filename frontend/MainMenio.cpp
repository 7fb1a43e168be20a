/*
 * Drives the main menu scene. Start fills in the name, avatar, switches and balance from the saved
 * keys, then sets off Delay, which ends on the menu panel. The career and the garage are reached
 * through coroutines that wait for an advert break and change the scene or the panels only
 * afterwards, while the other modes load at once. Music and sound are each kept under two keys of
 * opposite sense, which have to be written together.
 */
#include "frontend/MainMenio.hpp"

#include <string>

#include "frontend/LevelButtons.hpp"
#include "frontend/WebLinks.hpp"
#include "platform/core/Game.hpp"
#include "state/AdvertBreak.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

void MainMenio::Describe(Schema<MainMenio>& s) {
  s.Object("MainMenioPanel", &MainMenio::MainMenioPanel);
  s.Object("SettingPanel", &MainMenio::SettingPanel);
  s.Object("ExitPanel", &MainMenio::ExitPanel);
  s.Object("LevelSelectionPanel", &MainMenio::LevelSelectionPanel);
  s.Object("ModeSelectionPanel", &MainMenio::ModeSelectionPanel);
  s.Object("Gargae", &MainMenio::Gargae);
  s.Object("LoadingPanel", &MainMenio::LoadingPanel);
  s.Object("loadingpanel2", &MainMenio::loadingpanel2);
  s.Object("musicc", &MainMenio::musicc);
  s.Object("soundd", &MainMenio::soundd);
  s.Object("musicOnbtn", &MainMenio::musicOnbtn);
  s.Object("musicOffBtn", &MainMenio::musicOffBtn);
  s.Object("SoundOnBtn", &MainMenio::SoundOnBtn);
  s.Object("SoundOffbtn", &MainMenio::SoundOffbtn);
  s.Components<Button>("LevelBtn", &MainMenio::LevelBtn, "Button");
  s.Objects("user_Avtar", &MainMenio::user_Avtar);
  s.Component<Text>("user_Name", &MainMenio::user_Name, "Text");
  s.Component<Text>("totalCoins", &MainMenio::totalCoins, "Text");
  s.Component<Text>("totalcoinmode", &MainMenio::totalcoinmode, "Text");
  s.Component<Text>("totalcoin_level", &MainMenio::totalcoin_level, "Text");

  s.Action("musicOn", &MainMenio::musicOn);
  s.Action("musicOff", &MainMenio::musicOff);
  s.Action("soundOn", &MainMenio::soundOn);
  s.Action("soundOff", &MainMenio::soundOff);
  s.Action("ScreenTouch", &MainMenio::ScreenTouch);
  s.Action("SteeringControl", &MainMenio::SteeringControl);
  s.Action("PlayBtn", &MainMenio::PlayBtn);
  s.Action("BackBtn", &MainMenio::BackBtn);
  s.Action("levels", &MainMenio::levels);
  s.Action("parking", &MainMenio::parking);
  s.Action("racing", &MainMenio::racing);
  s.Action("Open_world", &MainMenio::Open_world);
  s.Action("Show_Bottom", &MainMenio::Show_Bottom);
  s.Action("hide_Bottom", &MainMenio::hide_Bottom);
  s.Action("GameQuit", &MainMenio::GameQuit);
  s.Action("privacypolicy", &MainMenio::privacypolicy);
  s.Action("Rateus", &MainMenio::Rateus);
  s.Action("MoreGames", &MainMenio::MoreGames);
  s.Action("UTM", &MainMenio::UTM);
  s.Action("BustAd", &MainMenio::BustAd);
  s.Action("SaveSetting", &MainMenio::SaveSetting);
  s.Action("exit", &MainMenio::exit);
  s.Action("NoBtn", &MainMenio::NoBtn);
}

std::int32_t& MainMenio::levelNo(Game& game) {
  return CareerLevel(game);
}

void MainMenio::Start() {
  Game& g = game();
  // The limit itself counts as low memory: a device reporting 2048 MB gets 300, one reporting 2049
  // MB gets 600.
  g.render().SetShaderLOD(g.device().MemoryMB() <= kLowMemoryMB ? kLowMemoryShaderLOD : kShaderLOD);
  SetLabel(user_Name, g.prefs().GetString(keys::kAvatarName));
  // Switches one picture on and none off, so the scene has to start with the others hidden. The
  // index is the one profilee::avtars saved.
  user_Avtar.SetActive(g.prefs().GetInt(keys::kAvatar), true);
  g.SetTimeScale(1);
  ShowSwitch(keys::kMusicMain, musicc, musicOffBtn, musicOnbtn);
  ShowSwitch(keys::kSoundMain, soundd, SoundOffbtn, SoundOnBtn);
  // The start-up gift comes only while the menu sound is on; with it off the labels still show
  // the true balance rather than the scene's placeholder text.
  if (g.prefs().GetInt(keys::kSoundMain) == 0) g.prefs().Credit(keys::kTotalCash, kStartCredit);
  // Has to come after the credit so that the labels include it: with the sound on, a saved balance
  // of 1200 shows as 1700.
  ShowBalance();
  g.listener().SetVolume(1);
  UnlockLevelButtons(g, LevelBtn, keys::kLevels);
  // Not awaited: Delay runs to its first wait and returns here, so the rest of Start is done while
  // the advert break is still going on.
  Delay();
  // Delay's first step asked for the banner; the menu keeps the bottom left clear.
  g.ads().HideBottomLeftBanner();
}

void MainMenio::ShowSwitch(const char* invertedKey, const ObjectRef& source,
                           const ObjectRef& offFace, const ObjectRef& onFace) {
  std::int32_t off = game().prefs().GetInt(invertedKey);
  // With a value other than 0 or 1 the source and both faces keep the state the scene gave them.
  if (off != 0 && off != 1) return;
  source.SetActive(off == 0);
  offFace.SetActive(off == 1);
  onFace.SetActive(off == 0);
}

// Reads the balance once, so the three labels agree. Start is the only caller, so new code in this
// class that changes the coins later has to call it again.
void MainMenio::ShowBalance() {
  std::string balance = std::to_string(game().prefs().GetInt(keys::kTotalCash));
  SetLabel(totalCoins, balance);
  SetLabel(totalcoinmode, balance);
  SetLabel(totalcoin_level, balance);
}

Task MainMenio::Delay() {
  co_await AdvertBreak(*this, LoadingPanel, Banner::ShowThenHide);
  // Each panel named here is set outright, so the menu comes up the same whatever state the scene
  // gave them. Gargae and loadingpanel2 are not touched.
  LoadingPanel.SetActive(false);
  MainMenioPanel.SetActive(true);
  SettingPanel.SetActive(false);
  ExitPanel.SetActive(false);
  LevelSelectionPanel.SetActive(false);
  ModeSelectionPanel.SetActive(false);
}

Task MainMenio::LoadingScene() {
  co_await AdvertBreak(*this, LoadingPanel, Banner::ShowThenHide);
  // LoadingPanel is not switched off here as it is in Delay, because this scene is about to be
  // replaced.
  game().LoadScene(scenes::kCareerEntryIndex);
}

Task MainMenio::OpenGarage() {
  co_await AdvertBreak(*this, loadingpanel2, Banner::None);
  loadingpanel2.SetActive(false);
  // The first showing runs the garage's Start, which selects vehicle 0. Later showings, such as
  // the one from BackBtn, only switch the panel on again and keep the selection.
  Gargae.SetActive(true);
  MainMenioPanel.SetActive(false);
}

// On is 1 under kMusic but 0 under kMusicMain. ShowSwitch reads only the inverted key, so changing
// one without the other would leave the two contradicting each other.
void MainMenio::musicOn() {
  game().prefs().SetInt(keys::kMusic, 1);
  game().prefs().SetInt(keys::kMusicMain, 0);
}

void MainMenio::musicOff() {
  game().prefs().SetInt(keys::kMusic, 0);
  game().prefs().SetInt(keys::kMusicMain, 1);
}

// Same pair of opposite keys as for the music. The 0 under kSoundMain is also the value Start
// tests before it gives its credit.
void MainMenio::soundOn() {
  game().prefs().SetInt(keys::kSound, 1);
  game().prefs().SetInt(keys::kSoundMain, 0);
}

void MainMenio::soundOff() {
  game().prefs().SetInt(keys::kSound, 0);
  game().prefs().SetInt(keys::kSoundMain, 1);
}

// Saved as 1 for touch buttons, where SteeringControl saves 0 for the wheel. The style is also set
// on the vehicles at once, so the choice does not wait for the key to be read again.
void MainMenio::ScreenTouch() {
  Game& g = game();
  g.prefs().SetInt(keys::kControl, 1);
  g.vehicles().SetControlStyle(ControlStyle::TouchButtons);
  if (g.prefs().GetInt(keys::kControl) == 1)
    g.vehicles().SetControlStyle(ControlStyle::TouchButtons);
}

void MainMenio::SteeringControl() {
  Game& g = game();
  g.prefs().SetInt(keys::kControl, 0);
  g.vehicles().SetControlStyle(ControlStyle::SteeringWheel);
  if (g.prefs().GetInt(keys::kControl) == 0)
    g.vehicles().SetControlStyle(ControlStyle::SteeringWheel);
}

void MainMenio::PlayBtn() {
  OpenGarage();
}

void MainMenio::BackBtn() {
  game().ads().HideBottomLeftBanner();
  ModeSelectionPanel.SetActive(false);
  Gargae.SetActive(true);
}

void MainMenio::levels(int levels) {
  // Written before the break, since LoadingScene is passed no level and loads the same entry scene
  // each time. The number is 0-based: levels(2) picks the third career level.
  levelNo(game()) = levels;
  LoadingScene();
}

void MainMenio::parking() {
  game().LoadScene(scenes::kParkingSelection);
}

void MainMenio::racing() {
  game().LoadScene(scenes::kRacingSelection);
}

void MainMenio::Open_world() {
  // The load takes effect at the end of the frame, so the panel shows until the scene goes.
  game().LoadScene(scenes::kOpenWorldSelection);
  loadingpanel2.SetActive(true);
}

void MainMenio::Show_Bottom() {
  game().ads().ShowBottomLeftBanner();
}

void MainMenio::hide_Bottom() {
  game().ads().HideBottomLeftBanner();
}

void MainMenio::GameQuit() {
  game().device().Quit();
}

void MainMenio::privacypolicy() {
  game().device().OpenURL(web_links::kPrivacyPolicy);
}

void MainMenio::Rateus() {
  game().device().OpenURL(web_links::kStorePage);
}

void MainMenio::MoreGames() {
  game().device().OpenURL(web_links::kDeveloperPage);
}

void MainMenio::UTM() {
  game().device().OpenURL(web_links::kPromotedGame1);
}

void MainMenio::BustAd() {
  game().device().OpenURL(web_links::kPromotedGame2);
}

}  // namespace tarmac
