/*
 * Ties the credit to the network check: RewardCoins adds coins only after RequestRewardedVideo has
 * returned true.
 */
#include "state/Rewards.hpp"

#include "platform/core/Game.hpp"
#include "state/PrefKeys.hpp"

namespace tarmac {

bool RequestRewardedVideo(Game& game) {
  if (!HasNetwork(game.device())) return false;
  game.ads().ShowRewardedVideo();
  return true;
}

bool RewardCoins(Game& game, std::int32_t coins) {
  if (!RequestRewardedVideo(game)) return false;
  game.prefs().Credit(keys::kTotalCash, coins);
  return true;
}

}  // namespace tarmac
