#pragma once
// Rewarded videos: the reward (coins or a vehicle) is granted as soon as the video is asked for,
// provided the device reports any network; nothing waits for the video to be watched.
#include <cstdint>

namespace tarmac {

class Game;

// What every mode's rewarded video for coins credits.
inline constexpr std::int32_t kRewardedVideoCoins = 100;

// Asks for a rewarded video when the device reports any network; false (nothing asked) offline.
bool RequestRewardedVideo(Game& game);
// A rewarded video for coins: asks for it and credits the coins at once ("TotalCash", read, add,
// write); false, with nothing asked or credited, offline.
bool RewardCoins(Game& game, std::int32_t coins);

}  // namespace tarmac
