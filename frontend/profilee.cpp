/*
 * Leads the player through country, gender, avatar and name, one panel after another. Start shows
 * the first panel, and the buttons in between hide the current one and show the next. Choices are
 * stored when they are tapped, not when a panel is left: the country in con, the avatar in avt and
 * in its saved key. Nextscene ends the sequence by passing the typed name through displayText to
 * save_delay, which saves it and loads the main menu.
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

namespace {
// Takes the highlight (the first child) off every element still in the scene; a removed one is
// passed over without a word, as the list is only tidied here.
void ClearHighlights(const ObjectRefList& buttons) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons.refs()[i].get()) buttons.SetFirstChildActive(static_cast<std::int64_t>(i), false);
}
}  // namespace

void profilee::Start() {
  countryP.SetActive(true);
}

void profilee::countrySelect(int count) {
  // A country without a button is refused whole: nothing is highlighted or held.
  if (!miniCountry.Element(count)) return;
  // Held only in the shared choice; unlike the avatar, the country is not written to the prefs
  // here.
  con(game()) = count;
  ClearHighlights(miniCountry);
  miniCountry.SetFirstChildActive(count, true);
}

// Saves nothing itself: it moves from the country panel to the gender panel, and countrySelect has
// already stored the choice.
void profilee::saveAvtarBtn() {
  countryP.SetActive(false);
  genderPanel.SetActive(true);
}

void profilee::male_Gender() {
  genderPanel.SetActive(false);
  male_avtarP.SetActive(true);
}

void profilee::female_Gender() {
  genderPanel.SetActive(false);
  female_avtarP.SetActive(true);
}

void profilee::avtars(int avtar) {
  // An avatar without a picture and a button is refused whole, so no index that the main menu
  // could not show is ever saved.
  GameObject* picture = proAvtar.Element(avtar);
  if (!picture || !miniAvtar.Element(avtar)) return;
  avt(game()) = avtar;
  // The old picture and highlight go before the new ones come, so tapping the current avatar again
  // leaves it shown.
  proAvtar.SetAllActive(false);
  ClearHighlights(miniAvtar);
  picture->SetActive(true);
  miniAvtar.SetFirstChildActive(avtar, true);
  // The main menu uses this number as an index into user_Avtar, so that list and proAvtar must
  // keep the same order.
  game().prefs().SetInt(keys::kAvatar, avtar);
}

void profilee::saveCountryBtn() {
  // Both avatar panels are hidden because the gender choice is not recorded anywhere; only one of
  // them was opened.
  male_avtarP.SetActive(false);
  female_avtarP.SetActive(false);
  nameP.SetActive(true);
}

void profilee::OnSubmitButtonClicked() {
  InputField* field = nameInputField.Resolve();
  if (!field) return;
  SetLabel(displayText, field->text());
}

void profilee::Nextscene() {
  // Comes first because save_delay reads the name from displayText, not from the input field.
  OnSubmitButtonClicked();
  save_delay();
}

Task profilee::save_delay() {
  Text* shown = displayText.get();
  // Saved before the wait and the scene load, so the menu's Start finds the name. Without a label
  // an empty name is saved.
  game().prefs().SetString(keys::kAvatarName, shown ? shown->text() : std::string());
  co_await NextFrame();
  game().LoadScene(scenes::kMainMenu);
}

void profilee::OkBtn() {
  OkDelay();
}

Task profilee::OkDelay() {
  co_await AdvertBreak(*this, LOADING, Banner::ShowThenHide);
  LOADING.SetActive(false);
}

}  // namespace tarmac
