#pragma once
// The scenario language as one table: each command is one entry with its verb, its usage, what it
// means, what it needs, its argument struct, its parser and what runs it. The parser finds a verb
// only in the table, the runner runs only what the table names, and `tarmac run --help` and the
// command tables of docs/scenarios.md are made from it, so nothing parses that cannot run or goes
// undocumented. The entries stand in the files of app/runner/ named *Commands.cpp, each argument
// struct beside the entry that reads it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioReader.hpp"

namespace tarmac {

// One scenario being played (app/runner/ScenarioRun.hpp).
class ScenarioRun;

// The outcome of one expectation: empty when it holds, else "expected ..., found ...".
using Check = std::optional<std::string>;

// The sections of the language's reference, in the order docs/scenarios.md gives them.
enum class CommandGroup { SetUp, Time, Acting, Expectations };

struct CommandSpec {
  // One or two words: "wait", "touch begin", "expect text".
  std::string verb;
  CommandGroup group = CommandGroup::SetUp;
  // Each way to write it: {"pref KEY INT", "pref KEY \"TEXT\""}.
  std::vector<std::string> forms;
  // What it does, in Markdown, with an example; empty: it shares the row of the entry before.
  std::string meaning;
  // Reads the words after the verb into the command's arguments; fails through the reader.
  std::function<void(LineReader&, Command&)> parse;
  // Exactly one of the two is set: an expectation checks (now, and frame after frame inside
  // `within`), every other command acts.
  std::function<void(ScenarioRun&, const Command&)> run;
  std::function<Check(ScenarioRun&, const Command&)> check;
  // What it needs to take effect, in Markdown; without it the scenario fails saying which. Empty:
  // nothing beyond what its words name.
  std::string needs;
  // The most real time it plays at a frame rate, seconds; none: it plays no frames of its own.
  std::function<double(const Command&, int framesPerSecond)> playsFor;
  // Its arguments as parsed, one text.
  std::function<std::string(const Command&)> show;

  CommandSpec&& Needs(std::string text) && {
    needs = std::move(text);
    return std::move(*this);
  }
  template <class Args>
  CommandSpec&& PlaysFor(double (*seconds)(const Args&, int framesPerSecond)) && {
    playsFor = [seconds](const Command& c, int fps) { return seconds(c.Get<Args>(), fps); };
    return std::move(*this);
  }
};

// Each argument struct lists its fields, in order, in Fields(), which is how a parsed command is
// shown (ArgsText).
std::string ShowArg(const std::string& text);
std::string ShowArg(double number);
std::string ShowArg(int number);
std::string ShowArg(bool flag);
std::string ShowArg(const Vec3& vector);
std::string ShowArg(const ActionArg& value);
std::string ShowArg(const FieldValue& value);
std::string ShowArg(Compare compare);
std::string ShowArg(const std::optional<std::string>& text);
std::string ShowArg(const std::optional<std::size_t>& index);
std::string ShowArg(const std::shared_ptr<const Command>& inner);

template <class Args>
std::string FieldsText(const Args& args) {
  std::string text;
  std::apply([&text](const auto&... field) { ((text += "|" + ShowArg(field)), ...); },
             args.Fields());
  return text;
}

// An entry's words: its verb, section, forms and meaning.
CommandSpec Entry(const char* verb, CommandGroup group, std::vector<std::string> forms,
                  const char* meaning);

// An entry that acts: its arguments are read by parse into an Args and given to run.
template <class Args>
CommandSpec Act(const char* verb, CommandGroup group, std::vector<std::string> forms,
                const char* meaning, void (*parse)(LineReader&, Args&),
                void (*run)(ScenarioRun&, const Args&)) {
  CommandSpec spec = Entry(verb, group, std::move(forms), meaning);
  spec.parse = [parse](LineReader& r, Command& c) {
    Args args;
    parse(r, args);
    c.args = std::move(args);
  };
  spec.run = [run](ScenarioRun& s, const Command& c) { run(s, c.Get<Args>()); };
  spec.show = [](const Command& c) { return FieldsText(c.Get<Args>()); };
  return spec;
}

// An expectation: its arguments are read by parse into an Args and given to check.
template <class Args>
CommandSpec Expect(const char* verb, std::vector<std::string> forms, const char* meaning,
                   void (*parse)(LineReader&, Args&), Check (*check)(ScenarioRun&, const Args&)) {
  CommandSpec spec = Entry(verb, CommandGroup::Expectations, std::move(forms), meaning);
  spec.parse = [parse](LineReader& r, Command& c) {
    Args args;
    parse(r, args);
    c.args = std::move(args);
  };
  spec.check = [check](ScenarioRun& s, const Command& c) { return check(s, c.Get<Args>()); };
  spec.show = [](const Command& c) { return FieldsText(c.Get<Args>()); };
  return spec;
}

// Argument shapes that commands of several parts of the table share.
struct NoArgs {
  auto Fields() const { return std::tie(); }
};
void ParseNothing(LineReader& r, NoArgs& args);
// PATH
struct PathArgs {
  std::string path;
  auto Fields() const { return std::tie(path); }
};
void ParsePath(LineReader& r, PathArgs& args);
// PATH "TEXT"
struct PathTextArgs {
  std::string path;
  std::string text;
  auto Fields() const { return std::tie(path, text); }
};
void ParsePathAndText(LineReader& r, PathTextArgs& args);

// The parts of the table, in the reference's order within each section.
std::vector<CommandSpec> SetUpCommands();     // set-up and time (SetUpCommands.cpp)
std::vector<CommandSpec> ObjectCommands();    // press ... set (ObjectCommands.cpp)
std::vector<CommandSpec> BodyCommands();      // speed ... drive (BodyCommands.cpp)
std::vector<CommandSpec> PointerCommands();   // touch and mouse (PointerCommands.cpp)
std::vector<CommandSpec> ExpectCommands();    // expect active ... expect field (ExpectCommands.cpp)
std::vector<CommandSpec> CountingCommands();  // mark, expect count, within (CountingCommands.cpp)

// Every command, in the order of the reference.
const std::vector<CommandSpec>& ScenarioCommands();
// The entry of a verb, or nullptr.
const CommandSpec* FindCommand(const std::string& verb);
// Whether some verb of two words starts with this word ("touch", "expect").
bool StartsTwoWordVerb(const std::string& word);

// The command as parsed: its verb, then each of its arguments after a "|": `speed|20|Truck`.
std::string ArgsText(const Command& command);
// The most real time the command plays at a frame rate, seconds (`wait`, `frames`, `within`,
// `drive`); 0 for a command that plays no frames.
double PlaysFor(const Command& command, int framesPerSecond);

// The usage of every command, one form a line, by section: the text of `tarmac run --help`.
std::string CommandUsage();
// The Markdown table of one section, as docs/scenarios.md gives it.
std::string CommandReference(CommandGroup group);
// The Markdown table of what each command needs, as docs/scenarios.md gives it.
std::string CommandNeeds();

}  // namespace tarmac
