/*
 * Decides from the text of a key alone whether it holds an integer, by exact match or by prefix
 * plus digits.
 */
#include "state/PrefKeyKinds.hpp"

#include <algorithm>
#include <array>

#include "state/PrefKeys.hpp"

namespace tarmac::keys {

namespace {

constexpr std::array<std::string_view, 8> kPlainIntegerKeys{
    kTotalCash, kMusic, kSound, kMusicMain, kSoundMain, kControl, kParkingControl, kAvatar};
constexpr std::array<std::string_view, 5> kIndexedIntegerPrefixes{kVehicle, kLevels, kLevel,
                                                                  kOpenWorldLevel, kRacingLevel};

// The empty test is needed because all_of is true for an empty range.
bool IsDecimalIndex(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool HoldsInteger(std::string_view key) {
  if (std::find(kPlainIntegerKeys.begin(), kPlainIntegerKeys.end(), key) != kPlainIntegerKeys.end())
    return true;
  // "Level" is also a prefix of "Levels3", but the remainder "s3" is not decimal; the "Levels"
  // prefix then matches with "3". A bare "Levels" has no index and is refused.
  return std::any_of(kIndexedIntegerPrefixes.begin(), kIndexedIntegerPrefixes.end(),
                     [key](std::string_view prefix) {
                       return key.size() > prefix.size() &&
                              key.substr(0, prefix.size()) == prefix &&
                              IsDecimalIndex(key.substr(prefix.size()));
                     });
}

}  // namespace tarmac::keys
