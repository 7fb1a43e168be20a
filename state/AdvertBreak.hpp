#pragma once
// The advert break that precedes most screen changes and outcome panels:
//   1. the site's loading panel is made active and, at most sites, the bottom-left banner shown;
//   2. wait 2 s;  3. an interstitial;  4. wait 4 s;
//   5. at most sites the bottom-left banner is hidden; then the site's last step.
// Nothing waits for an advert to be shown or closed. All waits are scaled time.
#include <functional>

#include "platform/core/Game.hpp"
#include "platform/core/Sequence.hpp"

namespace tarmac {

struct AdvertBreakSite {
  ObjectRef loadingPanel;        // made active in step 1 (absent: skipped with a log line)
  bool showBanner = true;        // step 1 shows the bottom-left banner
  bool hideBanner = true;        // step 5 hides it again
  std::function<void()> finish;  // the site's last step: a load or a panel switch
};

inline constexpr double kAdvertBreakFirstWait = 2.0;
inline constexpr double kAdvertBreakSecondWait = 4.0;

// Runs the break as a sequence owned by owner's object; a site names it after its own sequence:
//   Task MainMenio::LoadingScene() { return AdvertBreak(*this, {LoadingPanel, ...}); }
Task AdvertBreak(Component& owner, AdvertBreakSite site);

}  // namespace tarmac
