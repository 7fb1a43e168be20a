#pragma once
// A scenario script: one command per line, parsed up front so that a typo fails before the game
// runs, each command remembering its file and line for the messages.
#include <any>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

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

// One line of a script: its verb, and what the words after it said as the argument struct of
// the verb's table entry (each entry declares its own, beside it).
struct Command {
  std::string file;
  int line = 0;
  // The command's words without their arguments: "wait", "expect text", "touch begin", ...
  std::string verb;
  std::any args;

  // The arguments as the entry's struct; only the entry that parsed them reads them.
  template <class Args>
  const Args& Get() const {
    return std::any_cast<const Args&>(args);
  }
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
