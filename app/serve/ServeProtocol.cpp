/*
 * Turns a client's text into one call on the game. HandleClientMessage checks the JSON, finds its
 * type in the table, lets that entry's parser fill a ClientMessage and passes it to the entry's
 * handler. Parsing ends before the handler runs, so a malformed message never changes the game.
 * The field readers refuse by throwing ProtocolError, which becomes the returned text; any other
 * exception stops the game.
 */
#include "app/serve/ServeProtocol.hpp"

#include <cmath>
#include <limits>

#include "platform/services/EngineServices.hpp"

namespace tarmac {

namespace {

using nlohmann::json;

const json& Field(const json& message, const char* name) {
  auto it = message.find(name);
  if (it == message.end()) throw ProtocolError(std::string("missing field \"") + name + "\"");
  return *it;
}

double Number(const json& message, const char* name) {
  const json& value = Field(message, name);
  // NaN would pass through std::clamp unchanged, so finiteness is settled here, before Drive
  // clamps.
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw ProtocolError(std::string("field \"") + name + "\" must be a finite number");
  return value.get<double>();
}

double OptionalNumber(const json& message, const char* name) {
  // Only absence gives 0; a field that is present with a wrong type is still refused.
  return message.contains(name) ? Number(message, name) : 0;
}

std::uint32_t ObjectId(const json& message) {
  const json& value = Field(message, "id");
  // The parser stores whole numbers without a minus sign as unsigned, so 12 passes while -1 and
  // 1.5 fail. The range is checked before narrowing, or 4294967296 would become id 0.
  if (!value.is_number_unsigned() ||
      value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    throw ProtocolError("field \"id\" must be an object id");
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

std::string Text(const json& message, const char* name) {
  const json& value = Field(message, name);
  if (!value.is_string()) throw ProtocolError(std::string("field \"") + name + "\" must be text");
  return value.get<std::string>();
}

struct PhaseName {
  const char* name;
  PointerPhase phase;
};

PointerPhase Phase(const json& message, const std::vector<PhaseName>& names) {
  std::string phase = Text(message, "phase");
  std::string known;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (phase == names[i].name) return names[i].phase;
    // Builds the list for the error as it searches, giving "begin, move, end or cancel" for a
    // touch.
    known += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i].name);
  }
  throw ProtocolError("field \"phase\" must be " + known);
}

// A small whole number naming a finger; absent: finger 0, as a one-finger client sends it.
int Finger(const json& message) {
  // Must come first: operator[] on a const object cannot insert a missing key, and reading one is
  // undefined.
  if (!message.contains("finger")) return 0;
  const json& value = message["finger"];
  // Compared in 64 bits before the cast to int, so 4294967296 is not taken for finger 0.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() >= Input::kMostFingers)
    throw ProtocolError("field \"finger\" must be a whole number from 0 to " +
                        std::to_string(Input::kMostFingers - 1));
  return static_cast<int>(value.get<std::int64_t>());
}

void ParsePress(const json& m, ClientMessage& out) {
  out.id = ObjectId(m);
}

void ParseType(const json& m, ClientMessage& out) {
  out.id = ObjectId(m);
  out.text = Text(m, "text");
}

void ParseDrive(const json& m, ClientMessage& out) {
  out.throttle = Number(m, "throttle");
  out.brake = Number(m, "brake");
  out.steer = Number(m, "steer");
  out.handbrake = OptionalNumber(m, "handbrake");
}

void ParsePointer(const json& m, ClientMessage& out) {
  // Optional because only some phases use a position; a move without x and y counts as 0, 0.
  out.x = OptionalNumber(m, "x");
  out.y = OptionalNumber(m, "y");
}

void ParseTouch(const json& m, ClientMessage& out) {
  out.phase = Phase(m, {{"begin", PointerPhase::Begin},
                        {"move", PointerPhase::Move},
                        {"end", PointerPhase::End},
                        {"cancel", PointerPhase::Cancel}});
  out.finger = Finger(m);
  ParsePointer(m, out);
}

void ParseMouse(const json& m, ClientMessage& out) {
  // The mouse has no "cancel" here, so that phase is refused with the three known names.
  out.phase = Phase(
      m, {{"down", PointerPhase::Begin}, {"move", PointerPhase::Move}, {"up", PointerPhase::End}});
  ParsePointer(m, out);
}

}  // namespace

const std::vector<MessageEntry>& MessageTable() {
  // Built once, on the first call. The handlers capture nothing, which lets them convert to the
  // plain function pointers of MessageEntry.
  static const std::vector<MessageEntry> table = {
      {"press", ParsePress, [](ServeGame& g, const ClientMessage& m) { g.Press(m.id); }},
      {"type", ParseType, [](ServeGame& g, const ClientMessage& m) { g.Type(m.id, m.text); }},
      {"drive", ParseDrive,
       [](ServeGame& g, const ClientMessage& m) {
         g.Drive(m.throttle, m.brake, m.steer, m.handbrake);
       }},
      {"touch", ParseTouch,
       [](ServeGame& g, const ClientMessage& m) { g.Touch(m.phase, m.finger, m.x, m.y); }},
      {"mouse", ParseMouse,
       [](ServeGame& g, const ClientMessage& m) { g.Mouse(m.phase, m.x, m.y); }},
  };
  return table;
}

std::optional<std::string> HandleClientMessage(ServeGame& game, const std::string& text) {
  // The false turns parse exceptions off; bad text gives a discarded value instead.
  json message = json::parse(text, nullptr, false);
  if (message.is_discarded()) return "not a JSON message";
  if (!message.is_object()) return "a message must be a JSON object";
  auto type = message.find("type");
  if (type == message.end() || !type->is_string()) return "a message must have a text \"type\"";
  for (const MessageEntry& entry : MessageTable()) {
    if (*type != entry.name) continue;
    // ProtocolError must be caught first: it is a std::exception too, and the second handler would
    // stop the game over a mere refusal.
    try {
      // Fresh for each message, so fields the parser leaves alone hold their defaults.
      ClientMessage parsed;
      parsed.type = entry.name;
      entry.parse(message, parsed);
      entry.handle(game, parsed);
      return std::nullopt;
    } catch (const ProtocolError& e) {
      return std::string(entry.name) + ": " + e.what();
    } catch (const std::exception& e) {
      // The game's own code failed while taking the input: that game stops, the server goes on.
      game.Stop(e.what());
      // Reads the fault back because Stop keeps an earlier reason if there was one.
      return "the game stopped: " + game.fault();
    }
  }
  return "unknown message type \"" + type->get<std::string>() + "\"";
}

json ErrorMessage(const std::string& text) {
  return {{"type", "error"}, {"message", text}};
}

}  // namespace tarmac
