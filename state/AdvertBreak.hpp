#pragma once
// The advert break that precedes most screen changes and outcome panels:
//   1. the site's loading panel is made active and, at most sites, the bottom-left banner shown;
//   2. wait 2 s;  3. an interstitial;  4. wait 4 s;
//   5. at most sites the bottom-left banner is hidden; then the site's last step.
// Nothing waits for an advert to be shown or closed. All waits are scaled time. A site awaits the
// break and writes its last step on the next line:
//
//   Task MainMenio::LoadingScene() {
//     co_await AdvertBreak(*this, LoadingPanel, Banner::ShowThenHide);
//     game().LoadScene(scenes::kCareerEntryIndex);
//   }
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Sequence.hpp"

namespace tarmac {

class Component;

// What the break does with the bottom-left banner.
enum class Banner {
  None,          // neither shown nor hidden (the garage's opening)
  ShowThenHide,  // shown in step 1, hidden in step 5 before the site's last step
  KeepUp,        // shown in step 1 and left up for what follows (an outcome panel, a mode scene)
};

inline constexpr double kAdvertBreakFirstWait = 2.0;
inline constexpr double kAdvertBreakSecondWait = 4.0;

// Steps 1 to 5 up to the site's last step, as a sequence of the site's object: hiding the site
// ends the break, and the site's sequence awaiting it, before the last step. A missing loading
// panel is skipped with a warning naming the site.
Task AdvertBreak(Component& site, ObjectRef loadingPanel, Banner banner);

}  // namespace tarmac
