// Counting the trace's events since a mark, and waiting for an expectation to hold.
#include <optional>

#include "app/runner/PathResolver.hpp"
#include "app/runner/ScenarioRun.hpp"
#include "platform/scene/BuildList.hpp"

namespace tarmac {

namespace {

// mark
void Mark(ScenarioRun& run, const NoArgs&) {
  run.Mark();
}

// expect count EVENT [ARG] N
struct CountArgs {
  std::string kind;
  // The subject (path, scene) or, for log lines and warnings, the text an event must carry.
  std::optional<std::string> subject;
  // Matching ignores this; ExpectCount uses it to write the subject back with its quotes in the
  // failure message.
  bool subjectQuoted = false;
  int count = 0;
  auto Fields() const { return std::tie(kind, subject, subjectQuoted, count); }
};

bool IsCountable(const std::string& kind) {
  for (const std::string& e : CountableEvents())
    if (e == kind) return true;
  return false;
}

// ParseCount refuses an argument for other kinds, so a kind that is to take one has to be added
// here, and to NamesObject or MatchesDetail if its argument is an object's path or a text in the
// detail.
bool TakesEventArgument(const std::string& kind) {
  return kind == "load" || kind == "refused" || kind == "play" || kind == "stop" ||
         kind == "show" || kind == "hide" || kind == "press" || kind == "log" || kind == "warn" ||
         kind == "analytics" || kind == "open" || kind == "text" || kind == "pref";
}

// The event is read from the front and the number from the back; one token may lie between them as
// the argument. `load GamePlay 2` has three tokens and used = 1, so rest[1] is the subject and the
// count is 2.
void ParseCount(LineReader& r, CountArgs& a) {
  std::vector<Token> rest = r.TakeRest();
  if (rest.empty()) r.Fail("expect count: missing the event");
  std::size_t used = 1;
  std::string kind = rest[0].text;
  // The two-word kind is tried first, or its second word would be taken for the argument. A quoted
  // second word stays an argument.
  if (rest.size() >= 2 && !rest[0].quoted && !rest[1].quoted &&
      IsCountable(kind + " " + rest[1].text)) {
    kind += " " + rest[1].text;
    used = 2;
  }
  if (rest[0].quoted || !IsCountable(kind)) r.Fail("expect count: unknown event \"" + kind + "\"");
  a.kind = kind;
  if (rest.size() < used + 1) r.Fail("expect count " + kind + ": missing the number of events");
  if (rest.size() > used + 2)
    r.Fail("expect count " + kind + ": unexpected \"" + rest.back().text + "\"");
  if (rest.size() == used + 2) {
    if (!TakesEventArgument(kind)) r.Fail("expect count " + kind + " takes no argument");
    a.subject = rest[used].text;
    a.subjectQuoted = rest[used].quoted;
  }
  const Token& n = rest.back();
  std::int32_t count = 0;
  // A quoted number is text, so `log "3"` with the count left out fails here instead of counting 3
  // events.
  if (n.quoted || !ParseInt32(n.text, count) || count < 0)
    r.Fail("bad number \"" + n.text + "\" for the count of expect count " + kind);
  a.count = count;
}

bool NamesObject(const std::string& kind) {
  return kind == "play" || kind == "stop" || kind == "show" || kind == "hide" || kind == "press" ||
         kind == "text";
}
bool MatchesDetail(const std::string& kind) {
  return kind == "log" || kind == "warn";
}

// The subject (or, for log lines and warnings, the detail) an event must carry to count.
std::optional<std::string> CountedSubject(ScenarioRun& run, const CountArgs& a, Game& game) {
  if (!a.subject) return std::nullopt;
  const std::string& arg = *a.subject;
  if (NamesObject(a.kind)) {
    PathResult r = ResolvePath(game, arg);
    if (r.object) return r.object->TraceName();
    // An object removed since still counts under the name the trace gave it.
    for (const TraceEvent& e : game.trace().Events())
      if (e.kind == a.kind && e.subject == arg) return arg;
    // Neither an object nor a past event of this kind bears the name: the run fails instead of
    // getting an unmet check back.
    run.Fail(r.error);
  }
  // A scene the build list can find is compared by its name there; an argument it cannot find is
  // compared as written.
  if (a.kind == "load" || a.kind == "refused")
    if (auto index = game.buildList().IndexOf(arg)) return game.buildList().At(*index)->name;
  return arg;
}

Check ExpectCount(ScenarioRun& run, const CountArgs& a) {
  Game& game = run.game();
  std::optional<std::string> subject = CountedSubject(run, a, game);
  const auto& events = game.trace().Events();
  // Positions in the trace, not a bare tally, because AcceptWarning below needs the index of each
  // warning.
  std::vector<std::size_t> counted;
  for (std::size_t i = run.markIndex(); i < events.size(); ++i) {
    const TraceEvent& e = events[i];
    if (e.kind != a.kind) continue;
    // Equality of the whole string: a log line that merely contains the text does not count.
    if (subject && (MatchesDetail(a.kind) ? e.detail : e.subject) != *subject) continue;
    counted.push_back(i);
  }
  std::string what =
      a.kind + (a.subject ? " " + (a.subjectQuoted ? QuoteText(*a.subject) : *a.subject) : "");
  // Exactly N is asked for, so a surplus fails too. Under `within`, a count that jumps from 1 to 3
  // in one frame has not met 2.
  if (counted.size() == static_cast<std::size_t>(a.count)) {
    // Warnings a scenario counted are expected ones.
    if (a.kind == "warn")
      for (std::size_t i : counted) run.AcceptWarning(i);
    return {};
  }
  return Expected("count " + what + " " + Number(a.count) + " since " +
                      (run.marked() ? "the mark" : "the start"),
                  std::to_string(counted.size()));
}

// within SECONDS expect ...
struct WithinArgs {
  double seconds = 0;
  // The expectation to wait for, parsed by its own entry.
  std::shared_ptr<const Command> expectation;
  auto Fields() const { return std::tie(seconds, expectation); }
};

void ParseWithin(LineReader& r, WithinArgs& a) {
  a.seconds = r.Duration("the seconds");
  if (!r.PeekWord("expect")) r.Fail("within: expected \"expect ...\" after the seconds");
  r.Next("expect");
  std::vector<Token> rest = r.TakeRest();
  if (rest.empty()) r.Fail("expect: missing what to expect");
  if (rest[0].quoted) r.Fail("expect: expected what to expect, found \"" + rest[0].text + "\"");
  auto inner = std::make_shared<Command>();
  inner->file = r.file();
  inner->line = r.line();
  // `within 2 expect shown X` looks up "expect shown" and leaves X for that command's own parser.
  inner->verb = "expect " + rest[0].text;
  const CommandSpec* spec = FindCommand(inner->verb);
  // A command without a check has no result to evaluate again, so it cannot be waited for.
  if (!spec || !spec->check) r.Fail("unknown expectation \"" + inner->verb + "\"");
  LineReader reader({rest.begin() + 1, rest.end()}, inner->verb, r.file(), r.line());
  spec->parse(reader, *inner);
  // TakeRest emptied the outer reader, so words the inner parser left over have to be caught on
  // this one.
  reader.End();
  a.expectation = std::move(inner);
}

void Within(ScenarioRun& run, const WithinArgs& a) {
  Game& game = run.game();
  std::int64_t frames = run.FramesFor(a.seconds);
  // Checked before the first frame, so an expectation that already holds plays no time.
  Check failed = run.Evaluate(*a.expectation);
  // Counting frames instead of game time ends the wait even at time scale 0. With 30 frames the
  // expectation is evaluated at most 31 times.
  for (std::int64_t i = 0; failed && i < frames; ++i) {
    run.Frame(game);
    failed = run.Evaluate(*a.expectation);
  }
  if (failed) run.Fail("within " + Number(a.seconds) + " s: " + *failed);
}

}  // namespace

std::vector<CommandSpec> CountingCommands() {
  return {
      Act<NoArgs>("mark", CommandGroup::Expectations, {"mark"},
                  "start counting trace events from here", ParseNothing, Mark),
      Expect<CountArgs>("expect count", {"expect count EVENT N"},
                        "N trace events of that kind since the last `mark` (or the start)",
                        ParseCount, ExpectCount),
      Act<WithinArgs>("within", CommandGroup::Expectations, {"within SECONDS expect ..."},
                      "run frames until the expectation holds, for at most SECONDS of real time: "
                      "`within 7.5 expect shown Player.YouWinPanel`",
                      ParseWithin, Within)
          .PlaysFor<WithinArgs>([](const WithinArgs& a, int) { return a.seconds; }),
  };
}

}  // namespace tarmac
