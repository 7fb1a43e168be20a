#pragma once
// One scenario being played: the game it makes at its first command that needs one, the frames it
// runs, the timeline and trace it writes, and what the commands of the table reach through it
// (objects by path, the player's car, process-wide values, the mark, the warnings).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "app/runner/ScenarioCommands.hpp"
#include "app/runner/ScenarioRunner.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Trace.hpp"
#include "platform/services/Services.hpp"

namespace tarmac {

class TemporaryStore;

// The decimal text of a number as messages show it: 2, 0.6, 1e+06.
std::string Number(double value);
// "expected EXPECTED, found FOUND".
Check Expected(const std::string& expected, const std::string& found);

// What the game is made with; the set-up commands change it until the game exists.
struct GameSetUp {
  std::string scenesDir;
  int memoryMB = 4096;
  NetworkReachability network = NetworkReachability::ViaLocalAreaNetwork;
  bool analyticsAvailable = true;
};

class ScenarioRun {
 public:
  ScenarioRun(const Scenario& scenario, const RunOptions& options);
  ~ScenarioRun();
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;

  // Runs every command in order; stops at the first that fails.
  RunResult Play();

  // --- what the commands reach ---------------------------------------------------------------

  // The command being run; inside `within`, its expectation.
  const Command& command() const { return *current_; }
  // Fails the scenario at the command's line.
  [[noreturn]] void Fail(const std::string& message) const;
  const RunOptions& options() const { return options_; }
  GameSetUp& setUp() { return setUp_; }

  // The game, made now if no command made it yet.
  Game& game();
  // The game if one was made, else nullptr.
  Game* gameIfMade() const { return game_.get(); }
  // The game with a scene loaded; fails when none is.
  Game& SceneGame();
  // The object at path; fails, saying what found nothing, when there is none.
  GameObject& Object(const std::string& path);
  // The object of a command's BODY, the player's car when the command names none.
  GameObject& Body(const std::string& body) { return Object(BodyPath(body)); }
  static std::string BodyPath(const std::string& body) { return body.empty() ? "car" : body; }
  // The object's component of class T; fails when it has none.
  template <class T>
  T& Need(GameObject& object, const char* typeName) {
    T* component = object.GetComponent<T>();
    if (!component) Fail(object.TraceName() + " has no " + typeName);
    return *component;
  }
  // A process-wide value by CLASS.NAME; fails, listing the known ones, when there is none.
  std::int32_t& ProcessValue(const std::string& name);

  // Runs one frame of the game; every frame the runner plays goes through here.
  void Frame(Game& game);
  void RunFrames(Game& game, std::int64_t count);
  std::int64_t FramesFor(double seconds) const;
  // A line of the runner's own in the timeline, not in the game's trace: a replayed session's
  // trace stays the one its game recorded.
  void RunnerLine(Game& game, const std::string& kind, const std::string& subject,
                  const std::string& detail);

  // --- what the expectations reach -----------------------------------------------------------

  // The object at path, or the message saying what found nothing (a malformed path fails).
  std::variant<GameObject*, std::string> Find(const std::string& path);
  // Runs check on the object at path; a path that finds nothing fails the expectation.
  Check OnObject(const std::string& path, const std::function<Check(GameObject&)>& check);
  template <class T>
  Check OnComponent(const std::string& path, const char* typeName,
                    const std::function<Check(GameObject&, T&)>& check) {
    return OnObject(path, [&](GameObject& o) -> Check {
      T* component = o.GetComponent<T>();
      if (!component) return Expected(o.TraceName() + " with a " + typeName, "none");
      return check(o, *component);
    });
  }
  // Checks an expectation now, as the command being run.
  Check Evaluate(const Command& expectation);

  // Counting starts from here (`mark`).
  void Mark();
  std::size_t markIndex() const { return mark_; }
  bool marked() const { return marked_; }
  // A warning of the trace a count accepted: it no longer fails the file.
  void AcceptWarning(std::size_t traceIndex) { warnLines_.erase(traceIndex); }
  // Whether the last `input` was taken by no car (its timeline line is written).
  bool& inputIgnored() { return inputIgnored_; }

 private:
  void Execute(const Command& c);
  PreferenceStore& Store();
  void Observe(const TraceEvent& event);
  void ReportPosition(Game& game);
  void CheckWarnings();

  const Scenario& scenario_;
  const RunOptions& options_;
  GameSetUp setUp_;
  std::unique_ptr<TemporaryStore> temporary_;
  // Declared after the store so that the game goes first.
  std::unique_ptr<Game> game_;
  TimelineColumns columns_;
  const Command* current_ = nullptr;
  std::int64_t lastPositionSecond_ = -1;
  std::size_t mark_ = 0;
  bool marked_ = false;
  bool inputIgnored_ = false;
  int currentLine_ = 0;
  // The warnings not yet counted by the scenario: trace index to the line that caused them.
  std::map<std::size_t, int> warnLines_;
};

}  // namespace tarmac
