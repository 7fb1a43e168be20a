#pragma once
// The garage, a panel of the main menu scene: browse the vehicles one at a time, buy one with
// coins or unlock it by a rewarded video, and take an owned one on to the mode choice. The
// selected vehicle is _index, an index into every mode's list of player cars.
#include <cstdint>

#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Game;

class Vehicalselection : public Component {
 public:
  static void Describe(Schema<Vehicalselection>& s);
  // Runs when the garage panel is first shown: browsing always begins at the first vehicle.
  void Start() override;

  // The selected vehicle, 0-based.
  static std::int32_t& _index(Game& game);

  // Button actions.
  void Left();
  void Right();
  void Buy();
  // Closes the purchase and not-enough-coins panels.
  void Ok();
  void unlockByAd();
  // An advert break, then the mode choice with the shown vehicle.
  void SelectVehicle();
  void Back();

  // Shows the vehicle at _index with its price or "Owned", and the balance.
  void SetVehicle();
  void DisableAllVehicles();

  // Display vehicles, their cards and prices, in the order of every mode's player cars.
  ObjectRefList Vehicle;
  ObjectRefList spec;
  ValueList<int> VehiclePrice;
  ObjectRef carpossion;
  ComponentRef<Text> price;
  ComponentRef<Text> totalCoins;
  ObjectRef buyButton, unLockBtn, selectButton;
  ObjectRef buypanel, cancelpanel, no_Internet_Panel;
  ObjectRef LOADING, mode, garage_panle;

  static constexpr double kNoInternetSeconds = 3.0;

 private:
  bool Owned(int index);
  int Count() const { return static_cast<int>(Vehicle.size()); }
  // Whether there is a vehicle to move to; an empty list is skipped with a warning.
  bool CanBrowse();
  // Puts the shown vehicle back on its stage spot before another one is shown.
  void ReturnShownVehicle();
  Task NoInternet();
  Task Delay_Select();
};

}  // namespace tarmac
