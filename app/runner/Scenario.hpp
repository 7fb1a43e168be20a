#pragma once
// A scenario script: one command per line, parsed up front so that a typo fails before the game
// runs, each command remembering its file and line for the messages.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/scene/Schema.hpp"

namespace tarmac {

// A script that cannot be parsed or a command that cannot run; what() is "FILE:LINE: message".
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "FILE:LINE: message".
std::string AtLine(const std::string& file, int line, const std::string& message);

// A value of `expect field` and `set`: numbers (one, a vector's, a colour's or a list's), a flag
// or a text.
using FieldValue = std::variant<std::vector<double>, bool, std::string>;

// How an expected number compares: `expect speed above 20`, `expect field ... below 5`.
enum class Compare { Equal, Above, Below };

struct Command {
  std::string file;
  int line = 0;
  // The command's words without their arguments: "wait", "expect text", "touch begin", ...
  std::string verb;
  // The path, key, CLASS.NAME, CLASS.ACTION, scene, directory or event the command is about.
  std::string target;
  // The body that moves or is checked ("of BODY", "by BODY", "[BODY]"); empty: the player's car.
  std::string body;
  // For `expect enabled|disabled PATH:TYPE`: the component type.
  std::string componentType;
  // Numbers: seconds, frames, km/h, megabytes, coordinates, expected counts and values.
  double number = 0;
  double number2 = 0;
  // For `input`: the steer and the handbrake (throttle and brake are number and number2).
  double number3 = 0;
  double number4 = 0;
  // A value, argument or text: `pref KEY 3`, `call C.A "x"`, `expect text P "T"`; monostate when
  // the command has none (`expect pref KEY absent` too).
  ActionArg value;
  // A flag word: `device network on`, `analytics available`.
  bool flag = false;
  // For `expect count`: the argument naming the subject (path, scene, text), if any.
  std::optional<std::string> eventArg;
  bool eventArgQuoted = false;
  // For `expect field` and `set`: the property (FIELD of CLASS.FIELD, PROPERTY of
  // PATH:TYPE.PROPERTY; componentType holds CLASS or TYPE, target the PATH), its [i], the value.
  std::string property;
  std::optional<std::size_t> index;
  FieldValue fieldValue;
  Compare compare = Compare::Equal;
  // For `place BODY at PATH offset X Y Z`: the offset, world axes.
  Vec3 offset;
  // For `within SECONDS expect ...`: the expectation to wait for.
  std::shared_ptr<const Command> inner;

  std::string where() const;  // "FILE:LINE"
};

struct Scenario {
  std::string file;
  std::vector<Command> commands;
  // `allow warnings` anywhere in the file.
  bool allowWarnings = false;
};

// Parses a whole script; throws ScenarioError at the first line that does not parse.
Scenario ParseScenario(const std::string& text, const std::string& file);
// Reads and parses a file; throws ScenarioError when it cannot be read or parsed.
Scenario LoadScenarioFile(const std::string& path);

// The length of the well-formed UTF-8 sequence at text[i] (no stray, overlong or surrogate
// sequences), or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i);

// A text as a script writes it: in double quotes, with \\, \" and \n escaped.
std::string QuoteText(const std::string& text);

// The trace kinds `expect count` knows, longest first ("hide bottom-left" before "hide").
const std::vector<std::string>& CountableEvents();

}  // namespace tarmac
