/*
 * Runs the garage from two pieces of shared state: the selected index behind _index, and the
 * preferences that hold the balance and one ownership flag per vehicle. The browsing, buying and
 * unlocking actions change that state first and then call SetVehicle, which redraws price,
 * buttons, balance and display from it, so no separate view state has to be kept in step. Choosing
 * a vehicle stores nothing more, because the index already holds the choice; it plays an advert
 * break and swaps the garage panel for the mode panel.
 */
#include "frontend/Vehicalselection.hpp"

#include <string>

#include "platform/core/Game.hpp"
#include "state/AdvertBreak.hpp"
#include "state/DeviceSettings.hpp"
#include "state/PrefKeys.hpp"
#include "state/Rewards.hpp"
#include "state/SceneLists.hpp"
#include "state/SceneNames.hpp"
#include "state/Selections.hpp"

namespace tarmac {

void Vehicalselection::Describe(Schema<Vehicalselection>& s) {
  s.Objects("Vehicle", &Vehicalselection::Vehicle);
  s.Objects("spec", &Vehicalselection::spec);
  s.Ints("VehiclePrice", &Vehicalselection::VehiclePrice, Need::Required);
  s.Object("carpossion", &Vehicalselection::carpossion);
  s.Component<Text>("price", &Vehicalselection::price, "Text");
  s.Component<Text>("totalCoins", &Vehicalselection::totalCoins, "Text");
  s.Object("buyButton", &Vehicalselection::buyButton);
  s.Object("unLockBtn", &Vehicalselection::unLockBtn);
  s.Object("selectButton", &Vehicalselection::selectButton);
  s.Object("buypanel", &Vehicalselection::buypanel);
  s.Object("cancelpanel", &Vehicalselection::cancelpanel);
  s.Object("no_Internet_Panel", &Vehicalselection::no_Internet_Panel);
  s.Object("LOADING", &Vehicalselection::LOADING);
  s.Object("mode", &Vehicalselection::mode);
  s.Object("garage_panle", &Vehicalselection::garage_panle);

  s.Action("Left", &Vehicalselection::Left);
  s.Action("Right", &Vehicalselection::Right);
  s.Action("Buy", &Vehicalselection::Buy);
  s.Action("Ok", &Vehicalselection::Ok);
  s.Action("unlockByAd", &Vehicalselection::unlockByAd);
  s.Action("SelectVehicle", &Vehicalselection::SelectVehicle);
  s.Action("Back", &Vehicalselection::Back);
}

std::int32_t& Vehicalselection::_index(Game& game) {
  return SelectedVehicle(game);
}

void Vehicalselection::Start() {
  Game& g = game();
  // A mismatch only warns: each later lookup checks its own list, so a short list costs a label or
  // a card and not the whole screen.
  if (spec.size() != Vehicle.size() || VehiclePrice.size() != Vehicle.size())
    g.Warn("Vehicalselection: Vehicle, spec and VehiclePrice differ in length");
  g.SetTimeScale(1);
  g.device().SetTargetFrameRate(kPlatformDefaultFrameRate);
  g.device().SetSleepTimeout(kNeverSleep);
  // Has to come before SetVehicle, which reads the index.
  _index(g) = 0;
  // Vehicle 0 is free: its flag is written on each start, so SetVehicle below finds it owned and
  // offers the select button.
  g.prefs().SetInt(Key(keys::kVehicle, 0), 1);
  SetLabel(*this, totalCoins, std::to_string(g.prefs().GetInt(keys::kTotalCash)), "totalCoins");
  SetVehicle();
  g.ads().HideBottomLeftBanner();
}

// Only a stored value of exactly 1 counts as owned.
bool Vehicalselection::Owned(int index) {
  return game().prefs().GetInt(Key(keys::kVehicle, index)) == 1;
}

void Vehicalselection::SetVehicle() {
  Game& g = game();
  int index = _index(g);
  if (Owned(index)) {
    SetLabel(*this, price, "Owned", "price");
    SetActive(*this, buyButton, false, "buyButton");
    SetActive(*this, unLockBtn, false, "unLockBtn");
    SetActive(*this, selectButton, true, "selectButton");
  } else {
    // Without a price for this index the label keeps its previous text.
    if (const int* cost = ElementAt(*this, VehiclePrice, index, "VehiclePrice"))
      SetLabel(*this, price, "$ " + std::to_string(*cost), "price");
    SetActive(*this, buyButton, true, "buyButton");
    SetActive(*this, unLockBtn, true, "unLockBtn");
    SetActive(*this, selectButton, false, "selectButton");
  }
  SetLabel(*this, totalCoins, std::to_string(g.prefs().GetInt(keys::kTotalCash)), "totalCoins");
  // Hiding the whole list first means no caller has to say which vehicle was on show before.
  DisableAllVehicles();
  if (GameObject* shown = Element(*this, Vehicle, index, "Vehicle")) shown->SetActive(true);
  if (GameObject* card = Element(*this, spec, index, "spec")) card->SetActive(true);
}

void Vehicalselection::DisableAllVehicles() {
  SetAllActive(*this, Vehicle, false, "Vehicle");
  SetAllActive(*this, spec, false, "spec");
}

// Has to run before the index moves, while _index still names the vehicle on show.
void Vehicalselection::ReturnShownVehicle() {
  GameObject* shown = Element(*this, Vehicle, _index(game()), "Vehicle");
  GameObject* spot = carpossion.get();
  if (shown && spot) shown->SetWorldPosition(spot->WorldPosition());
}

bool Vehicalselection::CanBrowse() {
  // Without vehicles the wrap would leave -1 in _index, which every mode indexes its cars with.
  if (Count() > 0) return true;
  game().Warn("Vehicalselection.Vehicle is empty: nothing to browse");
  return false;
}

void Vehicalselection::Left() {
  ReturnShownVehicle();
  Log("Left");
  if (CanBrowse()) {
    std::int32_t& index = _index(game());
    // Wraps at the front: with 5 vehicles, 3 goes to 2 and 0 goes to 4.
    index = index <= 0 ? Count() - 1 : index - 1;
  }
  SetVehicle();
}

void Vehicalselection::Right() {
  ReturnShownVehicle();
  Log("right");
  if (CanBrowse()) {
    std::int32_t& index = _index(game());
    // Wraps at the end: with 5 vehicles, 3 goes to 4 and 4 goes to 0.
    index = index < Count() - 1 ? index + 1 : 0;
  }
  SetVehicle();
}

// An owned vehicle is not charged again. For a new one the flag is written only after the debit
// has succeeded: with 500 coins and a price of 300 the balance falls to 200 and the vehicle is
// owned, while a price of 600 changes neither.
void Vehicalselection::Buy() {
  Game& g = game();
  int index = _index(g);
  if (!Owned(index)) {
    if (!InList(*this, VehiclePrice.size(), index, "VehiclePrice")) {
      // Nothing to sell.
    } else if (VehiclePrice[index] < 0) {
      // A price below zero would pay the player for the vehicle (and cannot always be negated).
      g.Warn("Vehicalselection.VehiclePrice[" + std::to_string(index) +
             "] is negative: nothing is sold");
    } else if (!g.prefs().Spend(keys::kTotalCash, VehiclePrice[index])) {
      // The balance does not cover the price (checked with the debit, so that two games on one
      // store cannot both spend the same coins).
      SetActive(*this, cancelpanel, true, "cancelpanel");
    } else {
      g.prefs().SetInt(Key(keys::kVehicle, index), 1);
      SetActive(*this, buypanel, true, "buypanel");
    }
  }
  SetVehicle();
}

void Vehicalselection::Ok() {
  SetActive(*this, buypanel, false, "buypanel");
  SetActive(*this, cancelpanel, false, "cancelpanel");
}

void Vehicalselection::unlockByAd() {
  Game& g = game();
  int index = _index(g);
  if (!InList(*this, Vehicle.size(), index, "Vehicle")) {
    // No such vehicle: no video is asked for and no key is written.
  } else if (RequestRewardedVideo(g)) {
    // Owned as soon as the video is asked for: nothing waits for it to be watched.
    if (!Owned(index)) g.prefs().SetInt(Key(keys::kVehicle, index), 1);
  } else {
    NoInternet();
  }
  SetVehicle();
}

// Runs on by itself: unlockByAd does not await it and redraws the garage while the panel is still
// up.
Task Vehicalselection::NoInternet() {
  SetActive(*this, no_Internet_Panel, true, "no_Internet_Panel");
  co_await Wait(kNoInternetSeconds);
  SetActive(*this, no_Internet_Panel, false, "no_Internet_Panel");
}

void Vehicalselection::SelectVehicle() {
  Delay_Select();
}

// The panels change only after the break has been awaited, so the garage stays in place until it
// ends.
Task Vehicalselection::Delay_Select() {
  co_await AdvertBreak(*this, LOADING, Banner::ShowThenHide);
  SetActive(*this, LOADING, false, "LOADING");
  SetActive(*this, mode, true, "mode");
  SetActive(*this, garage_panle, false, "garage_panle");
}

void Vehicalselection::Back() {
  game().LoadScene(scenes::kMainMenu);
}

}  // namespace tarmac
