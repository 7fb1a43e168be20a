#pragma once
// The outside services the game logic calls. Each is a small interface; HeadlessServices.hpp has
// the implementations used on this machine, which record every call in the trace.
#include <cstdint>
#include <functional>
#include <string>

namespace tarmac {

class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void ShowTopLeftBanner() = 0;
  virtual void ShowTopRightBanner() = 0;
  // The rectangle banner at the bottom left.
  virtual void ShowBottomLeftBanner() = 0;
  virtual void HideBottomLeftBanner() = 0;
  virtual void ShowInterstitial() = 0;
  // Requests a rewarded video; nothing waits for it to be watched.
  virtual void ShowRewardedVideo() = 0;
};

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Checks and fixes the service's dependencies; done runs later, possibly on another thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  // Prepares the default app instance; needed before events are logged.
  virtual void GetDefaultInstance() = 0;
  virtual void LogEvent(const std::string& name) = 0;
};

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
 public:
  virtual ~Device() = default;
  // Total system memory in megabytes, e.g. 4096.
  virtual int MemoryMB() const = 0;
  virtual NetworkReachability Reachability() const = 0;
  virtual void Vibrate() = 0;
  // Frames per second the platform aims for; -1 is the platform default.
  virtual void SetTargetFrameRate(int fps) = 0;
  // Seconds before the screen dims; -1 never.
  virtual void SetSleepTimeout(int seconds) = 0;
  // Opens an http or https address in the browser; anything else is refused with a log line.
  virtual void OpenURL(const std::string& url) = 0;
  virtual void Quit() = 0;
  // The developer log; never shown to the player.
  virtual void Log(const std::string& text) = 0;
};

// Whether the device reports any network reachability (rewards are granted only then).
inline bool HasNetwork(const Device& device) {
  return device.Reachability() != NetworkReachability::NotReachable;
}

}  // namespace tarmac
