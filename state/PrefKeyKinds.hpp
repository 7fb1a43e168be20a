#pragma once
// Which preference keys the game reads as integers, so that tools can refuse to store text under
// them (a balance written as text reads 0 in the game).
#include <string_view>

namespace tarmac::keys {

// True for every key of PrefKeys.hpp except the player's name, indexed keys included
// ("Levels3", "Vehicle0").
bool HoldsInteger(std::string_view key);

}  // namespace tarmac::keys
