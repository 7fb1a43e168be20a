#include "platform/core/Trace.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace tarmac {

void Trace::Add(TraceEvent event) {
  events_.push_back(std::move(event));
  if (listener_) listener_(events_.back());
}

void WriteJsonLine(std::ostream& out, const TraceEvent& event) {
  nlohmann::ordered_json line = {{"frame", event.frame},     {"game", event.gameMicros},
                                 {"real", event.realMicros}, {"scene", event.scene},
                                 {"kind", event.kind},       {"subject", event.subject},
                                 {"detail", event.detail}};
  // Texts come from scenes, scripts and typed input and need not be UTF-8; a bad byte becomes
  // U+FFFD rather than an error thrown from whatever game code emitted the event.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

std::string TimelineLine(const TraceEvent& event) {
  char times[64];
  std::snprintf(times, sizeof times, "%8.3f %8.3f  ", event.realMicros / 1e6,
                event.gameMicros / 1e6);
  std::string line = times;
  auto column = [&line](const std::string& text, std::size_t width) {
    line += text;
    line.append(text.size() < width ? width - text.size() : 1, ' ');
  };
  column(event.scene, 11);
  column(event.kind, 7);
  line += event.subject;
  if (!event.detail.empty()) {
    line += "  ";
    line += event.detail;
  }
  return line;
}

}  // namespace tarmac
