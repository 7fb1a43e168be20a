#pragma once
// The profile screen, shown on every launch: country, gender, avatar and name, in that order,
// then the main menu. The avatar is saved when tapped, the name when the player moves on; the
// country lives only for the process and the gender only picks the avatar panel.
#include <cstdint>

#include "platform/components/InputField.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Game;

class profilee : public Component {
 public:
  static void Describe(Schema<profilee>& s);
  void Start() override;

  // The chosen avatar and country.
  static std::int32_t& avt(Game& game);
  static std::int32_t& con(Game& game);

  // Button actions, in the order the panels lead through them.
  // Highlights country count (the index of its button in miniCountry).
  void countrySelect(int count);
  // The country panel's button: on to the gender choice.
  void saveAvtarBtn();
  void male_Gender();
  void female_Gender();
  // Shows and highlights avatar avtar and saves it as "Avtar" at once.
  void avtars(int avtar);
  // The avatar panels' button: on to the name.
  void saveCountryBtn();
  // Accepts the typed name into displayText.
  void OnSubmitButtonClicked();
  // Accepts the name, saves it as "AvtarName" and loads the main menu on the next frame.
  void Nextscene();
  // A loading panel around an interstitial; changes no panel.
  void OkBtn();

  ObjectRef countryP, genderPanel, male_avtarP, female_avtarP, nameP, LOADING;
  ObjectRefList miniCountry;
  ObjectRefList proAvtar;
  ObjectRefList miniAvtar;
  ComponentRef<InputField> nameInputField;
  ComponentRef<Text> displayText;
  // Carried by the screen; nothing reads or writes them.
  ComponentRef<InputField> ageInputField;
  ComponentRef<Text> age_displayText;

 private:
  Task save_delay();
  Task OkDelay();
};

}  // namespace tarmac
