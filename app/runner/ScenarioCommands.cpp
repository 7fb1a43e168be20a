/*
 * Joins the parts of the command table into one list, built at first use, and answers questions
 * about it. FindCommand indexes that list by verb and checks its entries while doing so; ArgsText
 * and PlaysFor go through it to reach an entry's own functions. The ShowArg overloads give the
 * text of single arguments, and the one for an inner command calls back into ArgsText.
 * CommandUsage, CommandReference and CommandNeeds walk the list in order, so the order of parts
 * and entries decides the order of the help and the tables.
 */
#include "app/runner/ScenarioCommands.hpp"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace tarmac {

// Leaves parse, run, check and show empty for Act or Expect to fill in; an entry made with this
// alone fails FindCommand's check of the table.
CommandSpec Entry(const char* verb, CommandGroup group, std::vector<std::string> forms,
                  const char* meaning) {
  CommandSpec spec;
  spec.verb = verb;
  spec.group = group;
  spec.forms = std::move(forms);
  spec.meaning = meaning;
  return spec;
}

void ParseNothing(LineReader&, NoArgs&) {}

void ParsePath(LineReader& r, PathArgs& a) {
  a.path = r.Name("the path");
}

void ParsePathAndText(LineReader& r, PathTextArgs& a) {
  a.path = r.Name("the path");
  a.text = r.Quoted("the text");
}

// The table is its parts in the reference's order; an entry whose meaning is empty shares the
// row of the entry before it in the reference.
const std::vector<CommandSpec>& ScenarioCommands() {
  // Each part returns its vector by value, so its entries can be moved out. The finished list is
  // const and static, which keeps the pointers that FindCommand hands out valid.
  static const std::vector<CommandSpec> table = [] {
    std::vector<CommandSpec> all;
    for (auto part : {SetUpCommands, ObjectCommands, BodyCommands, PointerCommands, ExpectCommands,
                      CountingCommands})
      for (CommandSpec& spec : part()) all.push_back(std::move(spec));
    return all;
  }();
  return table;
}

const CommandSpec* FindCommand(const std::string& verb) {
  static const std::map<std::string, const CommandSpec*> byVerb = [] {
    std::map<std::string, const CommandSpec*> index;
    // Comparing the two negations gives true when run and check are both set or both empty.
    // emplace reports false for a verb already indexed, so a duplicate is refused too. A throw
    // leaves the map unbuilt, and the next call tries again.
    for (const CommandSpec& spec : ScenarioCommands()) {
      // A verb that parses must run: an entry without a parser or with neither (or both) of an
      // action and a check is a mistake in the table, found at the first command parsed.
      if (!spec.parse || !spec.run == !spec.check || !index.emplace(spec.verb, &spec).second)
        throw std::logic_error("scenario command table: bad entry \"" + spec.verb + "\"");
    }
    return index;
  }();
  auto it = byVerb.find(verb);
  return it == byVerb.end() ? nullptr : it->second;
}

// The added space keeps one-word verbs out: "touch" matches "touch begin", but "wait" does not
// match the verb "wait".
bool StartsTwoWordVerb(const std::string& word) {
  for (const CommandSpec& spec : ScenarioCommands())
    if (spec.verb.rfind(word + " ", 0) == 0) return true;
  return false;
}

// --- the parsed arguments as text ------------------------------------------------------------

std::string ShowArg(const std::string& text) {
  return text;
}

