/*
 * Leads the player through a chain of panels, in which a button action hides the panel just
 * finished and shows the next. The country and avatar actions write their index through references
 * to shared selection state, so the choice is not tied to this screen. The name travels from the
 * input field to the label and from the label into the preferences, after which the main menu is
 * loaded. Go by the bodies for the order: saveAvtarBtn closes the country panel and saveCountryBtn
 * closes the avatar panels.
 */
#include "frontend/profilee.hpp"

#include "platform/core/Game.hpp"
#include "state/AdvertBreak.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

void profilee::Describe(Schema<profilee>& s) {
  s.Object("countryP", &profilee::countryP);
  s.Object("genderPanel", &profilee::genderPanel);
  s.Object("male_avtarP", &profilee::male_avtarP);
  s.Object("female_avtarP", &profilee::female_avtarP);
  s.Object("nameP", &profilee::nameP);
  s.Object("LOADING", &profilee::LOADING);
  s.Objects("miniCountry", &profilee::miniCountry);
  s.Objects("proAvtar", &profilee::proAvtar);
  s.Objects("miniAvtar", &profilee::miniAvtar);
  s.Component<InputField>("nameInputField", &profilee::nameInputField, "InputField");
  s.Component<Text>("displayText", &profilee::displayText, "Text");
  s.Component<InputField>("ageInputField", &profilee::ageInputField, "InputField", Need::Optional);
  s.Component<Text>("age_displayText", &profilee::age_displayText, "Text", Need::Optional);

  s.Action("countrySelect", &profilee::countrySelect);
  s.Action("saveAvtarBtn", &profilee::saveAvtarBtn);
  s.Action("male_Gender", &profilee::male_Gender);
  s.Action("female_Gender", &profilee::female_Gender);
  s.Action("avtars", &profilee::avtars);
  s.Action("saveCountryBtn", &profilee::saveCountryBtn);
  s.Action("OnSubmitButtonClicked", &profilee::OnSubmitButtonClicked);
  s.Action("Nextscene", &profilee::Nextscene);
  s.Action("OkBtn", &profilee::OkBtn);
}

std::int32_t& profilee::avt(Game& game) {
  return ChosenAvatar(game);
}

std::int32_t& profilee::con(Game& game) {
  return ChosenCountry(game);
}

void profilee::Start() {
  SetActive(*this, countryP, true, "countryP");
}

void profilee::countrySelect(int count) {
  // A country without a button is refused whole: nothing is highlighted or held.
  GameObject* chosen = Element(*this, miniCountry, count, "miniCountry");
  if (!chosen) return;
  con(game()) = count;
  // The mark is cleared on the whole list first, so only the chosen country stays highlighted. The
  // mark is the first child of each button.
  for (const ObjectRef& country : miniCountry)
    SetFirstChildActive(*this, country.get(), false, "miniCountry");
  SetFirstChildActive(*this, chosen, true, "miniCountry");
}

void profilee::saveAvtarBtn() {
  SetActive(*this, countryP, false, "countryP");
  SetActive(*this, genderPanel, true, "genderPanel");
}

void profilee::male_Gender() {
  SetActive(*this, genderPanel, false, "genderPanel");
  SetActive(*this, male_avtarP, true, "male_avtarP");
}

void profilee::female_Gender() {
  SetActive(*this, genderPanel, false, "genderPanel");
  SetActive(*this, female_avtarP, true, "female_avtarP");
}

void profilee::avtars(int avtar) {
  // An avatar without a picture and a button is refused whole, so no index that the main menu
  // could not show is ever saved.
  GameObject* picture = Element(*this, proAvtar, avtar, "proAvtar");
  // The button is looked up only when the picture exists, so the single test of button below
  // covers both.
  GameObject* button = picture ? Element(*this, miniAvtar, avtar, "miniAvtar") : nullptr;
  if (!button) return;
  avt(game()) = avtar;
  SetAllActive(*this, proAvtar, false, "proAvtar");
  for (const ObjectRef& mini : miniAvtar)
    SetFirstChildActive(*this, mini.get(), false, "miniAvtar");
  picture->SetActive(true);
  SetFirstChildActive(*this, button, true, "miniAvtar");
  game().prefs().SetInt(keys::kAvatar, avtar);
}

// Both avatar panels are hidden because the gender choice that opened one of them is not recorded.
void profilee::saveCountryBtn() {
  SetActive(*this, male_avtarP, false, "male_avtarP");
  SetActive(*this, female_avtarP, false, "female_avtarP");
  SetActive(*this, nameP, true, "nameP");
}

// Without an input field the label keeps the text it had.
void profilee::OnSubmitButtonClicked() {
  InputField* field = nameInputField.get();
  if (!field) {
    game().Warn("profilee.nameInputField is missing");
    return;
  }
  SetLabel(*this, displayText, field->text(), "displayText");
}

// The order matters: the label has to take the typed name before save_delay reads it back.
void profilee::Nextscene() {
  OnSubmitButtonClicked();
  save_delay();
}

// Saves the label's text and not the field's, so only an accepted name is stored; a missing label
// saves an empty name.
Task profilee::save_delay() {
  Text* shown = displayText.get();
  game().prefs().SetString(keys::kAvatarName, shown ? shown->text() : std::string());
  co_await NextFrame();
  game().LoadScene(scenes::kMainMenu);
}

void profilee::OkBtn() {
  OkDelay();
}

Task profilee::OkDelay() {
  co_await AdvertBreak(*this, LOADING, Banner::ShowThenHide);
  SetActive(*this, LOADING, false, "LOADING");
}

}  // namespace tarmac
