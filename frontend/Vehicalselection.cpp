/*
 * Runs the garage around one shared number, _index, which is both the vehicle on show and the
 * vehicle chosen. Left and Right move it, Buy and unlockByAd write the ownership key of the
 * vehicle it points at, and each of them ends in SetVehicle, which redraws the labels, buttons and
 * models from the saved keys. No second copy of the state has to be kept in step. SelectVehicle
 * makes no ownership test of its own and relies on SetVehicle showing selectButton for owned
 * vehicles only.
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
  // The three lists are read with the same index, so they must be parallel. A mismatch is only
  // reported; browsing still follows the length of Vehicle.
  if (spec.size() != Vehicle.size() || VehiclePrice.size() != Vehicle.size())
    g.Warn("Vehicalselection: Vehicle, spec and VehiclePrice differ in length");
  g.SetTimeScale(1);
  g.device().SetTargetFrameRate(kPlatformDefaultFrameRate);
  g.device().SetSleepTimeout(kNeverSleep);
  _index(g) = 0;
  // The first vehicle is owned from the start. This has to precede SetVehicle, which would
  // otherwise offer it for sale on a fresh store.
  g.prefs().SetInt(Key(keys::kVehicle, 0), 1);
  SetLabel(totalCoins, std::to_string(g.prefs().GetInt(keys::kTotalCash)));
  SetVehicle();
  g.ads().HideBottomLeftBanner();
}

bool Vehicalselection::Owned(int index) {
  // Only the value 1 counts as owned; anything else leaves the vehicle for sale.
  return game().prefs().GetInt(Key(keys::kVehicle, index)) == 1;
}

void Vehicalselection::SetVehicle() {
  Game& g = game();
  int index = _index(g);
  if (Owned(index)) {
    SetLabel(price, "Owned");
    buyButton.SetActive(false);
    unLockBtn.SetActive(false);
    selectButton.SetActive(true);
  } else {
    // The label is written only when the list has a price for this index. Buy treats a missing
    // price the same way and sells nothing.
    if (const int* cost = VehiclePrice.At(index)) SetLabel(price, "$ " + std::to_string(*cost));
    buyButton.SetActive(true);
    unLockBtn.SetActive(true);
    selectButton.SetActive(false);
  }
  SetLabel(totalCoins, std::to_string(g.prefs().GetInt(keys::kTotalCash)));
  // Clearing everything first means that nobody has to remember which vehicle was on show before.
  DisableAllVehicles();
  Vehicle.SetActive(index, true);
  spec.SetActive(index, true);
}

void Vehicalselection::DisableAllVehicles() {
  Vehicle.SetAllActive(false);
  spec.SetAllActive(false);
}

// Must run before _index changes, since it finds the shown vehicle by that number. It does nothing
// when the vehicle or the spot is absent.
void Vehicalselection::ReturnShownVehicle() {
  GameObject* shown = Vehicle.Element(_index(game()));
  GameObject* spot = carpossion.get();
  if (shown && spot) shown->SetWorldPosition(spot->WorldPosition());
}

bool Vehicalselection::CanBrowse() {
  // Without vehicles the wrap would leave -1 in _index, which every mode indexes its cars with.
  if (Count() > 0) return true;
  Vehicle.binding().Warn(" is empty: nothing to browse");
  return false;
}

void Vehicalselection::Left() {
  ReturnShownVehicle();
  Log("Left");
  if (CanBrowse()) {
    std::int32_t& index = _index(game());
    // Wraps at the front: with 4 vehicles, 3 goes to 2 and 0 goes to 3.
    index = index <= 0 ? Count() - 1 : index - 1;
  }
  SetVehicle();
}

void Vehicalselection::Right() {
  ReturnShownVehicle();
  Log("right");
  if (CanBrowse()) {
    std::int32_t& index = _index(game());
    // Wraps at the end: with 4 vehicles, 2 goes to 3 and 3 goes to 0.
    index = index < Count() - 1 ? index + 1 : 0;
  }
  SetVehicle();
}

void Vehicalselection::Buy() {
  Game& g = game();
  int index = _index(g);
  if (!Owned(index)) {
    const int* cost = VehiclePrice.At(index);
    if (!cost) {
      // Nothing to sell.
    } else if (*cost < 0) {
      // A price below zero would pay the player for the vehicle (and cannot always be negated).
      VehiclePrice.binding()
          .Element(static_cast<std::size_t>(index))
          .Warn(" is negative: nothing is sold");
    } else if (!g.prefs().Spend(keys::kTotalCash, *cost)) {
      // The balance does not cover the price (checked with the debit, so that two games on one
      // store cannot both spend the same coins).
      cancelpanel.SetActive(true);
    } else {
      // Reached only once Spend has taken the coins: a price of 3000 out of 5000 leaves 2000 and
      // the vehicle owned. A price of 0 also gets here.
      g.prefs().SetInt(Key(keys::kVehicle, index), 1);
      buypanel.SetActive(true);
    }
  }
  // Runs on every path, so after a sale the price turns to "Owned" and the reduced balance
  // appears.
  SetVehicle();
}

void Vehicalselection::Ok() {
  buypanel.SetActive(false);
  cancelpanel.SetActive(false);
}

void Vehicalselection::unlockByAd() {
  Game& g = game();
  int index = _index(g);
  if (!Vehicle.Contains(index)) {
    // No such vehicle: no video is asked for and no key is written.
  } else if (RequestRewardedVideo(g)) {
    // Owned as soon as the video is asked for: nothing waits for it to be watched.
    if (!Owned(index)) g.prefs().SetInt(Key(keys::kVehicle, index), 1);
  } else {
    // Not awaited: the panel closes itself after 3 s while the redraw below happens right away.
    NoInternet();
  }
  SetVehicle();
}

Task Vehicalselection::NoInternet() {
  no_Internet_Panel.SetActive(true);
  co_await Wait(kNoInternetSeconds);
  no_Internet_Panel.SetActive(false);
}

void Vehicalselection::SelectVehicle() {
  Delay_Select();
}

Task Vehicalselection::Delay_Select() {
  // _index is left alone during the break, as it alone carries the choice on to the modes.
  co_await AdvertBreak(*this, LOADING, Banner::ShowThenHide);
  LOADING.SetActive(false);
  mode.SetActive(true);
  garage_panle.SetActive(false);
}

void Vehicalselection::Back() {
  game().LoadScene(scenes::kMainMenu);
}

}  // namespace tarmac
