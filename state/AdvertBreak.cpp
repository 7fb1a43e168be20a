#include "state/AdvertBreak.hpp"

namespace tarmac {

Task AdvertBreak(Component& owner, AdvertBreakSite site) {
  Game& game = owner.game();
  if (GameObject* panel = site.loadingPanel.get())
    panel->SetActive(true);
  else
    game.Warn("advert break on " + owner.gameObject().TraceName() + ": no loading panel");
  if (site.showBanner) game.ads().ShowBottomLeftBanner();
  co_await Wait(kAdvertBreakFirstWait);
  game.ads().ShowInterstitial();
  co_await Wait(kAdvertBreakSecondWait);
  if (site.hideBanner) game.ads().HideBottomLeftBanner();
  if (site.finish) site.finish();
}

}  // namespace tarmac
