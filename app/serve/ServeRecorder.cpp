/*
 * Writes a session as scenario lines. Frames are only counted as they run, and the count goes out
 * just before the next input or at the end, which keeps frames and inputs in the order they
 * happened. Begin must come before any input, and End last.
 */
#include "app/serve/ServeRecorder.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

namespace {

// The longest `frames` count the scenario language takes is far above this; a day at 60 fps.
constexpr std::int64_t kFramesPerLine = 24LL * 3600 * 60;

// The index counts from 0 among all the parent's children: of Door, Door, Lamp the second Door is
// "#1" and Lamp keeps its name. A name with a space, slash, quote or # also goes by index.
std::string Segment(const GameObject& object) {
  const GameObject* parent = object.parent();
  if (!parent) return object.name();
  const auto& siblings = parent->children();
  auto self = std::find(siblings.begin(), siblings.end(), &object);
  auto first = std::find_if(siblings.begin(), siblings.end(),
                            [&](const GameObject* o) { return o->name() == object.name(); });
  bool plainName = first == self && object.name().find_first_of(" /\"#") == std::string::npos;
  return plainName ? object.name() : "#" + std::to_string(self - siblings.begin());
}

}  // namespace

std::string ScenarioPath(const GameObject& object) {
  std::string path = Segment(object);
  for (const GameObject* o = object.parent(); o; o = o->parent()) path = Segment(*o) + "/" + path;
  return path;
}

std::string ScenarioText(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    // A newline becomes a space, so the text stays on its one line.
    quoted += c == '\n' ? ' ' : c;
  }
  return quoted + "\"";
}

void ServeRecorder::Begin(PreferenceStore& store, int memoryMB, bool online,
                          bool analyticsAvailable, const std::string& startScene) {
  out_ << "# A browser session recorded by tarmac serve; `tarmac run` replays it.\n"
       << "allow warnings\n"
       << "device memory " << memoryMB << '\n'
       << "device network " << (online ? "on" : "off") << '\n'
       << "analytics " << (analyticsAvailable ? "available" : "unavailable") << '\n';
  for (const auto& [key, value] : store.List()) {
    out_ << "pref " << key << ' ';
    if (auto* i = std::get_if<std::int32_t>(&value))
      out_ << *i << '\n';
    else
      out_ << ScenarioText(std::get<std::string>(value)) << '\n';
  }
  out_ << (startScene.empty() ? "launch" : "load " + startScene) << '\n' << std::flush;
}

void ServeRecorder::FlushFrames() {
  // Splits long counts: 6000000 frames become 5184000 and 816000. A count of zero writes no line.
  while (frames_ > 0) {
    std::int64_t count = std::min(frames_, kFramesPerLine);
    out_ << "frames " << count << '\n';
    frames_ -= count;
  }
}

void ServeRecorder::Input(const std::string& line) {
  FlushFrames();
  out_ << line << '\n' << std::flush;
}

void ServeRecorder::End() {
  FlushFrames();
  out_ << std::flush;
}

}  // namespace tarmac
