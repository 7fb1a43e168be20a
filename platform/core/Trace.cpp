/*
 * Takes in game events, hands each to an optional listener, and formats events as JSON lines or
 * aligned timeline text. Recording decides where an event lives: in the growing list, or in one
 * slot that the next event overwrites. The formatters work on a single event and keep no state.
 */
#include "platform/core/Trace.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace tarmac {

void Trace::Add(TraceEvent event) {
  if (!recording_) {
    latest_ = std::move(event);
    if (listener_) listener_(latest_);
    return;
  }
  // The listener gets a reference into events_, which a later Add can invalidate by growing the
  // vector.
  events_.push_back(std::move(event));
  if (listener_) listener_(events_.back());
}

void Trace::Add(std::int64_t frame, std::int64_t gameMicros, std::int64_t realMicros,
                std::string_view scene, std::string_view kind, std::string_view subject,
                std::string_view detail) {
  if (recording_) {
    Add(TraceEvent{frame, gameMicros, realMicros, std::string(scene), std::string(kind),
                   std::string(subject), std::string(detail)});
    return;
  }
  // latest_ still holds the previous event, so every field must be overwritten here.
  latest_.frame = frame;
  latest_.gameMicros = gameMicros;
  latest_.realMicros = realMicros;
  latest_.scene.assign(scene);
  latest_.kind.assign(kind);
  latest_.subject.assign(subject);
  latest_.detail.assign(detail);
  if (listener_) listener_(latest_);
}

void WriteJsonLine(std::ostream& out, const TraceEvent& event) {
  // The ordered type keeps the keys as listed; dump escapes line breaks inside texts, so an event
  // stays on one line.
  nlohmann::ordered_json line = {{"frame", event.frame},     {"game", event.gameMicros},
                                 {"real", event.realMicros}, {"scene", event.scene},
                                 {"kind", event.kind},       {"subject", event.subject},
                                 {"detail", event.detail}};
  // Texts come from scenes, scripts and typed input and need not be UTF-8; a bad byte becomes
  // U+FFFD rather than an error thrown from whatever game code emitted the event.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

namespace {

void AppendColumn(std::string& line, const std::string& text, std::size_t width) {
  line += text;
  // Text that fills or exceeds the width still gets one space: at width 11, "GamePlay" gets three
  // and an 11-letter name one.
  line.append(text.size() < width ? width - text.size() : 1, ' ');
}

}  // namespace

std::string TimelineLine(const TraceEvent& event, const TimelineColumns& columns) {
  char times[64];
  // Real time comes first; 12517000 microseconds print as "  12.517".
  std::snprintf(times, sizeof times, "%8.3f %8.3f  ", event.realMicros / 1e6,
                event.gameMicros / 1e6);
  std::string line = times;
  AppendColumn(line, event.scene, columns.scene);
  AppendColumn(line, event.kind, columns.kind);
  line += event.subject;
  if (!event.detail.empty()) {
    line += "  ";
    line += event.detail;
  }
  return line;
}

std::string TimelineHeader(const TimelineColumns& columns) {
  // These 19 characters match the two times and their gaps in TimelineLine; change both together.
  std::string line = "    real     game  ";
  AppendColumn(line, "scene", columns.scene);
  AppendColumn(line, "kind", columns.kind);
  return line + "subject  detail";
}

}  // namespace tarmac
