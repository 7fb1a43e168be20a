/*
 * Stands in for the advertising, analytics and device services by turning calls into engine trace
 * entries instead of reaching anything outside. Only the frame rate and sleep timeout are also
 * remembered, for reading back. The dependency check answers through the engine's Post, and
 * OpenURL passes addresses through IsOpenableUrl first.
 */
#include "platform/services/HeadlessServices.hpp"

#include "platform/core/Engine.hpp"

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
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator is not handled.
  return "Unknown";
}

void HeadlessAdvertising::ShowTopLeftBanner() {
  engine_.Emit("banner top-left", "ads");
}
void HeadlessAdvertising::ShowTopRightBanner() {
  engine_.Emit("banner top-right", "ads");
}
void HeadlessAdvertising::ShowBottomLeftBanner() {
  engine_.Emit("banner bottom-left", "ads");
}
void HeadlessAdvertising::HideBottomLeftBanner() {
  engine_.Emit("hide bottom-left", "ads");
}
void HeadlessAdvertising::ShowInterstitial() {
  engine_.Emit("interstitial", "ads");
}
void HeadlessAdvertising::ShowRewardedVideo() {
  engine_.Emit("rewarded", "ads");
}

void HeadlessAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // The status is fixed at the time of the call, so a later SetAvailable does not change an answer
  // already posted.
  DependencyStatus status =
      available_ ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  engine_.Post([done = std::move(done), status] { done(status); });
}

// Nothing to prepare here, as LogEvent only needs the engine.
void HeadlessAnalytics::GetDefaultInstance() {}

void HeadlessAnalytics::LogEvent(const std::string& name) {
  engine_.Emit("analytics", name);
}

void HeadlessDevice::Vibrate() {
  engine_.Emit("vibrate", "device");
}

void HeadlessDevice::SetTargetFrameRate(int fps) {
  targetFrameRate_ = fps;
  engine_.Emit("framerate", "device", std::to_string(fps));
}

void HeadlessDevice::SetSleepTimeout(int seconds) {
  sleepTimeout_ = seconds;
  engine_.Emit("sleep", "device", std::to_string(seconds));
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
  // Unsigned, so that bytes above 0x7f do not turn negative and get refused as control bytes.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void HeadlessDevice::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    engine_.Warn("refused to open \"" + url + "\": only http and https addresses are opened");
    return;
  }
  engine_.Emit("open", url);
}

void HeadlessDevice::Quit() {
  engine_.Emit("quit", "device");
  engine_.RequestQuit();
}

void HeadlessDevice::Log(const std::string& text) {
  engine_.Log(text);
}

}  // namespace tarmac
