/*
 * Runs the advertising, analytics and device services without real ones behind them, mostly by
 * emitting a trace event through Game. The dependency check answers from a flag set for the run,
 * and its callback is posted to the game instead of being called directly. Frame rate and sleep
 * timeout are also stored so they can be read back.
 */
#include "platform/services/HeadlessServices.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

void HeadlessAdvertising::ShowTopLeftBanner() {
  game_.Emit("banner top-left", "ads");
}
void HeadlessAdvertising::ShowTopRightBanner() {
  game_.Emit("banner top-right", "ads");
}
void HeadlessAdvertising::ShowBottomLeftBanner() {
  game_.Emit("banner bottom-left", "ads");
}
void HeadlessAdvertising::HideBottomLeftBanner() {
  game_.Emit("hide bottom-left", "ads");
}
void HeadlessAdvertising::ShowInterstitial() {
  game_.Emit("interstitial", "ads");
}
void HeadlessAdvertising::ShowRewardedVideo() {
  game_.Emit("rewarded", "ads");
}

void HeadlessAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // The status is fixed at the time of the call; a SetAvailable before the callback runs does not
  // change the answer.
  DependencyStatus status =
      available_ ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  game_.Post([done = std::move(done), status] { done(status); });
}

void HeadlessAnalytics::GetDefaultInstance() {}

void HeadlessAnalytics::LogEvent(const std::string& name) {
  game_.Emit("analytics", name);
}

void HeadlessDevice::Vibrate() {
  game_.Emit("vibrate", "device");
}

void HeadlessDevice::SetTargetFrameRate(int fps) {
  targetFrameRate_ = fps;
  game_.Emit("framerate", "device", std::to_string(fps));
}

void HeadlessDevice::SetSleepTimeout(int seconds) {
  sleepTimeout_ = seconds;
  game_.Emit("sleep", "device", std::to_string(seconds));
}

bool IsOpenableUrl(const std::string& url) {
  std::size_t hostStart;
  if (url.rfind("https://", 0) == 0)
    hostStart = 8;
  else if (url.rfind("http://", 0) == 0)
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  // unsigned char matters: where char is signed, bytes from 0x80 up would be negative and be
  // refused as control bytes.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void HeadlessDevice::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    game_.Warn("refused to open \"" + url + "\": only http and https addresses are opened");
    return;
  }
  game_.Emit("open", url);
}

void HeadlessDevice::Quit() {
  game_.Emit("quit", "device");
  game_.RequestQuit();
}

void HeadlessDevice::Log(const std::string& text) {
  game_.Log(text);
}

}  // namespace tarmac
