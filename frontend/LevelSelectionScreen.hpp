#pragma once
// What the parking, open-world and racing level selections share: a list of level buttons opened
// from the mode's own keys, a choice that stores the level at once and loads the mode's scene
// after an advert break, and a way back. Each screen is a class of its own that names its keys,
// its level number and its scenes.
#include <cstdint>

#include "platform/components/Button.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Game;

struct LevelScreenSettings {
  const char* unlockPrefix;                  // element n is opened by prefix + n
  std::int32_t& (*levelNumber)(Game& game);  // the mode's process-wide level number
  const char* modeScene;                     // loaded after a choice
  const char* backScene;                     // loaded by Back
  bool appliesModeAudio;  // "music" and "sound" switch the screen's sources; listener volume 1
  bool showsCoins;        // the balance is written into totalcoins
};

class LevelSelectionScreen : public Component {
 public:
  void Start() override;

  // Button actions.
  // Stores LevelS as the mode's level number at once, then the advert break and the mode scene.
  void SelectLevel(int LevelS);
  void Back();

  // Element n is the button of the level after level n; the first level's button stands outside
  // the list, built playable by the scene.
  ComponentRefList<Button> LevelButton;
  ObjectRef loading_p;
  ComponentRef<Text> totalcoins;

 protected:
  explicit LevelSelectionScreen(const LevelScreenSettings& settings) : settings_(settings) {}
  template <class Screen>
  static void DescribeCommon(Schema<Screen>& s) {
    s.template Components<Button>("LevelButton", &Screen::LevelButton, "Button");
    s.Object("loading_p", &Screen::loading_p);
    s.template Component<Text>("totalcoins", &Screen::totalcoins, "Text");
    s.Action("SelectLevel", &Screen::SelectLevel);
    s.Action("Back", &Screen::Back);
  }
  // Only the parking screen has its own music and sound sources.
  virtual void ApplyModeAudio() {}

 private:
  Task Delay_Levels();
  const LevelScreenSettings& settings_;
};

}  // namespace tarmac
