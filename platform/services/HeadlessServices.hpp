#pragma once
// The services as they run on this machine: every call is recorded in the trace; memory,
// network and the analytics dependencies are settable per run.
#include "platform/services/Services.hpp"

namespace tarmac {

class Engine;

class HeadlessAdvertising final : public Advertising {
 public:
  explicit HeadlessAdvertising(Engine& engine) : engine_(engine) {}
  void ShowTopLeftBanner() override;
  void ShowTopRightBanner() override;
  void ShowBottomLeftBanner() override;
  void HideBottomLeftBanner() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo() override;

 private:
  Engine& engine_;
};

class HeadlessAnalytics final : public Analytics {
 public:
  HeadlessAnalytics(Engine& engine, bool available) : engine_(engine), available_(available) {}
  // The check completes at the start of the next frame.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void GetDefaultInstance() override;
  void LogEvent(const std::string& name) override;
  void SetAvailable(bool available) { available_ = available; }

 private:
  Engine& engine_;
  bool available_;
};

class HeadlessDevice final : public Device {
 public:
  HeadlessDevice(Engine& engine, int memoryMB, NetworkReachability network)
      : engine_(engine), memoryMB_(memoryMB), network_(network) {}
  int MemoryMB() const override { return memoryMB_; }
  NetworkReachability Reachability() const override { return network_; }
  void Vibrate() override;
  void SetTargetFrameRate(int fps) override;
  void SetSleepTimeout(int seconds) override;
  void OpenURL(const std::string& url) override;
  void Quit() override;
  void Log(const std::string& text) override;

  void SetMemoryMB(int mb) { memoryMB_ = mb; }
  void SetReachability(NetworkReachability network) { network_ = network; }
  int targetFrameRate() const { return targetFrameRate_; }
  int sleepTimeout() const { return sleepTimeout_; }

 private:
  Engine& engine_;
  int memoryMB_;
  NetworkReachability network_;
  int targetFrameRate_ = -1;
  int sleepTimeout_ = -2;
};

// Whether a web address may be opened: http or https with a host, no spaces or control bytes.
bool IsOpenableUrl(const std::string& url);

}  // namespace tarmac
