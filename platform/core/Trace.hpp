#pragma once
// The record of everything a player could notice, in the order it happened.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

// One noticeable effect. kind is a fixed word ("show", "hide", "text", "play", "stop", "pause",
// "interstitial", "rewarded", "banner top-left", "banner top-right", "banner bottom-left",
// "hide bottom-left", "pref", "load", "refused", "timescale", "volume", "vibrate", "open", "quit",
// "log", "warn", "analytics", "drag", "kinematic", "dynamic", "enable", "disable", "image", "fill",
// "interactable", "quality", "framerate", "camera", "bool", ...); subject names the object, key or
// scene; detail carries the value.
struct TraceEvent {
  std::int64_t frame = 0;
  std::int64_t gameMicros = 0;  // scaled game time since the game started
  std::int64_t realMicros = 0;  // unscaled time since the game started
  std::string scene;
  std::string kind;
  std::string subject;
  std::string detail;
  friend bool operator==(const TraceEvent&, const TraceEvent&) = default;
};

class Trace {
 public:
  // Appends an event; listeners see it at once.
  void Add(TraceEvent event);
  // The same from its parts. Without recording, the parts are copied into one event whose
  // buffers are reused from call to call, so an event costs no allocation once they have grown.
  void Add(std::int64_t frame, std::int64_t gameMicros, std::int64_t realMicros,
           std::string_view scene, std::string_view kind, std::string_view subject,
           std::string_view detail);
  // Whether Events() keeps what was added (on unless turned off).
  void SetRecording(bool recording) { recording_ = recording; }
  const std::vector<TraceEvent>& Events() const { return events_; }
  // Called for every event as it is added (the runner's live timeline).
  void SetListener(std::function<void(const TraceEvent&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  std::vector<TraceEvent> events_;
  std::function<void(const TraceEvent&)> listener_;
  bool recording_ = true;
  TraceEvent latest_;  // the reused event when not recording
};

// One JSON object per line: {"frame":..,"game":..,"real":..,"scene":..,"kind":..,...}.
void WriteJsonLine(std::ostream& out, const TraceEvent& event);
// The widths of the timeline's text columns: the scene column fits the longest scene name of the
// build list, the kind column the longest kind ("banner bottom-left"), so columns line up.
struct TimelineColumns {
  std::size_t scene = 11;
  std::size_t kind = 19;
};
// "  12.517   12.517  GamePlay   show               Player.YouWinPanel"
std::string TimelineLine(const TraceEvent& event, const TimelineColumns& columns = {});
// The line naming the columns, printed above the timeline.
std::string TimelineHeader(const TimelineColumns& columns = {});

}  // namespace tarmac
