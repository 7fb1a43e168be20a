#pragma once
// The WebSocket messages a browser client sends, as one table: each entry names a message type,
// the parser that reads its fields and the handler that gives it to the game. A message that is
// not JSON, names no known type or lacks a field is answered with an error, never a crash.
//
// Client to server, one JSON object per message. First, once, naming the player whose save the
// game plays on (32 lowercase hexadecimal digits; anything else closes the connection):
//   {"type":"hello","player":"0123456789abcdef0123456789abcdef"}
// then the game's inputs:
//   {"type":"press","id":12}                       a button press on object 12
//   {"type":"type","id":7,"text":"Ada"}            a text typed into an input field
//   {"type":"drive","throttle":1,"brake":0,"steer":-0.5,"handbrake":0}
//   {"type":"touch","phase":"begin|move|end|cancel","finger":0,"x":400,"y":300}
//       (finger: 0 to 9, one number per finger down; finger 0 when absent)
//   {"type":"mouse","phase":"down|up|move","x":5,"y":-2}   (x, y: the move's pointer delta)
// Server to client: {"type":"scene",...} at each load, {"type":"frame",...} with what changed
// (ServeView.hpp), {"type":"error","message":...}, {"type":"ended"} when the player quit, and
// {"type":"full","message":...} to a page the server has no room for (the connection then closes).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/serve/ServeGame.hpp"

namespace tarmac {

// Every field any message may carry; a parser fills the ones its type has.
struct ClientMessage {
  std::string type;
  std::uint32_t id = 0;
  std::string text;
  double throttle = 0, brake = 0, steer = 0, handbrake = 0;
  PointerPhase phase = PointerPhase::Begin;
  int finger = 0;
  double x = 0, y = 0;
};

struct MessageEntry {
  const char* name;
  // Reads the message's fields; throws ProtocolError naming the field that is missing or wrong.
  void (*parse)(const nlohmann::json& message, ClientMessage& out);
  void (*handle)(ServeGame& game, const ClientMessage& message);
};

const std::vector<MessageEntry>& MessageTable();

// Parses text and hands it to game; the error for the client when the message is refused.
std::optional<std::string> HandleClientMessage(ServeGame& game, const std::string& text);

// {"type":"error","message":...}
nlohmann::json ErrorMessage(const std::string& text);

}  // namespace tarmac
