/*
 * Plays a scenario's commands in order against a game that is built when a command first asks for
 * it. Play hands each command to its table entry, which acts or returns a failed check; failures
 * travel as exceptions back to Play, which turns them into the result. While the game runs, its
 * trace events come back through a listener that feeds the timeline and the JSON trace and books
 * warnings on the line being played. Warnings still not accepted after the last command fail the
 * scenario, unless it allows them.
 */
#include "app/runner/ScenarioRun.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/GameComponents.hpp"
#include "app/runner/PathResolver.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

namespace fs = std::filesystem;

// A preference file of its own in a fresh folder, removed with the folder afterwards.
class TemporaryStore {
 public:
  TemporaryStore() {
    std::string pattern = (fs::temp_directory_path() / "tarmac-run-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the pattern must be a writable
    // string and dir_ is taken from it after the call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = pattern;
    store_ = std::make_unique<SqlitePreferenceStore>((dir_ / "prefs.sqlite3").string());
  }
  ~TemporaryStore() {
    // The store goes first so that its file is no longer in use when the folder is deleted. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;
  PreferenceStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<SqlitePreferenceStore> store_;
};

std::string Number(double value) {
  char text[32];
  // %g keeps six significant digits, so 20.0000001 reads as 20 and two numbers that compare as
  // different can look the same in a message.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The result is a filled Check, which means failure, whatever the two texts say. Call it once the
// comparison has already failed.
Check Expected(const std::string& expected, const std::string& found) {
  return "expected " + expected + ", found " + found;
}

ScenarioRun::ScenarioRun(const Scenario& scenario, const RunOptions& options)
    : scenario_(scenario), options_(options) {
  setUp_.scenesDir = options.scenesDir;
}

ScenarioRun::~ScenarioRun() {
  // The game may still report while it is torn down, after the members the listener uses.
  if (game_) game_->trace().SetListener(nullptr);
}

RunResult ScenarioRun::Play() {
  RunResult result;
  const Command* current = nullptr;
  try {
    for (const Command& command : scenario_.commands) {
      current = &command;
      current_ = &command;
      currentLine_ = command.line;
      Execute(command);
    }
    // Reached when no command failed, so a failing command is reported ahead of any leftover
    // warnings.
    if (!scenario_.allowWarnings) CheckWarnings();
  } catch (const ScenarioError& e) {
    // A ScenarioError already names its place in the text. Other exceptions do not, so the handler
    // below adds the file and line of the command that was running.
    result.passed = false;
    result.failure = e.what();
  } catch (const std::exception& e) {
    result.passed = false;
    result.failure =
        current ? AtLine(current->file, current->line, e.what()) : scenario_.file + ": " + e.what();
  }
  return result;
}

void ScenarioRun::Execute(const Command& c) {
  const CommandSpec* spec = FindCommand(c.verb);
  if (!spec) Fail("the runner cannot do \"" + c.verb + "\"");
  // An entry with a check is an expectation: an empty Check means it holds, a filled one carries
  // the message. An entry without one is an action, which reports trouble by throwing.
  if (spec->check) {
    if (Check failed = spec->check(*this, c)) Fail(*failed);
    return;
  }
  spec->run(*this, c);
}

Check ScenarioRun::Evaluate(const Command& expectation) {
  const CommandSpec* spec = FindCommand(expectation.verb);
  const Command* outer = current_;
  // Fail and command() both go through current_, so the expectation stands in for the outer
  // command during its check. currentLine_ is left alone, so a warning raised meanwhile is booked
  // on the line Play set.
  current_ = &expectation;
  if (!spec || !spec->check) Fail("the runner cannot check \"" + expectation.verb + "\"");
  // A failure inside ends the scenario; the command it names has the same line.
  Check result = spec->check(*this, expectation);
  current_ = outer;
  return result;
}

void ScenarioRun::Fail(const std::string& message) const {
  // Needs a current command, because current_ is dereferenced; Play sets it before each Execute.
  throw ScenarioError(AtLine(current_->file, current_->line, message));
}

// --- the game -------------------------------------------------------------------------------

PreferenceStore& ScenarioRun::Store() {
  if (options_.store) return *options_.store;
  // The temporary store is kept in a member because the game goes on using it until the run ends.
  // A store given in the options stays the caller's.
  if (!temporary_) temporary_ = std::make_unique<TemporaryStore>();
  return temporary_->store();
}

Game& ScenarioRun::game() {
  if (game_) return *game_;
  // The set-up values are copied here once. A command that changes them later must also update the
  // live game, or its change has no effect.
  GameOptions go;
  go.framesPerSecond = options_.framesPerSecond;
  go.scenesDir = setUp_.scenesDir;
  go.memoryMB = setUp_.memoryMB;
  go.network = setUp_.network;
  go.analyticsAvailable = setUp_.analyticsAvailable;
  try {
    game_ = std::make_unique<Game>(Store(),
                                   options_.registry ? *options_.registry : GameComponents(), go);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  game_->trace().SetListener([this](const TraceEvent& event) { Observe(event); });
  // The scene column is as wide as the longest name a scene can be shown by.
  for (const BuildEntry& entry : game_->buildList().entries())
    columns_.scene = std::max(columns_.scene, entry.name.size() + 2);
  if (options_.timeline) *options_.timeline << TimelineHeader(columns_) << '\n';
  return *game_;
}

void ScenarioRun::Observe(const TraceEvent& event) {
  // The listener relies on the event being in the trace already: with 8 events the new one has
  // index 7, and AcceptWarning(7) later removes this entry.
  if (event.kind == "warn") warnLines_[game_->trace().Events().size() - 1] = currentLine_;
  if (options_.timeline) *options_.timeline << TimelineLine(event, columns_) << '\n';
  if (options_.trace) WriteJsonLine(*options_.trace, event);
}

Game& ScenarioRun::SceneGame() {
  Game& g = game();
  if (!g.scene()) Fail(command().verb + ": no scene is loaded (use launch or load first)");
  return g;
}

GameObject& ScenarioRun::Object(const std::string& path) {
  PathResult r = ResolvePath(SceneGame(), path);
  if (!r.object) Fail(r.error);
  return *r.object;
}

std::int32_t& ScenarioRun::ProcessValue(const std::string& name) {
  // The caller gets a reference to the game's own value, so assigning to it changes the game at
  // once. Asking for a value builds the game if there is none yet.
  std::int32_t* value = game().values().Find(name);
  if (!value) {
    std::string known;
    for (const std::string& n : game_->values().Names()) known += " " + n;
    Fail("no process-wide value " + name + " (known:" + known + ")");
  }
  return *value;
}

// --- frames ---------------------------------------------------------------------------------

void ScenarioRun::RunFrames(Game& g, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) Frame(g);
}

void ScenarioRun::Frame(Game& g) {
  g.RunFrame();
  if (options_.positions && options_.timeline) ReportPosition(g);
}

// Once per second of real time: where the player's car stands and how fast it goes, so that a
// drive can be followed in the timeline.
void ScenarioRun::ReportPosition(Game& g) {
  const std::int64_t second = g.clock().realMicros() / 1000000;
  if (second == lastPositionSecond_) return;
  GameObject* car = g.vehicles().playerVehicle();
  if (!car || !g.scene()) return;
  // Set after the checks for a car and a scene, so a car that appears in the middle of a second is
  // still reported within that second. The starting value -1 lets second 0 be reported too.
  lastPositionSecond_ = second;
  const Vec3 at = car->WorldPosition();
  const auto* controller = car->GetComponent<VehicleController>();
  char detail[128];
  std::snprintf(detail, sizeof detail, "at %.1f %.1f %.1f  %.1f km/h", at.x, at.y, at.z,
                controller ? controller->speedKmh() : 0.0);
  RunnerLine(g, "position", car->TraceName(), detail);
}

void ScenarioRun::RunnerLine(Game& g, const std::string& kind, const std::string& subject,
                             const std::string& detail) {
  if (!options_.timeline) return;
  TraceEvent line;
  line.realMicros = g.clock().realMicros();
  line.gameMicros = g.clock().gameMicros();
  line.scene = g.scene() ? g.scene()->name() : std::string();
  line.kind = kind;
  line.subject = subject;
  line.detail = detail;
  *options_.timeline << TimelineLine(line, columns_) << '\n';
}

std::int64_t ScenarioRun::FramesFor(double seconds) const {
  // Rounds to the nearest frame at the rate the game was built with: at 60 frames per second, 0.5
  // s is 30 frames, 0.01 s (0.6) is 1 and 0.005 s (0.3) is 0.
  return std::llround(seconds * options_.framesPerSecond);
}

// --- expectations ---------------------------------------------------------------------------

std::variant<GameObject*, std::string> ScenarioRun::Find(const std::string& path) {
  PathResult r = ResolvePath(SceneGame(), path);
  // A malformed path is a mistake in the script and ends the scenario. A well-formed path that
  // finds nothing is an ordinary answer, returned as text for the expectation to report.
  if (r.malformed) Fail(r.error);
  if (!r.object) return r.error;
  return r.object;
}

Check ScenarioRun::OnObject(const std::string& path,
                            const std::function<Check(GameObject&)>& check) {
  auto found = Find(path);
  if (auto* error = std::get_if<std::string>(&found)) return *error;
  return check(*std::get<GameObject*>(found));
}

void ScenarioRun::Mark() {
  // The index one past the last event, so the next event traced is the first after the mark.
  // marked_ tells a mark set at index 0 from no mark at all.
  mark_ = game().trace().Events().size();
  marked_ = true;
}

// A warning is a skipped operation: QA must see every one, so an unexpected one fails.
void ScenarioRun::CheckWarnings() {
  if (warnLines_.empty() || !game_) return;
  // The map is ordered by trace index, so its first entry is the earliest warning left. With three
  // left, the message shows that one and adds "(and 2 more)".
  const auto& [index, line] = *warnLines_.begin();
  std::string more =
      warnLines_.size() > 1 ? " (and " + std::to_string(warnLines_.size() - 1) + " more)" : "";
  throw ScenarioError(AtLine(scenario_.file, line,
                             "unexpected warning: " + game_->trace().Events()[index].detail + more +
                                 "; count it with expect count warn, or add allow warnings"));
}

RunResult RunScenario(const Scenario& scenario, const RunOptions& options) {
  // The run keeps references to both arguments, which is fine here because it ends before this
  // call returns, taking its game and any temporary store with it.
  ScenarioRun run(scenario, options);
  return run.Play();
}

}  // namespace tarmac
