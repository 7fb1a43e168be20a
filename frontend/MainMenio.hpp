#pragma once
// The main menu: name, avatar and coins, the menu's music and sound, the settings of the career
// and parking modes, the control style, the career level list, the ways into the other modes and
// the five web pages. The garage (Vehicalselection) and the mode choice are panels of its scene.
#include <cstdint>

#include "platform/components/Button.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Game;

class MainMenio : public Component {
 public:
  static void Describe(Schema<MainMenio>& s);
  void Start() override;

  // The career level, 0-based; set by `levels`, read when the career scene starts.
  static std::int32_t& levelNo(Game& game);

  // Button actions. The music and sound actions only write the keys; the scene's wiring turns
  // the switch faces and the menu's sources at the press.
  void musicOn();
  void musicOff();
  void soundOn();
  void soundOff();
  void ScreenTouch();
  void SteeringControl();
  // Loading panel around an interstitial, then the garage.
  void PlayBtn();
  // From the mode choice back to the garage.
  void BackBtn();
  // Sets the career level and enters the career after an advert break.
  void levels(int levels);
  void parking();
  void racing();
  void Open_world();
  void Show_Bottom();
  void hide_Bottom();
  void GameQuit();
  void privacypolicy();
  void Rateus();
  void MoreGames();
  void UTM();
  void BustAd();
  // No effect of their own: the scene wires the panel changes around them.
  void SaveSetting() {}
  void exit() {}
  void NoBtn() {}

  ObjectRef MainMenioPanel, SettingPanel, ExitPanel, LevelSelectionPanel, ModeSelectionPanel;
  ObjectRef Gargae, LoadingPanel, loadingpanel2;
  ObjectRef musicc, soundd;
  ObjectRef musicOnbtn, musicOffBtn, SoundOnBtn, SoundOffbtn;
  // Element n is the button of career level n + 2 (levelNo n + 1), opened by "Levels" + n.
  ComponentRefList<Button> LevelBtn;
  // One picture per avatar index, in the profile screen's order.
  ObjectRefList user_Avtar;
  ComponentRef<Text> user_Name;
  ComponentRef<Text> totalCoins, totalcoinmode, totalcoin_level;

  static constexpr int kStartCredit = 500;
  // Devices with at most kLowMemoryMB draw shaders up to the lower level of detail.
  static constexpr int kLowMemoryMB = 2048;
  static constexpr int kLowMemoryShaderLOD = 300;
  static constexpr int kShaderLOD = 600;

 private:
  // The start-up advert break, ending on the main menu panel.
  Task Delay();
  // The career advert break, ending in the career entry.
  Task LoadingScene();
  // The play advert break (no banner), ending on the garage.
  Task OpenGarage();
  // Shows a menu switch as its inverted key reads: 0 = on (source active, on face shown),
  // 1 = off (source inactive, off face shown).
  void ShowSwitch(const char* invertedKey, const ObjectRef& source, const ObjectRef& offFace,
                  const ObjectRef& onFace);
  void ShowBalance();
};

}  // namespace tarmac
