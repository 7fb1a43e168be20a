#pragma once
// The scenario language as one table: each command is one entry with its verb, its usage, what it
// means, its parser and what runs it. The parser finds a verb only in the table, the runner runs
// only what the table names, and `tarmac run --help` and the command tables of
// docs/scenarios.md are made from it, so nothing parses that cannot run or goes undocumented.
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Scenario.hpp"

namespace tarmac {

class LineReader;
// One scenario being played (app/ScenarioRunner.cpp).
class ScenarioRun;

// The outcome of one expectation: empty when it holds, else "expected ..., found ...".
using Check = std::optional<std::string>;

// Reads the words after the verb into the command; fails through the reader.
using CommandParser = void (*)(LineReader&, Command&);
// Runs a command that acts or sets up.
using CommandAction = void (ScenarioRun::*)(const Command&);
// Checks an expectation now; `within` checks it again frame after frame.
using CommandCheck = Check (ScenarioRun::*)(const Command&);

// The sections of the language's reference, in the order docs/scenarios.md gives them.
enum class CommandGroup { SetUp, Time, Acting, Expectations };

struct CommandSpec {
  // One or two words: "wait", "touch begin", "expect text".
  std::string verb;
  CommandGroup group;
  // Each way to write it: {"pref KEY INT", "pref KEY \"TEXT\""}.
  std::vector<std::string> forms;
  // What it does, in Markdown, with an example.
  std::string meaning;
  CommandParser parse;
  // Exactly one of the two is set: an expectation checks, every other command acts.
  CommandAction run = nullptr;
  CommandCheck check = nullptr;
  // What it needs to take effect, in Markdown; without it the scenario fails saying which. Empty:
  // nothing beyond what its words name.
  std::string needs;
};

// Every command, in the order of the reference.
const std::vector<CommandSpec>& ScenarioCommands();
// The entry of a verb, or nullptr.
const CommandSpec* FindCommand(const std::string& verb);
// Whether some verb of two words starts with this word ("touch", "expect").
bool StartsTwoWordVerb(const std::string& word);

// The usage of every command, one form a line, by section: the text of `tarmac run --help`.
std::string CommandUsage();
// The Markdown table of one section, as docs/scenarios.md gives it.
std::string CommandReference(CommandGroup group);
// The Markdown table of what each command needs, as docs/scenarios.md gives it.
std::string CommandNeeds();

}  // namespace tarmac