std::string ShowArg(double number) {
  // %g keeps six significant digits, so 0.1234567 shows as 0.123457 and 20.0 as 20; such texts fit
  // well within 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

std::string ShowArg(int number) {
  return std::to_string(number);
}

std::string ShowArg(bool flag) {
  return flag ? "on" : "off";
}

std::string ShowArg(const Vec3& vector) {
  return ShowArg(vector.x) + " " + ShowArg(vector.y) + " " + ShowArg(vector.z);
}

// Texts in quotes as they were read, escapes undone.
std::string ShowArg(const ActionArg& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  return "-";
}

std::string ShowArg(const FieldValue& value) {
  if (auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  std::string numbers;
  for (double n : std::get<std::vector<double>>(value))
    numbers += (numbers.empty() ? "" : " ") + ShowArg(n);
  return numbers;
}

std::string ShowArg(Compare compare) {
  return compare == Compare::Above ? "above" : compare == Compare::Below ? "below" : "=";
}

std::string ShowArg(const std::optional<std::string>& text) {
  return text ? *text : "-";
}

std::string ShowArg(const std::optional<std::size_t>& index) {
  return index ? "[" + std::to_string(*index) + "]" : "-";
}

std::string ShowArg(const std::shared_ptr<const Command>& inner) {
  // The angle brackets keep the inner command's "|" separators apart from those of the command
  // around it.
  return inner ? "<" + ArgsText(*inner) + ">" : "-";
}

std::string ArgsText(const Command& command) {
  const CommandSpec* spec = FindCommand(command.verb);
  return command.verb + (spec ? spec->show(command) : "|?");
}

double PlaysFor(const Command& command, int framesPerSecond) {
  const CommandSpec* spec = FindCommand(command.verb);
  // An unknown verb and an entry without playsFor both count as playing no time.
  return spec && spec->playsFor ? spec->playsFor(command, framesPerSecond) : 0;
}

// --- the reference ---------------------------------------------------------------------------

namespace {

const char* GroupTitle(CommandGroup group) {
  switch (group) {
    case CommandGroup::SetUp:
      return "Set-up and state";
    case CommandGroup::Time:
      return "Time";
    case CommandGroup::Acting:
      return "Acting";
    case CommandGroup::Expectations:
      return "Expectations";
  }
  return "";
}

}  // namespace

std::string CommandUsage() {
  std::string text;
  for (CommandGroup group : {CommandGroup::SetUp, CommandGroup::Time, CommandGroup::Acting,
                             CommandGroup::Expectations}) {
    text += std::string(text.empty() ? "" : "\n") + GroupTitle(group) + ":\n";
    // The whole list is scanned for each section because one part may hold entries of several
    // sections, as set-up and time do.
    for (const CommandSpec& spec : ScenarioCommands())
      if (spec.group == group)
        for (const std::string& form : spec.forms) text += "  " + form + "\n";
  }
  return text;
}

std::string CommandReference(CommandGroup group) {
  std::string text = std::string("| Command | ") +
                     (group == CommandGroup::Expectations ? "Holds when" : "Meaning") +
                     " |\n|---|---|\n";
  std::string forms, meaning;
  // Writes the row gathered so far. With no forms gathered, as before the first entry, it writes
  // nothing.
  auto flush = [&] {
    if (!forms.empty()) text += "| " + forms + " | " + meaning + " |\n";
  };
  for (const CommandSpec& spec : ScenarioCommands()) {
    if (spec.group != group) continue;
    // A meaning of its own starts a new row. Without one, the entry's forms join the row still
    // open, which is why a row is written late.
    if (!spec.meaning.empty()) {
      flush();
      forms.clear();
      meaning = spec.meaning;
    }
    // The form is copied so that escaping leaves the table as it is. Inserting the backslash moves
    // the bar one place on, so the search resumes two places on: in "a|b" the bar moves from 1 to
    // 2 and the search goes on at 3.
    for (std::string form : spec.forms) {
      // A bar inside a table cell must be escaped.
      for (std::size_t bar = form.find('|'); bar != std::string::npos;
           bar = form.find('|', bar + 2))
        form.insert(bar, "\\");
      forms += (forms.empty() ? "`" : ", `") + form + "`";
    }
  }
  // The last row has no entry after it to flush it.
  flush();
  return text;
}

std::string CommandNeeds() {
  std::string text = "| Command | Needs |\n|---|---|\n";
  for (const CommandSpec& spec : ScenarioCommands())
    if (!spec.needs.empty()) text += "| `" + spec.verb + "` | " + spec.needs + " |\n";
  return text;
}

}  // namespace tarmac
