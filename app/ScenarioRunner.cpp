/*
 * Plays a parsed scenario against a headless game and describes the command language it
 * understands. A static table ties a verb to its parser, its help text and either an action or a
 * check; FindCommand indexes the table by verb, and the usage and reference texts are generated
 * from the same entries. RunScenario builds one ScenarioRun, whose Play executes the commands in
 * order and turns the first exception into a failed result. The game is created by the first
 * command that needs it, so set-up commands before that point only store values. From then on a
 * trace listener feeds the timeline and the list of warnings, which is checked after the last
 * command.
 */
#include "app/ScenarioRunner.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/Closest.hpp"
#include "app/DrivingInput.hpp"
#include "app/GameComponents.hpp"
#include "app/PathResolver.hpp"
#include "app/ScenarioCommands.hpp"
#include "app/ScenarioFields.hpp"
#include "app/ScenarioReader.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/Button.hpp"
#include "platform/components/InputField.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/services/HeadlessServices.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

namespace {

namespace fs = std::filesystem;

// How long `drive to` may take before the scenario fails.
constexpr double kDriveLimitSeconds = 600;
// How far from an expected position `expect at` still holds, metres.
constexpr double kPositionTolerance = 0.001;
// How far a number read by `expect field` may be from the one expected.
constexpr double kFieldTolerance = 0.001;
// `expect speed` compares what the dashboard would show.
constexpr double kSpeedToleranceKmh = 0.1;
// A body left outside a volume clears it by this much, metres.
constexpr double kLeaveClearance = 0.1;
// A body placed against another overlaps it by this much, so the next step sees the contact.
constexpr double kContactDepth = 0.05;

// A preference file of its own in a fresh folder, removed with the folder afterwards.
class TemporaryStore {
 public:
  // The folder is made first because the database file lives inside it. Failing to make it throws,
  // and Play or GameFor turns that into a failed scenario.
  TemporaryStore() {
    std::string pattern = (fs::temp_directory_path() / "tarmac-run-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer, and pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = pattern;
    store_ = std::make_unique<SqlitePreferenceStore>((dir_ / "prefs.sqlite3").string());
  }
  ~TemporaryStore() {
    // The store is destroyed before its folder is removed, so that it closes while its file is
    // still there.
    store_.reset();
    // With an error code remove_all reports a file system error instead of throwing it; an
    // exception leaving a destructor would end the program.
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

// Formats a number for messages. %g keeps six significant digits and drops trailing zeros: 600
// gives "600", 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Whole numbers are printed bare and texts quoted, so a stored 1 and a stored "1" look different
// in a failure message.
std::string Describe(const PreferenceValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return QuoteText(std::get<std::string>(value));
}

// The remaining alternative, no argument at all, prints as "absent", the word ExpectPref also uses
// for a key that is not stored.
std::string Describe(const ActionArg& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return QuoteText(*s);
  return "absent";
}

// Tests two boxes given by centre and half extents along the same axes. They overlap when the
// centres are no further apart than the summed halves on x, y and z alike. Touching counts:
// centres 3 apart with halves 1 and 2 still overlap on that axis.
bool Overlaps(const Vec3& a, const Vec3& ha, const Vec3& b, const Vec3& hb) {
  return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y &&
         std::abs(a.z - b.z) <= ha.z + hb.z;
}

// Builds the failure message of an expectation. A Check that holds a text is a failure and an
// empty one means the expectation holds, which is why the checks return {} on success.
Check Expected(const std::string& expected, const std::string& found) {
  return "expected " + expected + ", found " + found;
}

}  // namespace

// The state of one scenario run. It keeps references to the scenario and the options, so both must
// outlive it. Actions report trouble by throwing through Fail; checks return their failure so that
// Within can try them again after another frame.
class ScenarioRun {
 public:
  // The scenes folder is copied because the scenes command may replace it, while the options are
  // read-only.
  ScenarioRun(const Scenario& scenario, const RunOptions& options)
      : scenario_(scenario), options_(options), scenesDir_(options.scenesDir) {}
  ~ScenarioRun() {
    // The game may still report while it is torn down, after the members the listener uses.
    if (game_) game_->trace().SetListener(nullptr);
  }
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;

  // Runs the commands in file order and stops at the first exception. ScenarioError is caught
  // first because its message already names the file and line; another exception gets the position
  // of the command that was running. Either way the caller receives a result, not the exception.
  RunResult Play() {
    RunResult result;
    const Command* current = nullptr;
    try {
      for (const Command& command : scenario_.commands) {
        current = &command;
        // Set before the command runs, because Observe stores this line with a warning raised
        // while the command is executing.
        currentLine_ = command.line;
        Execute(command);
      }
      // Waits for the end of the script so that a later expect count warn can still claim an
      // earlier warning. It stays inside the try block because CheckWarnings reports by throwing.
      if (!scenario_.allowWarnings) CheckWarnings();
    } catch (const ScenarioError& e) {
      result.passed = false;
      result.failure = e.what();
    } catch (const std::exception& e) {
      result.passed = false;
      // current is null until the first command starts; without a command there is no line to
      // name, only the file.
      result.failure = current ? AtLine(current->file, current->line, e.what())
                               : scenario_.file + ": " + e.what();
    }
    return result;
  }

 private:
  // Throws with the position of the command. Being noreturn, it lets callers use a pointer right
  // after testing it, and lets functions such as ActiveRoute end in a call to it without a return.
  [[noreturn]] static void Fail(const Command& c, const std::string& message) {
    throw ScenarioError(AtLine(c.file, c.line, message));
  }

  // --- the game ---------------------------------------------------------------------------

  PreferenceStore& Store() {
    // A store supplied by the caller takes precedence. Otherwise a temporary one is made on first
    // use and kept for the whole run, so preferences written by one command are there for the
    // next.
    if (options_.store) return *options_.store;
    if (!temporary_) temporary_ = std::make_unique<TemporaryStore>();
    return temporary_->store();
  }

  // Creates the game on first use and returns the same one afterwards. The device, network,
  // analytics and scenes settings are read here once, which is why their commands store values
  // beforehand and why scenes is refused later. A constructor failure is reported at the line of
  // the command that first needed the game.
  Game& GameFor(const Command& c) {
    if (game_) return *game_;
    GameOptions go;
    go.framesPerSecond = options_.framesPerSecond;
    go.scenesDir = scenesDir_;
    go.memoryMB = memoryMB_;
    go.network = network_;
    go.analyticsAvailable = analyticsAvailable_;
    try {
      game_ = std::make_unique<Game>(Store(),
                                     options_.registry ? *options_.registry : GameComponents(), go);
    } catch (const std::exception& e) {
      Fail(c, e.what());
    }
    // The listener captures this, so it must be removed before the members it uses are gone; the
    // destructor does that.
    game_->trace().SetListener([this](const TraceEvent& event) { Observe(event); });
    // The widths are computed before the header is written, so the header and the lines Observe
    // writes later share the same columns.
    columns_ = ColumnsFor(*game_);
    if (options_.timeline) *options_.timeline << TimelineHeader(columns_) << '\n';
    return *game_;
  }

  // The scene column is as wide as the longest name a scene can be shown by.
  static TimelineColumns ColumnsFor(const Game& game) {
    // Starts from the default width and only ever widens it. A scene name of 12 characters asks
    // for at least 14 columns, two more than the name.
    TimelineColumns columns;
    for (const BuildEntry& entry : game.buildList().entries())
      columns.scene = std::max(columns.scene, entry.name.size() + 2);
    return columns;
  }

  // Receives the trace events from the listener and passes them to whichever outputs are switched
  // on: the timeline for reading, the trace as JSON lines.
  void Observe(const TraceEvent& event) {
    // The key is the event's index in the trace, the same index ExpectCount erases by and
    // CheckWarnings reads by. With seven events stored, the newest is 6. This depends on the trace
    // storing an event before it calls the listener.
    if (event.kind == "warn") warnLines_[game_->trace().Events().size() - 1] = currentLine_;
    if (options_.timeline) *options_.timeline << TimelineLine(event, columns_) << '\n';
    if (options_.trace) WriteJsonLine(*options_.trace, event);
  }

  // For commands that need objects: creates the game if necessary, then insists on a loaded scene.
  // Commands that work without a scene, such as wait or pref, call GameFor directly.
  Game& SceneGame(const Command& c) {
    Game& game = GameFor(c);
    if (!game.scene()) Fail(c, c.verb + ": no scene is loaded (use launch or load first)");
    return game;
  }

  // Path lookup for actions: a path that finds nothing ends the scenario. Expectations use Find
  // instead, which hands the error back so that it can be retried.
  GameObject& Object(const Command& c, const std::string& path) {
    PathResult r = ResolvePath(SceneGame(c), path);
    if (!r.object) Fail(c, r.error);
    return *r.object;
  }

  // A command that names no body acts on the path "car", resolved like a path written in the
  // script.
  GameObject& BodyObject(const Command& c) { return Object(c, c.body.empty() ? "car" : c.body); }

  // Fetches a component the command cannot do without, or fails. typeName is used for the message
  // alone, so it may list alternatives, as Speed does with "VehicleController or Rigidbody".
  template <class T>
  T& Need(const Command& c, GameObject& object, const char* typeName) {
    T* component = object.GetComponent<T>();
    if (!component) Fail(c, object.TraceName() + " has no " + typeName);
    return *component;
  }

  // A count of zero plays no frame and is not an error.
  void RunFrames(Game& game, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) Frame(game);
  }

  // Every frame the runner plays goes through here, so --positions sees each one.
  void Frame(Game& game) {
    // The frame runs first, so the reported position is the one it ended on. Positions are written
    // to the timeline, so both options must be on.
    game.RunFrame();
    if (options_.positions && options_.timeline) ReportPosition(game);
  }

  // Once per second of real time: where the player's car stands and how fast it goes, so that a
  // drive can be followed in the timeline.
  void ReportPosition(Game& game) {
    // Integer division gives whole elapsed seconds: 2999999 microseconds is second 2 and 3000000
    // is second 3. The remembered second starts at -1, so second 0 is reported too.
    const std::int64_t second = game.clock().realMicros() / 1000000;
    if (second == lastPositionSecond_) return;
    GameObject* car = game.vehicles().playerVehicle();
    if (!car || !game.scene()) return;
    // Recorded after the tests for a car and a scene, so a second that began without them is still
    // reported if they appear before it ends.
    lastPositionSecond_ = second;
    const Vec3 at = car->WorldPosition();
    // A vehicle without a controller is still reported, with its speed shown as 0.0.
    const auto* controller = car->GetComponent<VehicleController>();
    char detail[128];
    std::snprintf(detail, sizeof detail, "at %.1f %.1f %.1f  %.1f km/h", at.x, at.y, at.z,
                  controller ? controller->speedKmh() : 0.0);
    // Borrows the event type to get the timeline's formatting. The line goes straight to the
    // timeline and is not added to the trace, so it cannot change what expect count finds.
    TraceEvent line;
    line.realMicros = game.clock().realMicros();
    line.gameMicros = game.clock().gameMicros();
    line.scene = game.scene()->name();
    line.kind = "position";
    line.subject = car->TraceName();
    line.detail = detail;
    *options_.timeline << TimelineLine(line, columns_) << '\n';
  }

  // Turns real seconds into frames, rounded to the nearest. At 60 frames per second 0.5 s is 30
  // frames, 0.01 s is 0.6 and becomes 1, and 0.005 s is 0.3 and becomes 0.
  std::int64_t FramesFor(double seconds) const {
    return std::llround(seconds * options_.framesPerSecond);
  }

  // --- commands ---------------------------------------------------------------------------

  void Execute(const Command& c) {
    // The table entry decides how the command runs. FindCommand has made sure that an entry has
    // either an action or a check, so one test is enough to choose.
    const CommandSpec* spec = FindCommand(c.verb);
    if (!spec) Fail(c, "the runner cannot do \"" + c.verb + "\"");
    if (spec->check) {
      // A check returns its failure instead of throwing it. At this level there is no retry, so
      // the message becomes the scenario's failure straight away.
      if (Check failed = (this->*(spec->check))(c)) Fail(c, *failed);
      return;
    }
    (this->*(spec->run))(c);
  }

  // Serves allow warnings, whose effect is the allowWarnings flag that Play reads from the
  // scenario; there is nothing left to do when the line is reached.
  void Nothing(const Command&) {}

  void DeviceMemory(const Command& c) {
    // The value is stored for a game not yet created and also handed to one that already runs, so
    // the command works at either point in the script. DeviceNetwork and AnalyticsAvailability
    // follow the same pattern.
    memoryMB_ = static_cast<int>(c.number);
    if (game_) game_->headlessDevice().SetMemoryMB(memoryMB_);
  }

  // On is represented as a local network connection, and off as not reachable.
  void DeviceNetwork(const Command& c) {
    network_ =
        c.flag ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
    if (game_) game_->headlessDevice().SetReachability(network_);
  }

  // Stored for GameFor, and applied at once when the game exists.
  void AnalyticsAvailability(const Command& c) {
    analyticsAvailable_ = c.flag;
    if (game_) game_->headlessAnalytics().SetAvailable(c.flag);
  }

  // Writes through the game's preferences and so creates the game when it comes first in the
  // script; a scenes command after it is refused. The parser leaves a whole number or a text in
  // the value, the two cases handled here.
  void Pref(const Command& c) {
    Game& game = GameFor(c);
    if (auto* i = std::get_if<int>(&c.value))
      game.prefs().SetInt(c.target, *i);
    else
      game.prefs().SetString(c.target, std::get<std::string>(c.value));
  }

  // Returns a reference to the stored value itself, so Value can assign through it and ExpectValue
  // can read it. An unknown name fails with the list of known names, which helps with
  // misspellings.
  std::int32_t& ProcessValue(const Command& c) {
    std::int32_t* value = GameFor(c).values().Find(c.target);
    if (!value) {
      std::string known;
      // game_ can be used directly here because GameFor has just created it or found it.
      for (const std::string& name : game_->values().Names()) known += " " + name;
      Fail(c, "no process-wide value " + c.target + " (known:" + known + ")");
    }
    return *value;
  }

  void Value(const Command& c) { ProcessValue(c) = static_cast<std::int32_t>(c.number); }

  // The folder is read once, when the game is created, so a later change would have no effect.
  // Refusing the command then is better than ignoring it.
  void Scenes(const Command& c) {
    if (game_) Fail(c, "scenes must come before launch, load and every command that uses the game");
    fs::path dir(c.target);
    // A relative folder is taken from the scenario file's folder, not the working directory. In
    // tests/a.txt, "../scenes" becomes tests/../scenes and is then normalised to scenes. The
    // normalising works on the text alone and does not look at the disk.
    if (dir.is_relative()) dir = fs::path(c.file).parent_path() / dir;
    scenesDir_ = dir.lexically_normal().string();
  }

  // The shared end of launch and load. The caller has already tried to load the scene and passes
  // the outcome; on success one frame is played, so the next command finds the scene after its
  // first frame.
  void AfterLoad(const Command& c, Game& game, bool loaded, const std::string& what) {
    if (!loaded) Fail(c, what + " was refused (see the warnings above)");
    Frame(game);
  }

  // Loads by build index 0, so the script needs no scene name.
  void Launch(const Command& c) {
    Game& game = GameFor(c);
    AfterLoad(c, game, game.LoadSceneNow(0), "the launch scene");
  }

  void Load(const Command& c) {
    Game& game = GameFor(c);
    // Asked before loading so that a misspelt name gets its own message instead of a general
    // refusal. The test is whether an index was found, not its value, so the scene at index 0
    // passes.
    if (!game.buildList().IndexOf(c.target))
      Fail(c, "scene \"" + c.target + "\" is not in the build list of " + game.scenesDir());
    AfterLoad(c, game, game.LoadSceneNow(c.target), "scene \"" + c.target + "\"");
  }

  void Player(const Command& c) {
    // Resolving the path also guarantees that the game and a scene exist, which lets the next line
    // use game_ directly.
    GameObject& object = Object(c, c.target);
    game_->vehicles().SetPlayerVehicle(object.ref());
  }

  void TimeScale(const Command& c) { GameFor(c).SetTimeScale(c.number); }

  // The length is real time, so the time scale does not change the number of frames: wait 10 at 60
  // frames per second plays 600 frames even while game time stands still.
  void WaitSeconds(const Command& c) { RunFrames(GameFor(c), FramesFor(c.number)); }
  void Frames(const Command& c) { RunFrames(GameFor(c), static_cast<std::int64_t>(c.number)); }

  // Accepts a press only where a player could have made one. The tests go from the object to its
  // Button and then to the button's state, so the message names the first obstacle. Actions can
  // still be run without a button through Call.
  void Press(const Command& c) {
    GameObject& object = Object(c, c.target);
    std::string name = object.TraceName();
    if (!object.activeInHierarchy())
      Fail(c, "cannot press " + name + ": it is not shown, so a player could not press it");
    auto* button = object.GetComponent<Button>();
    if (!button) Fail(c, "cannot press " + name + ": it has no Button");
    if (!button->enabled()) Fail(c, "cannot press " + name + ": its Button is disabled");
    if (!button->interactable())
      Fail(c, "cannot press " + name + ": it is not interactable, so a player could not press it");
    button->Press();
  }

  // Checks the class, the action and the argument against the registry before looking in the
  // scene. A misspelt name therefore gets suggestions of similar names, while a correct class that
  // the scene lacks gets a message about the scene.
  void Call(const Command& c) {
    Game& game = SceneGame(c);
    // Splits at the first dot: GameManager.Pause becomes the class GameManager and the action
    // Pause. Any later dot stays in the action name.
    std::size_t dot = c.target.find('.');
    if (dot == std::string::npos) Fail(c, "call: expected CLASS.ACTION, found " + c.target);
    std::string className = c.target.substr(0, dot);
    std::string action = c.target.substr(dot + 1);
    const ComponentType* type = game.registry().Find(className);
    if (!type) {
      std::vector<std::string> classes;
      for (const ComponentType* t : game.registry().All()) classes.push_back(t->name);
      Fail(c, "call: no component class " + className + ClosestNames(className, classes));
    }
    const ActionDesc* desc = type->Action(action);
    if (!desc) {
      std::vector<std::string> actions;
      for (const ActionDesc& a : type->actions) actions.push_back(a.name);
      Fail(c, "call: " + className + " has no action " + action + ClosestNames(action, actions));
    }
    // The numbers are positions in the argument variant: 0 for no argument, 1 for a whole number
    // and 2 for a text. Reordering the variant's alternatives would break this match without a
    // compile error.
    bool fits = (desc->arg == ArgKind::None && c.value.index() == 0) ||
                (desc->arg == ArgKind::Int && c.value.index() == 1) ||
                (desc->arg == ArgKind::String && c.value.index() == 2);
    if (!fits) {
      const char* needs = desc->arg == ArgKind::None  ? "no argument"
                          : desc->arg == ArgKind::Int ? "a whole number"
                                                      : "a text in double quotes";
      Fail(c, "call: " + c.target + " takes " + needs);
    }
    // The registry knows the class, but the scene may hold no component of it, so this lookup
    // needs its own failure.
    Component* component = FirstComponent(game, className);
    if (!component)
      Fail(c, "call: no " + className + " in scene \"" + game.ActiveSceneName() + "\"");
    InvokeAction(*component, action, c.value);
  }

  // Applies the same rule as Press: the object must be shown and its component enabled, or a
  // player could not have typed there.
  void Type(const Command& c) {
    GameObject& object = Object(c, c.target);
    std::string name = object.TraceName();
    if (!object.activeInHierarchy()) Fail(c, "cannot type into " + name + ": it is not shown");
    auto& field = Need<InputField>(c, object, "InputField");
    if (!field.enabled()) Fail(c, "cannot type into " + name + ": its InputField is disabled");
    field.Type(std::get<std::string>(c.value));
  }

  // A body with a controller is given a cruise speed, which the controller keeps up. A plain body
  // gets its velocity set once, and whatever acts on it afterwards may change it.
  void Speed(const Command& c) {
    GameObject& body = BodyObject(c);
    if (auto* controller = body.GetComponent<VehicleController>()) {
      controller->Cruise(c.number);
      return;
    }
    // Converts km/h to metres per second: 36 / 3.6 is 10. The assignment replaces the whole
    // velocity, so earlier sideways or vertical movement is lost, unlike in Slide.
    Need<Rigidbody>(c, body, "VehicleController or Rigidbody").velocity =
        body.forward() * (c.number / 3.6);
  }

  void Slide(const Command& c) {
    GameObject& body = BodyObject(c);
    if (auto* controller = body.GetComponent<VehicleController>()) {
      controller->Slide(c.number);
      return;
    }
    auto& rb = Need<Rigidbody>(c, body, "VehicleController or Rigidbody");
    // The heading turned by 90 degrees about y, with the other two angles zero, so a pitched or
    // rolled body still slides level with the ground.
    Vec3 right = ForwardOf({0, body.WorldRotation().y + 90, 0});
    // Adds only what is missing along the right-hand direction and leaves the rest of the velocity
    // alone. With 0.5 m/s sideways already and 2 wanted, it adds 1.5.
    rb.velocity += right * (c.number - Dot(rb.velocity, right));
  }

  // Gives the trigger commands one wording when the named object has no BoxVolume. Drive calls it
  // for that check alone and ignores the result.
  BoxVolume& Volume(const Command& c, GameObject& object) {
    return Need<BoxVolume>(c, object, "BoxVolume");
  }

  // Moves the body to the centre of the volume and keeps its rotation. It needs a Rigidbody
  // because the enter is reported by the physics step, not by this command.
  void Enter(const Command& c) {
    BoxVolume& volume = Volume(c, Object(c, c.target));
    GameObject& body = BodyObject(c);
    Need<Rigidbody>(c, body, "Rigidbody").Teleport(volume.worldCenter(), body.WorldRotation());
  }

  void Leave(const Command& c) {
    BoxVolume& volume = Volume(c, Object(c, c.target));
    GameObject& body = BodyObject(c);
    auto& rb = Need<Rigidbody>(c, body, "Rigidbody");
    Vec3 outside = volume.worldCenter();
    // Moves along the world's x axis by both half widths plus the clearance. A volume of half
    // width 2 and a body of half width 1 end up 2 + 1 + 0.1 = 3.1 m apart, centre to centre.
    outside.x += volume.halfSize().x + rb.halfSize().x + kLeaveClearance;
    rb.Teleport(outside, body.WorldRotation());
  }

  // Places the body beside the other object along x, slightly overlapping, and leaves the contact
  // itself to the next physics step.
  void Collide(const Command& c) {
    GameObject& other = Object(c, c.target);
    GameObject& body = BodyObject(c);
    auto& rb = Need<Rigidbody>(c, body, "Rigidbody");
    Vec3 centre, half;
    // A BoxVolume is preferred because it has its own centre, which may differ from the object's
    // position. Without one, the other object's Rigidbody supplies the size around that position.
    if (auto* box = other.GetComponent<BoxVolume>()) {
      centre = box->worldCenter();
      half = box->halfSize();
    } else {
      auto& otherBody = Need<Rigidbody>(c, other, "Rigidbody or BoxVolume");
      centre = other.WorldPosition();
      half = otherBody.halfSize();
    }
    Vec3 touching = centre;
    // Half widths 1 and 2 give 1 + 2 - 0.05 = 2.95 m between centres. For two tiny boxes the sum
    // could drop below zero, for example 0.02 + 0.01 - 0.05; the limit then puts the centres
    // together instead of moving the body to the other side.
    touching.x += std::max(0.0, half.x + rb.halfSize().x - kContactDepth);
    rb.Teleport(touching, body.rotation);
  }

  // Copies both position and rotation from the place, unlike Enter and Place, which keep the
  // body's own rotation. An object without a Rigidbody is moved directly.
  void Teleport(const Command& c) {
    GameObject& place = Object(c, c.target);
    GameObject& body = BodyObject(c);
    if (auto* rb = body.GetComponent<Rigidbody>()) {
      rb->Teleport(place.WorldPosition(), place.WorldRotation());
    } else {
      body.SetWorldPosition(place.WorldPosition());
      body.SetWorldRotation(place.WorldRotation());
    }
  }

  // Any object may be placed; a body is teleported so that the next physics step sees it where it
  // now stands.
  void Place(const Command& c) {
    GameObject& place = Object(c, c.target);
    GameObject& body = Object(c, c.body);
    // The offset is added along the world's axes and does not turn with the place. A place at 10,
    // 0, 5 with offset 0 0 49.5 gives 10, 0, 54.5.
    Vec3 at = place.WorldPosition() + c.offset;
    if (auto* rb = body.GetComponent<Rigidbody>())
      rb->Teleport(at, body.WorldRotation());
    else
      body.SetWorldPosition(at);
  }

  // Picks the first match in the scene's order, so with several active routes the earliest one is
  // followed. It uses game_ and its scene without testing them; the caller must have gone through
  // SceneGame, as Drive does.
  GameObject& ActiveRoute(const Command& c) {
    for (GameObject* o : game_->scene()->Order())
      if (o->activeInHierarchy() && o->GetComponent<Route>()) return *o;
    Fail(c,
         "drive: no active object carries a Route in scene \"" + game_->ActiveSceneName() + "\"");
  }

  // What one frame of a drive led to: keep driving, end with success, or fail because the volume
  // went away while the body was not close to it.
  enum class Arrival { OnTheWay, Reached, Gone };

  // The half extents, along the world's axes, of a box turned by euler: a turned car or volume
  // reaches as far as its corners do.
  static Vec3 WorldHalf(const Vec3& half, const Vec3& euler) {
    // Summing the absolute matrix entries times the half sizes gives the reach of the furthest
    // corner on each axis. Halves 1, 0.5, 2 turned 90 degrees about y become 2, 0.5, 1; turned 45
    // degrees, x and z both become about 0.707 * (1 + 2) = 2.12.
    Mat3 r = RotationOf(euler);
    Vec3 out;
    // Lets row i of the matrix fill component i of the result inside one loop.
    double* axes[] = {&out.x, &out.y, &out.z};
    for (int i = 0; i < 3; ++i)
      *axes[i] = std::abs(r.m[i][0]) * half.x + std::abs(r.m[i][1]) * half.y +
                 std::abs(r.m[i][2]) * half.z;
    return out;
  }

  // Whether the body has entered the volume. A volume that the game hides or removes as the car
  // arrives counts as reached when the car was within a step of it the frame before.
  static Arrival CheckArrival(GameObject& body, Rigidbody& rb, GameObject* volume, double dt,
                              bool& near) {
    // box ends up null in three cases: the volume was removed, it is not active in the hierarchy,
    // or it no longer has a BoxVolume.
    auto* box = volume && volume->activeInHierarchy() ? volume->GetComponent<BoxVolume>() : nullptr;
    // near still holds the answer of the previous frame, since there is no volume left to measure
    // against. It starts as false, so a volume that is missing from the first frame on counts as
    // gone.
    if (!box) return near ? Arrival::Reached : Arrival::Gone;
    // The body's box as the physics tests it against triggers: turned with the body.
    Vec3 half = rb.WorldExtent();
    if (Overlaps(body.WorldPosition(), half, box->worldCenter(), box->halfSize()))
      return Arrival::Reached;
    // The physics sees turned boxes: a turned car's corner may set the volume off before the
    // unturned boxes above meet, so nearness counts the corners.
    double margin = rb.velocity.Length() * dt * 2 + 0.5;
    // Recomputed on each frame that finds the volume, so a body that came close and then drove off
    // does not keep an old true.
    near = Overlaps(body.WorldPosition(),
                    WorldHalf(rb.halfSize(), body.WorldRotation()) + Vec3{margin, margin, margin},
                    box->worldCenter(), WorldHalf(box->halfSize(), volume->WorldRotation()));
    return Arrival::OnTheWay;
  }

  // Starts the controller on the active route and plays frames until the body reaches the volume.
  // It ends early when another scene is loaded or when the body or the volume disappears, and it
  // fails when the time or frame limit runs out. Nothing stops the controller on success, so the
  // car keeps following the route during later commands.
  void Drive(const Command& c) {
    Game& game = SceneGame(c);
    GameObject& volumeObject = Object(c, c.target);
    // Called for its check: a target without a BoxVolume fails now, before any frame is played.
    Volume(c, volumeObject);
    GameObject& bodyObject = BodyObject(c);
    auto& controller = Need<VehicleController>(c, bodyObject, "VehicleController");
    // Also only a check, because the loop below dereferences the Rigidbody pointer as it is.
    Need<Rigidbody>(c, bodyObject, "Rigidbody");
    controller.FollowRoute(ActiveRoute(c), c.number);
    // Handles are kept because a frame may remove either object, and the handles can then be asked
    // whether it still exists. The name is copied now so that the messages can still use it after
    // the volume is gone.
    ObjectRef volumeRef = volumeObject.ref(), bodyRef = bodyObject.ref();
    std::string name = volumeObject.TraceName();
    // Kept only to compare addresses after a frame; it is not dereferenced.
    const Scene* scene = game.scene();
    double start = game.time();
    bool near = false;
    // At time scale 0 game time stands still; the frame limit ends the drive all the same.
    const std::int64_t frameLimit = FramesFor(kDriveLimitSeconds) * 100;
    // Two limits apply, 600 s of game time and a number of frames. At 60 frames per second the
    // second one is 600 * 60 * 100 = 3600000 frames, which game time reaches first unless it runs
    // at less than a hundredth of real time.
    for (std::int64_t frame = 0; game.time() - start < kDriveLimitSeconds && frame < frameLimit;
         ++frame) {
      Frame(game);
      // Tested before the handles, so a scene change is reported as such and not as a removed
      // body.
      if (game.scene() != scene)
        Fail(c, "drive: scene \"" + game.ActiveSceneName() + "\" was loaded on the way to " + name);
      GameObject* body = bodyRef.get();
      if (!body) Fail(c, "drive: the body was removed on the way to " + name);
      switch (CheckArrival(*body, *body->GetComponent<Rigidbody>(), volumeRef.get(),
                           game.fixedDeltaTime(), near)) {
        case Arrival::Reached:
          return;
        // Fail does not return, so this case cannot run on into the next one.
        case Arrival::Gone:
          Fail(c, "drive: " + name + " went away before the body reached it");
        case Arrival::OnTheWay:
          break;
      }
    }
    // The original reference can still be used here, because the loop looks the body up after each
    // frame and fails as soon as it is gone.
    Vec3 at = bodyObject.position;
    Fail(c, "drive: did not reach " + name + " within " + Number(kDriveLimitSeconds) +
                " s of game time (the body stopped at " + Number(at.x) + ", " + Number(at.y) +
                ", " + Number(at.z) + ")");
  }

  // Acts on the scene's player vehicle and not on the path "car", and the script cannot name
  // another body. The four numbers are throttle, brake, steering and handbrake, in that order.
  void DriveInput(const Command& c) {
    GameObject* car = SceneGame(c).vehicles().playerVehicle();
    if (!car) Fail(c, "input: the scene has no player's car");
    auto& controller = Need<VehicleController>(c, *car, "VehicleController");
    ApplyDrivingInput(controller,
                      AsPlayerMeansIt(controller, {c.number, c.number2, c.number3, c.number4}));
  }

  // One handler for the five touch verbs, told apart by the verb's text, so renaming a verb in the
  // table means changing it here too. number and number2 are the position and number3 is the
  // finger; for touch count, number is the count instead.
  void TouchInput(const Command& c) {
    Input& input = GameFor(c).input();
    int finger = static_cast<int>(c.number3);
    if (c.verb == "touch begin")
      input.BeginTouch(finger, {c.number, c.number2});
    else if (c.verb == "touch move")
      input.MoveTouch(finger, {c.number, c.number2});
    else if (c.verb == "touch end")
      input.EndTouch(finger);
    else if (c.verb == "touch cancel")
      input.CancelTouch(finger);
    else
      input.SetTouchCount(static_cast<int>(c.number));
  }

  // Like TouchInput it chooses by verb, with the last branch serving mouse move, where the two
  // numbers are a movement and not a position. It needs a game but no scene.
  void MouseInput(const Command& c) {
    Input& input = GameFor(c).input();
    if (c.verb == "mouse down")
      input.SetMouseDown(true);
    else if (c.verb == "mouse up")
      input.SetMouseDown(false);
    else
      input.MoveMouse(c.number, c.number2);
  }

  void Mark(const Command& c) {
    // Remembers the index the next event will get. With 12 events so far, counting starts at index
    // 12 and leaves out events 0 to 11.
    mark_ = GameFor(c).trace().Events().size();
    marked_ = true;
  }

  // Tests once before playing anything, so an expectation that already holds costs no frame, and
  // then once after each frame. At 60 frames per second, 7.5 s allows 450 frames and 451 tests.
  // Only returned failures are retried; a mistake in the script that the check throws through Fail
  // ends the wait at once.
  void Within(const Command& c) {
    Game& game = GameFor(c);
    std::int64_t frames = FramesFor(c.number);
    Check failed = Evaluate(*c.inner);
    for (std::int64_t i = 0; failed && i < frames; ++i) {
      Frame(game);
      failed = Evaluate(*c.inner);
    }
    // Reports the failure of the last test, so the message describes the state when time ran out.
    if (failed) Fail(c, "within " + Number(c.number) + " s: " + *failed);
  }

  // --- expectations -----------------------------------------------------------------------

  Check Evaluate(const Command& c) {
    // Runs a check without turning its failure into an exception, which is what lets Within repeat
    // it. A verb that is an action is refused, since it has no outcome to wait for.
    const CommandSpec* spec = FindCommand(c.verb);
    if (!spec || !spec->check) Fail(c, "the runner cannot check \"" + c.verb + "\"");
    return (this->*(spec->check))(c);
  }

  // The object at path, or the message saying what found nothing.
  std::variant<GameObject*, std::string> Find(const Command& c, const std::string& path) {
    PathResult r = ResolvePath(SceneGame(c), path);
    // A path that cannot be read is a mistake in the script, and no amount of waiting would mend
    // it, so it throws. A well-formed path that finds nothing is returned as text, because the
    // object may still appear.
    if (r.malformed) Fail(c, r.error);
    if (!r.object) return r.error;
    return r.object;
  }

  // Runs check on the object at path; a path that finds nothing fails the expectation.
  Check OnObject(const Command& c, const std::string& path,
                 const std::function<Check(GameObject&)>& check) {
    // Looked up anew on each call, so under Within an object created or removed between frames is
    // noticed.
    auto found = Find(c, path);
    if (auto* error = std::get_if<std::string>(&found)) return *error;
    return check(*std::get<GameObject*>(found));
  }

  // Adds a component lookup to OnObject. The inner function captures by reference, which works
  // because OnObject calls it before returning and does not keep it.
  template <class T>
  Check OnComponent(const Command& c, const std::string& path, const char* typeName,
                    const std::function<Check(GameObject&, T&)>& check) {
    return OnObject(c, path, [&](GameObject& o) -> Check {
      T* component = o.GetComponent<T>();
      if (!component) return Expected(o.TraceName() + " with a " + typeName, "none");
      return check(o, *component);
    });
  }

  // Serves expect active and expect inactive. It reads the object's own flag and ignores its
  // parents, so an active button inside a hidden panel passes expect active but fails ExpectShown.
  Check ExpectActive(const Command& c) {
    bool want = c.verb == "expect active";
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      if (o.activeSelf() == want) return {};
      return Expected(o.TraceName() + (want ? " active" : " inactive"),
                      o.activeSelf() ? "active" : "inactive");
    });
  }

  // Takes the parents into account. The message tells an object that is switched off itself from
  // one hidden by a parent, because the two are mended in different places.
  Check ExpectShown(const Command& c) {
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      if (o.activeInHierarchy()) return {};
      return Expected(o.TraceName() + " shown",
                      o.activeSelf() ? "hidden (it is active, a parent is not)" : "hidden");
    });
  }

  // Here the lookup's error is the success case. An object that is found fails the check even when
  // it is inactive; being hidden is not being absent.
  Check ExpectAbsent(const Command& c) {
    auto found = Find(c, c.target);
    if (std::holds_alternative<std::string>(found)) return {};
    GameObject* o = std::get<GameObject*>(found);
    return Expected(c.target + " absent", o->TraceName() + " present");
  }

  Check ExpectEnabled(const Command& c) {
    bool want = c.verb == "expect enabled";
    // An unknown class name is a mistake in the script and throws. A known class missing from this
    // object is returned as a failure below, so Within can wait for the component to appear.
    if (!SceneGame(c).registry().Find(c.componentType))
      Fail(c, c.verb + ": no component class " + c.componentType);
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      Component* component = o.GetComponent(c.componentType);
      std::string what = o.TraceName() + ":" + c.componentType;
      if (!component)
        return Expected(what + (want ? " enabled" : " disabled"), "no such component");
      if (component->enabled() == want) return {};
      return Expected(what + (want ? " enabled" : " disabled"),
                      component->enabled() ? "enabled" : "disabled");
    });
  }

  // One function serves both verbs: interactable wants the flag true, locked wants it false.
  Check ExpectInteractable(const Command& c) {
    bool want = c.verb == "expect interactable";
    return OnComponent<Button>(c, c.target, "Button", [&](GameObject& o, Button& b) -> Check {
      if (b.interactable() == want) return {};
      return Expected(o.TraceName() + (want ? " interactable" : " locked"),
                      b.interactable() ? "interactable" : "locked");
    });
  }

  // Looks for a Text first and falls back to an InputField, so an object carrying both is judged
  // by its Text. The comparison is exact, including case and spaces.
  Check ExpectText(const Command& c) {
    const std::string& want = std::get<std::string>(c.value);
    return OnObject(c, c.target, [&](GameObject& o) -> Check {
      const std::string* text = nullptr;
      if (auto* label = o.GetComponent<Text>())
        text = &label->text();
      else if (auto* field = o.GetComponent<InputField>())
        text = &field->text();
      if (!text) return Expected(o.TraceName() + " with a Text", "none");
      if (*text == want) return {};
      return Expected(o.TraceName() + " text " + QuoteText(want), QuoteText(*text));
    });
  }

  Check ExpectPref(const Command& c) {
    // Reads the store behind the preferences, so a missing key comes back as empty and is not
    // mistaken for a stored 0 or an empty text.
    std::optional<PreferenceValue> stored = GameFor(c).prefs().store().Find(c.target);
    std::string found = stored ? Describe(*stored) : "absent";
    // The stored type must match as well as the value: a stored text "1" does not satisfy expect
    // pref KEY 1. An empty expected value stands for absent and holds when nothing is stored.
    bool holds = false;
    if (auto* i = std::get_if<int>(&c.value))
      holds = stored && std::holds_alternative<std::int32_t>(*stored) &&
              std::get<std::int32_t>(*stored) == *i;
    else if (auto* s = std::get_if<std::string>(&c.value))
      holds = stored && std::holds_alternative<std::string>(*stored) &&
              std::get<std::string>(*stored) == *s;
    else
      holds = !stored;
    if (holds) return {};
    return Expected("pref " + c.target + " " + Describe(c.value), found);
  }

  // Reads through ProcessValue, so an unknown name throws and is not retried, while a differing
  // value is an ordinary failure.
  Check ExpectValue(const Command& c) {
    std::int32_t found = ProcessValue(c);
    if (found == static_cast<std::int32_t>(c.number)) return {};
    return Expected(c.target + " " + Number(c.number), std::to_string(found));
  }

  Check ExpectScene(const Command& c) {
    const std::string& found = GameFor(c).ActiveSceneName();
    // With no scene loaded the name is empty, which the message spells out as "no scene".
    if (found == c.target) return {};
    return Expected("scene " + c.target, found.empty() ? "no scene" : "scene " + found);
  }

  // The tolerance grows with the expected value but does not shrink below 1e-9. For b = 0.5 it is
  // 1e-9 and for b = 4000 it is 4e-6, enough for rounding noise and no more.
  static bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
  }

  Check ExpectTimeScale(const Command& c) {
    double found = GameFor(c).timeScale();
    if (Near(found, c.number)) return {};
    return Expected("time scale " + Number(c.number), Number(found));
  }

  Check ExpectVolume(const Command& c) {
    double found = GameFor(c).listener().volume();
    if (Near(found, c.number)) return {};
    return Expected("listener volume " + Number(c.number), Number(found));
  }

  // Uses the same default as BodyObject but returns the path, so that a body not found becomes a
  // failure Within can retry instead of an exception.
  std::string BodyPath(const Command& c) const { return c.body.empty() ? "car" : c.body; }

  // Prefers the controller's own reading. Without one, the length of the velocity is used, so 10
  // m/s reads as 36 km/h; a length has no sign, so reversing reads as positive and vertical
  // movement counts.
  Check ExpectSpeed(const Command& c) {
    return OnObject(c, BodyPath(c), [&](GameObject& o) -> Check {
      double found = 0;
      if (auto* controller = o.GetComponent<VehicleController>())
        found = controller->speedKmh();
      else if (auto* rb = o.GetComponent<Rigidbody>())
        found = rb->velocity.Length() * 3.6;
      else
        return Expected(o.TraceName() + " with a VehicleController", "none");
      // Above and below are strict: exactly 20 is not above 20. A plain speed allows 0.1 km/h
      // either way, so 49.95 passes for 50 and 49.85 does not.
      bool holds = c.compare == Compare::Above   ? found > c.number
                   : c.compare == Compare::Below ? found < c.number
                                                 : std::abs(found - c.number) <= kSpeedToleranceKmh;
      if (holds) return {};
      char text[32];
      std::snprintf(text, sizeof text, "%.2f km/h", found);
      const char* how = c.compare == Compare::Above   ? " above "
                        : c.compare == Compare::Below ? " below "
                                                      : " at ";
      return Expected(o.TraceName() + how + Number(c.number) + " km/h", text);
    });
  }

  // --- fields ---------------------------------------------------------------------------

  // The name as the script gave it: CLASS.FIELD[i] or PATH:TYPE.PROPERTY[i].
  static std::string FieldName(const Command& c) {
    // Without a path this gives GameManager.check; with path car, type Transform, property
    // position and index 2 it gives car:Transform.position[2].
    return (c.target.empty() ? "" : c.target + ":") + c.componentType + "." + c.property +
           (c.index ? "[" + std::to_string(*c.index) + "]" : "");
  }

  // Resolves the name in a fixed order. Without a path, a component class is preferred and an
  // engine setting is tried when no class has that name; with a path, the component is looked for
  // on that object. Unknown class names throw, while a missing object or component is returned as
  // an error, so Within can wait for it.
  FieldRead ReadField(const Command& c) {
    Game& game = GameFor(c);
    const ComponentType* type = game.registry().Find(c.componentType);
    if (c.target.empty() && !type) {
      if (std::optional<FieldRead> setting =
              ReadSetting(game, c.componentType, c.property, c.index))
        return *setting;
      std::string settings;
      for (const std::string& name : SettingNames()) settings += " " + name;
      Fail(c, c.verb + ": no component class " + c.componentType +
                  ", nor an engine setting (the settings:" + settings + ")");
    }
    // Transform is let through without a registered class; the null type it may leave behind is
    // recognised further down.
    if (!type && c.componentType != "Transform")
      Fail(c, c.verb + ": no component class " + c.componentType);
    FieldRead missing;
    if (c.target.empty()) {
      // type cannot be null here, because an empty path without a class has either returned a
      // setting or failed above.
      Component* component = FirstComponent(SceneGame(c), type->name);
      if (!component) {
        missing.error = "no " + type->name + " in scene \"" + game.ActiveSceneName() + "\"";
        return missing;
      }
      return ReadComponentProperty(*component, c.property, c.index);
    }
    auto found = Find(c, c.target);
    if (auto* error = std::get_if<std::string>(&found)) {
      missing.error = *error;
      return missing;
    }
    GameObject& object = *std::get<GameObject*>(found);
    // The class test above let a null type pass for Transform alone, so a null type here means the
    // object's own transform.
    if (!type) return ReadTransform(object, c.property, c.index);
    Component* component = object.GetComponent(type->name);
    if (!component) {
      // Expected returns a Check, and value() takes the message out of it for the error text.
      missing.error = Expected(object.TraceName() + " with a " + type->name, "none").value();
      return missing;
    }
    return ReadComponentProperty(*component, c.property, c.index);
  }

  // Shared by show and hide: the verb show passes true, hide false.
  void ShowOrHide(const Command& c) { Object(c, c.target).SetActive(c.verb == "show"); }

  // Writes to the first component of the class in the loaded scene. Failures throw at once, since
  // this is an action and there is nothing to wait for.
  void Set(const Command& c) {
    Game& game = SceneGame(c);
    const ComponentType* type = game.registry().Find(c.componentType);
    if (!type) Fail(c, "set: no component class " + c.componentType);
    Component* component = FirstComponent(game, type->name);
    if (!component)
      Fail(c, "set: no " + type->name + " in scene \"" + game.ActiveSceneName() + "\"");
    std::string error;
    // enabled is a flag for the whole component and takes no index, so a value that is not a flag
    // and a name written with [i] are both refused.
    if (c.property == "enabled") {
      // Through the engine, so that the component's OnEnable or OnDisable runs as in play.
      if (!std::holds_alternative<bool>(c.fieldValue) || c.index)
        error = type->name + ".enabled takes true or false";
      else
        component->SetEnabled(std::get<bool>(c.fieldValue));
    } else {
      // Both branches report through the same text, and an empty one means the write succeeded.
      error = WriteComponentField(*component, c.property, c.index, c.fieldValue);
    }
    if (!error.empty()) Fail(c, "set " + FieldName(c) + ": " + error);
  }

  // Words for the type mismatch message. Numbers are kept as a list, so one element reads as "a
  // number" and any other length as "numbers".
  static const char* KindOf(const FieldValue& value) {
    if (std::holds_alternative<bool>(value)) return "true or false";
    if (std::holds_alternative<std::string>(value)) return "a text";
    return std::get<std::vector<double>>(value).size() == 1 ? "a number" : "numbers";
  }

  // Separates mistakes in the script from values that do not match yet. A malformed name, a value
  // of the wrong kind or above and below on a list throw; a missing object or a differing value is
  // returned and may be retried.
  Check ExpectField(const Command& c) {
    FieldRead read = ReadField(c);
    if (read.malformed) Fail(c, c.verb + " " + FieldName(c) + ": " + read.error);
    if (!read.value) return read.error;
    const FieldValue& found = *read.value;
    const FieldValue& want = c.fieldValue;
    std::string name = FieldName(c);
    // Compares the variant alternatives, so a flag is not compared with a number. The message
    // shows the value found, to help correct the script.
    if (found.index() != want.index())
      Fail(c, c.verb + " " + name + ": it holds " + KindOf(found) + " (" + DescribeValue(found) +
                  "), not " + KindOf(want));
    if (c.compare != Compare::Equal) {
      const auto& numbers = std::get<std::vector<double>>(found);
      // A vector or a list has no single order, so above and below need one element, such as
      // position[2].
      if (numbers.size() != 1)
        Fail(c, c.verb + " " + name + ": above and below compare one number; it holds " +
                    DescribeValue(found) + " (give one with [i])");
      bool above = c.compare == Compare::Above;
      if (above ? numbers[0] > c.number : numbers[0] < c.number) return {};
      return Expected(name + (above ? " above " : " below ") + Number(c.number),
                      DescribeValue(found));
    }
    // Flags and texts must be equal exactly. For numbers this first answer is replaced by the
    // comparison with a tolerance below.
    bool holds = found == want;
    if (auto* numbers = std::get_if<std::vector<double>>(&found)) {
      const auto& wanted = std::get<std::vector<double>>(want);
      // The lengths are compared first, and the loop stops as soon as holds is false, so it does
      // not read past the end of either list. 1, 2.0005, 3 matches 1, 2, 3, while 2.002 in the
      // middle does not.
      holds = numbers->size() == wanted.size();
      for (std::size_t i = 0; holds && i < wanted.size(); ++i)
        holds = std::abs((*numbers)[i] - wanted[i]) <= kFieldTolerance;
    }
    if (holds) return {};
    return Expected(name + " " + DescribeValue(want), DescribeValue(found));
  }

  // Reads the drag from the Rigidbody, not from a vehicle controller, and compares it with the
  // narrow tolerance of Near.
  Check ExpectDrag(const Command& c) {
    return OnComponent<Rigidbody>(
        c, BodyPath(c), "Rigidbody", [&](GameObject& o, Rigidbody& rb) -> Check {
          if (Near(rb.drag(), c.number)) return {};
          return Expected(o.TraceName() + " drag " + Number(c.number), Number(rb.drag()));
        });
  }

  // Kinematic and dynamic are opposite values of one flag, so one check serves both verbs.
  Check ExpectKinematic(const Command& c) {
    bool want = c.verb == "expect kinematic";
    return OnComponent<Rigidbody>(
        c, BodyPath(c), "Rigidbody", [&](GameObject& o, Rigidbody& rb) -> Check {
          if (rb.isKinematic() == want) return {};
          return Expected(o.TraceName() + (want ? " kinematic" : " dynamic"),
                          rb.isKinematic() ? "kinematic" : "dynamic");
        });
  }

  Check ExpectAt(const Command& c) {
    // The lookups are nested so that a missing place is reported before a missing body, and the
    // comparison runs only when both exist.
    return OnObject(c, c.target, [&](GameObject& place) -> Check {
      return OnObject(c, BodyPath(c), [&](GameObject& body) -> Check {
        // Compares positions alone, as a straight distance over all three axes; the rotation does
        // not matter.
        Vec3 d = body.WorldPosition() - place.WorldPosition();
        if (d.Length() <= kPositionTolerance) return {};
        return Expected(body.TraceName() + " at " + place.TraceName(),
                        Number(d.Length()) + " m away");
      });
    });
  }

  // Serves expect playing and expect silent. An object without an AudioSource fails both, so
  // silent cannot pass on the wrong object.
  Check ExpectPlaying(const Command& c) {
    bool want = c.verb == "expect playing";
    return OnComponent<AudioSource>(
        c, c.target, "AudioSource", [&](GameObject& o, AudioSource& a) -> Check {
          if (a.isPlaying() == want) return {};
          return Expected(o.TraceName() + (want ? " playing" : " silent"),
                          a.isPlaying() ? "playing" : "silent");
        });
  }

  // --- counting ---------------------------------------------------------------------------

  static bool NamesObject(const std::string& kind) {
    return kind == "play" || kind == "stop" || kind == "show" || kind == "hide" ||
           kind == "press" || kind == "text";
  }
  // For these kinds the text to match is in the event's detail rather than its subject.
  static bool MatchesDetail(const std::string& kind) { return kind == "log" || kind == "warn"; }

  // The subject (or, for log lines and warnings, the detail) an event must carry to count.
  std::optional<std::string> CountedSubject(const Command& c, Game& game) {
    // No argument means no filter: ExpectCount then counts all events of the kind since the mark.
    if (!c.eventArg) return std::nullopt;
    const std::string& arg = *c.eventArg;
    if (NamesObject(c.target)) {
      PathResult r = ResolvePath(game, arg);
      // The script may write any path that leads to the object, but the trace holds its trace
      // name, so the name is what gets compared.
      if (r.object) return r.object->TraceName();
      // An object removed since still counts under the name the trace gave it.
      for (const TraceEvent& e : game.trace().Events())
        if (e.kind == c.target && e.subject == arg) return arg;
      Fail(c, r.error);
    }
    // A scene may be given by an alias, while the name in the build list is what is compared. An
    // argument that is not in the build list falls through and is compared as written.
    if (c.target == "load" || c.target == "refused")
      if (auto index = game.buildList().IndexOf(arg)) return game.buildList().At(*index)->name;
    return arg;
  }

  // Counts the events since the mark that match the kind and, if given, the argument. The number
  // must match exactly: under Within, the expectation holds from the frame that brings the count
  // to N, and a frame that jumps past N fails it.
  Check ExpectCount(const Command& c) {
    Game& game = GameFor(c);
    std::optional<std::string> subject = CountedSubject(c, game);
    const auto& events = game.trace().Events();
    std::vector<std::size_t> counted;
    // Starts at the mark, or at 0 if there was none. i is an index into the whole trace, which is
    // what warnLines_ uses as its key.
    for (std::size_t i = mark_; i < events.size(); ++i) {
      const TraceEvent& e = events[i];
      if (e.kind != c.target) continue;
      // The whole text has to be equal; part of a warning's message is not enough to count it.
      if (subject && (MatchesDetail(c.target) ? e.detail : e.subject) != *subject) continue;
      counted.push_back(i);
    }
    std::string what =
        c.target +
        (c.eventArg ? " " + (c.eventArgQuoted ? QuoteText(*c.eventArg) : *c.eventArg) : "");
    // Warnings are taken off the list only when the number is right. A failed count leaves them
    // there, so a count repeated by Within has no side effect until it holds.
    if (counted.size() == static_cast<std::size_t>(c.number)) {
      // Warnings a scenario counted are expected ones.
      if (c.target == "warn")
        for (std::size_t i : counted) warnLines_.erase(i);
      return {};
    }
    return Expected(
        "count " + what + " " + Number(c.number) + " since " + (marked_ ? "the mark" : "the start"),
        std::to_string(counted.size()));
  }

  // A warning is a skipped operation: QA must see every one, so an unexpected one fails.
  void CheckWarnings() {
    // Without a game nothing could have raised a warning.
    if (warnLines_.empty() || !game_) return;
    // The map is ordered by trace index, so its first entry is the earliest warning left, usually
    // the one to look at first.
    const auto& [index, line] = *warnLines_.begin();
    // The message shows one warning in full and counts the others: three left over read as the
    // first one "(and 2 more)".
    std::string more =
        warnLines_.size() > 1 ? " (and " + std::to_string(warnLines_.size() - 1) + " more)" : "";
    // Uses the line of the command that was running when the warning came up, not the last line of
    // the script.
    throw ScenarioError(AtLine(scenario_.file, line,
                               "unexpected warning: " + game_->trace().Events()[index].detail +
                                   more +
                                   "; count it with expect count warn, or add allow warnings"));
  }

  // References, not copies: the scenario and the options belong to the caller of RunScenario.
  const Scenario& scenario_;
  const RunOptions& options_;
  std::string scenesDir_;
  // This and the next two members hold the device settings until GameFor builds the game, and
  // their starting values are the defaults the command table describes.
  int memoryMB_ = 4096;
  NetworkReachability network_ = NetworkReachability::ViaLocalAreaNetwork;
  bool analyticsAvailable_ = true;
  // Stays empty when the caller supplies a store.
  std::unique_ptr<TemporaryStore> temporary_;
  // Declared after the store so that the game goes first.
  std::unique_ptr<Game> game_;
  TimelineColumns columns_;
  // The last whole second for which a position was written; -1 means none yet.
  std::int64_t lastPositionSecond_ = -1;
  // Trace index from which expect count starts. marked_ is kept beside it because a mark set
  // before the first event is also 0, and the message tells the two cases apart.
  std::size_t mark_ = 0;
  bool marked_ = false;
  int currentLine_ = 0;
  // The warnings not yet counted by the scenario: trace index to the line that caused them.
  std::map<std::size_t, int> warnLines_;

  // The table stores pointers to private member functions, which it may name only as a friend.
  friend const std::vector<CommandSpec>& ScenarioCommands();
};

namespace {

// A count, so the highest finger number is one below it.
constexpr int kMostTouches = Input::kMostFingers;

// [finger N]: the finger of a touch command, 0 when the line names none.
void ParseFinger(LineReader& r, Command& c) {
  // Set before the end of line test, so a command without a finger acts on finger 0.
  c.number3 = 0;
  if (r.AtEnd()) return;
  // Looks at the word without taking it, so the message can say what the whole form should be and
  // what was found instead.
  if (!r.PeekWord("finger")) r.Fail(c.verb + ": expected \"finger N\", found " + r.Peek().text);
  r.Next("finger");
  c.number3 = r.Int("the finger");
  if (c.number3 < 0 || c.number3 >= kMostTouches)
    r.Fail(c.verb + ": the finger must be 0 to " + std::to_string(kMostTouches - 1));
}

// X Y [finger N]
void ParseTouchAt(LineReader& r, Command& c) {
  // The position has to be read first, since the finger is an optional ending.
  ParseXY(r, c);
  ParseFinger(r, c);
}

// Builds an entry that does something and leaves its check null. Execute uses that null to choose
// the action, and Evaluate uses it to refuse the verb inside within.
CommandSpec Act(const char* verb, CommandGroup group, std::vector<std::string> forms,
                const char* meaning, CommandParser parse, CommandAction run) {
  return {verb, group, std::move(forms), meaning, parse, run, nullptr};
}

// The counterpart of Act: it leaves the action null and puts the entry in the Expectations group.
CommandSpec Expect(const char* verb, std::vector<std::string> forms, const char* meaning,
                   CommandParser parse, CommandCheck check) {
  return {verb, CommandGroup::Expectations, std::move(forms), meaning, parse, nullptr, check};
}

// Reads one of two words and stores true for the first. The order of the arguments matters: on and
// available come first, so the flag means switched on.
void ParseFlagWord(LineReader& r, Command& c, const char* yes, const char* no) {
  std::string w = r.Word((std::string(yes) + " or " + no).c_str());
  if (w != yes && w != no) r.Fail(c.verb + ": expected " + yes + " or " + no + ", found " + w);
  c.flag = w == yes;
}

}  // namespace

// An entry whose meaning is empty shares the row of the entry before it in the reference.
const std::vector<CommandSpec>& ScenarioCommands() {
  using R = ScenarioRun;
  using G = CommandGroup;
  // Built on the first call and unchanged afterwards, which lets FindCommand keep pointers to its
  // entries. The order here is also the order of the commands in the usage text and the reference.
  static const std::vector<CommandSpec> table = {
      // --- set-up and state ---
      Act(
          "scenes", G::SetUp, {"scenes \"DIR\""},
          "play on the scenes of DIR (relative to the scenario file); first in the file, before "
          "anything that uses the game",
          [](LineReader& r, Command& c) { c.target = r.Quoted("the scenes folder"); }, &R::Scenes),
      Act(
          "device memory", G::SetUp, {"device memory MB"},
          "the device's memory (default 4096): `device memory 2048`",
          [](LineReader& r, Command& c) { c.number = r.Int("the megabytes"); }, &R::DeviceMemory),
      Act(
          "device network", G::SetUp, {"device network on|off"},
          "network reachability (default on): `device network off`",
          [](LineReader& r, Command& c) { ParseFlagWord(r, c, "on", "off"); }, &R::DeviceNetwork),
      Act(
          "analytics", G::SetUp, {"analytics available|unavailable"},
          "whether the analytics dependency check succeeds (default available)",
          [](LineReader& r, Command& c) { ParseFlagWord(r, c, "available", "unavailable"); },
          &R::AnalyticsAvailability),
      Act(
          "pref", G::SetUp, {"pref KEY INT", "pref KEY \"TEXT\""},
          "write a preference now: `pref TotalCash 500`, `pref AvtarName \"Ada\"`",
          [](LineReader& r, Command& c) {
            c.target = r.Name("the key");
            c.value = r.IntOrText("the value");
          },
          &R::Pref),
      Act("value", G::SetUp, {"value CLASS.NAME INT"},
          "set a process-wide value now: `value MainMenio.levelNo 2`, "
          "`value Vehicalselection._index 1`",
          ParseKeyAndValue, &R::Value),
      Act("launch", G::SetUp, {"launch"},
          "load the launch scene (build index 0) and run its first frame", ParseNothing,
          &R::Launch),
      Act(
          "load", G::SetUp, {"load SCENE"},
          "load a scene by name (or alias) and run its first frame: `load GamePlay`",
          [](LineReader& r, Command& c) { c.target = r.Name("the scene"); }, &R::Load),
      Act("player", G::SetUp, {"player PATH"},
          "make the object the scene's player vehicle, as a mode manager does when its scene "
          "starts (for fixture scenes without a manager): `player Car`",
          ParsePath, &R::Player),
      Act("allow warnings", G::SetUp, {"allow warnings"},
          "this file may cause warnings (see below)", ParseNothing, &R::Nothing),

      // --- time ---
      Act(
          "wait", G::Time, {"wait SECONDS"},
          "run frames for that much real time, as a player waits: at time scale 0.6, `wait 10` is "
          "6 s of game time; at 0 the game time stands still",
          [](LineReader& r, Command& c) { c.number = r.Duration("the seconds"); }, &R::WaitSeconds),
      Act(
          "frames", G::Time, {"frames N"}, "run N frames: `frames 1`",
          [](LineReader& r, Command& c) {
            c.number = r.Int("the frame count");
            // The range is tested here, before Frames converts the number to an integer count.
            if (c.number < 0) r.Fail("frames: the frame count must not be negative");
            if (c.number > kLongestRunFrames)
              r.Fail("frames: the frame count must be at most " +
                     std::to_string(kLongestRunFrames) +
                     " (a day of play at the highest frame rate)");
          },
          &R::Frames),
      Act(
          "timescale", G::Time, {"timescale X"},
          "set the time scale now, as the game does when it pauses: `timescale 0` (the engine "
          "holds it between 0 and 100)",
          [](LineReader& r, Command& c) { c.number = r.NonNegative("the time scale"); },
          &R::TimeScale),

      // --- acting ---
      Act("press", G::Acting, {"press PATH"},
          "press the button at PATH, running its bound actions with their arguments. If it is not "
          "shown, has no enabled Button or is not interactable, a player could not press it: the "
          "scenario fails saying which. `press MainMenio.LevelBtn[2]`",
          ParsePath, &R::Press),
      Act(
          "call", G::Acting, {"call CLASS.ACTION [ARG]"},
          "run an action of the first component of that class (on an active object first): "
          "`call GameManager.Pause`, `call MainMenio.levels 3`, "
          "`call Splash_1.Ad \"https://example.org\"`",
          [](LineReader& r, Command& c) {
            // Kept whole; Call splits it at the dot when the command runs, because the registry is
            // known only then.
            c.target = r.Name("CLASS.ACTION");
            // Without an argument the value is left empty, which Call accepts for actions that
            // take none.
            if (!r.AtEnd()) c.value = r.IntOrText("the argument");
          },
          &R::Call),
      Act("type", G::Acting, {"type PATH \"TEXT\""},
          "type into a shown text input field: `type profilee.NameField \"Ada\"`", ParsePathAndText,
          &R::Type),
      Act("show", G::Acting, {"show PATH"},
          "make the object active, as the game shows a panel (for fixtures): `show Canvas/Panel`",
          ParsePath, &R::ShowOrHide),
      Act("hide", G::Acting, {"hide PATH"},
          "make the object inactive, as the game hides a panel: `hide tag:pedestrian`", ParsePath,
          &R::ShowOrHide),
      Act("set", G::Acting, {"set CLASS.FIELD VALUE", "set CLASS.FIELD[i] VALUE"},
          "write a declared value field of the first component of CLASS (on an active object "
          "first), for fixtures a scene cannot reach; the value is written as `expect field` "
          "reads it, and `enabled` switches the component as the game would: "
          "`set GameManager.check 2`, `set Vehicalselection.VehiclePrice[1] 500`, "
          "`set Light.enabled false`",
          ParseSetField, &R::Set),
      Act("speed", G::Acting, {"speed KMH [of BODY]"},
          "the body (default: the player's car) holds that speed along its heading, as its "
          "vehicle controller reports it, until changed; drag set by the game slows it as the "
          "vehicle model does. `speed 50`, `speed 0 of Truck`",
          ParseSetSpeed, &R::Speed),
      Act(
          "slide", G::Acting, {"slide MS [of BODY]"},
          "the body also moves sideways at MS metres per second (positive to the right of its "
          "heading), held until changed, while `speed` sets the forward part; drag slows both. A "
          "drift score reads it as the car's sideways velocity. `slide 2`, `slide 0 of Truck`",
          [](LineReader& r, Command& c) {
            c.number = r.Number("the sideways speed");
            c.body = r.OptionalBody("of");
          },
          &R::Slide),
      Act("input", G::Acting, {"input THROTTLE BRAKE STEER [HANDBRAKE]"},
          "the player's driving input, held until the next: the throttle -1 (full reverse) to 1, "
          "the brake and handbrake 0 to 1, the wheel -1 (left) to 1 (right), as a browser "
          "session records it; the brake alone given at a standstill (or while reversing) "
          "reverses, as the browser's brake pedal does. `input 1 0 -0.5`, `input -1 0 0`, "
          "`input 0 0 0 1`",
          ParseDrivingInput, &R::DriveInput),
      Act("enter", G::Acting, {"enter VOLUME [by BODY]"},
          "place the body at the trigger volume's centre; the next physics step reports the "
          "enter, and every later step a stay while it rests there. `enter tag:finishL2`",
          ParseVolumeByBody, &R::Enter),
      Act("leave", G::Acting, {"leave VOLUME [by BODY]"},
          "place the body just outside the volume (beside it along x); the next step reports the "
          "leave. `leave tag:stopzone`",
          ParseVolumeByBody, &R::Leave),
      Act(
          "collide", G::Acting, {"collide BODY2 [by BODY]"},
          "place the body touching BODY2 (a solid box or another body); the next step reports one "
          "collision. `collide tag:barrier`",
          [](LineReader& r, Command& c) {
            c.target = r.Name("the body touched");
            c.body = r.OptionalBody("by");
          },
          &R::Collide),
      Act(
          "teleport", G::Acting, {"teleport PATH [BODY]"},
          "the body takes the position and rotation of the object at PATH: "
          "`teleport GameManager.StartPoints[1]`",
          [](LineReader& r, Command& c) {
            c.target = r.Name("the path");
            c.body = r.OptionalName();
          },
          &R::Teleport),
      Act("place", G::Acting, {"place BODY at PATH [offset X Y Z]"},
          "the body (or any object, with or without a body) stands exactly at the object's "
          "position plus the offset in metres along the world's axes, keeping its own rotation; "
          "a body's next physics step sees it there. `place car at @PlayerStayInRadiusMeters "
          "offset 0 0 49.5`",
          ParsePlace, &R::Place),
      Act("drive", G::Acting, {"drive to VOLUME at KMH [by BODY]"},
          "follow the active route (the first active object carrying a `Route`, its children the "
          "waypoints) at that cruise speed until the body enters VOLUME; fails after 600 s of game "
          "time. The car keeps following the route afterwards. `drive to tag:finishL1 at 40`",
          ParseDrive, &R::Drive),
      Act("touch begin", G::Acting, {"touch begin X Y [finger N]"},
          "touch input, seen from the next frame on; each finger (0 to 9, 0 when not named) has "
          "its own position and phase, and `touch count N` adds fingers resting at the origin or "
          "takes the latest away: `touch begin 400 300`, `touch move 420 300 finger 1`",
          ParseTouchAt, &R::TouchInput),
      Act("touch move", G::Acting, {"touch move X Y [finger N]"}, "", ParseTouchAt, &R::TouchInput),
      Act("touch end", G::Acting, {"touch end [finger N]"}, "", ParseFinger, &R::TouchInput),
      Act("touch cancel", G::Acting, {"touch cancel [finger N]"}, "", ParseFinger, &R::TouchInput),
      Act(
          "touch count", G::Acting, {"touch count N"}, "",
          [](LineReader& r, Command& c) {
            c.number = r.Int("the touch count");
            // Unlike a finger number, the count may equal the maximum: with fingers 0 to 9, ten
            // touches are allowed.
            if (c.number < 0 || c.number > kMostTouches)
              r.Fail("touch count: the count must be 0 to " + std::to_string(kMostTouches));
          },
          &R::TouchInput),
      Act("mouse down", G::Acting, {"mouse down"},
          "mouse button 0 and one frame's pointer movement: `mouse move 5 -2`", ParseNothing,
          &R::MouseInput),
      Act("mouse move", G::Acting, {"mouse move DX DY"}, "", ParseXY, &R::MouseInput),
      Act("mouse up", G::Acting, {"mouse up"}, "", ParseNothing, &R::MouseInput),

      // --- expectations ---
      Expect("expect active", {"expect active PATH"},
             "the object's own active flag: `expect inactive GameManager.PausePanel`", ParsePath,
             &R::ExpectActive),
      Expect("expect inactive", {"expect inactive PATH"}, "", ParsePath, &R::ExpectActive),
      Expect("expect shown", {"expect shown PATH"},
             "the object is active with all its parents: `expect shown Player.YouWinPanel`",
             ParsePath, &R::ExpectShown),
      Expect("expect absent", {"expect absent PATH"},
             "the path finds nothing (removed, or never there): `expect absent tag:pedestrian`",
             ParsePath, &R::ExpectAbsent),
      Expect("expect enabled", {"expect enabled PATH:TYPE"},
             "the component's enabled flag, a game class or an engine type: "
             "`expect disabled \"Main Camera:Camera\"`",
             ParseEnabled, &R::ExpectEnabled),
      Expect("expect disabled", {"expect disabled PATH:TYPE"}, "", ParseEnabled, &R::ExpectEnabled),
      Expect("expect interactable", {"expect interactable PATH"},
             "a button's interactable flag: `expect locked MainMenio.LevelBtn[3]`", ParsePath,
             &R::ExpectInteractable),
      Expect("expect locked", {"expect locked PATH"}, "", ParsePath, &R::ExpectInteractable),
      Expect("expect text", {"expect text PATH \"TEXT\""},
             "a text label (or input field) shows exactly TEXT: "
             "`expect text MainMenio.coinText \"500\"`",
             ParsePathAndText, &R::ExpectText),
      Expect("expect pref",
             {"expect pref KEY VALUE", "expect pref KEY \"TEXT\"", "expect pref KEY absent"},
             "the stored value, integer or text: `expect pref Levels0 1`", ParsePrefExpectation,
             &R::ExpectPref),
      Expect("expect value", {"expect value CLASS.NAME N"},
             "a process-wide value: `expect value MainMenio.levelNo 1`", ParseKeyAndValue,
             &R::ExpectValue),
      Expect(
          "expect scene", {"expect scene NAME"}, "the active scene: `expect scene GamePlay`",
          [](LineReader& r, Command& c) { c.target = r.Name("the scene"); }, &R::ExpectScene),
      Expect(
          "expect timescale", {"expect timescale X"}, "`expect timescale 0`",
          [](LineReader& r, Command& c) { c.number = r.NonNegative("the time scale"); },
          &R::ExpectTimeScale),
      Expect(
          "expect volume", {"expect volume X"}, "the listener volume: `expect volume 1`",
          [](LineReader& r, Command& c) { c.number = r.NonNegative("the volume"); },
          &R::ExpectVolume),
      Expect("expect speed",
             {"expect speed KMH [of BODY]", "expect speed above KMH [of BODY]",
              "expect speed below KMH [of BODY]"},
             "the speed its controller reports, within 0.1 km/h, or above or below a speed: "
             "`expect speed 0`, `expect speed above 20 of Truck`",
             ParseSpeedOfBody, &R::ExpectSpeed),
      Expect(
          "expect drag", {"expect drag X [of BODY]"}, "the body's linear drag: `expect drag 15`",
          [](LineReader& r, Command& c) {
            c.number = r.NonNegative("the drag");
            c.body = r.OptionalBody("of");
          },
          &R::ExpectDrag),
      Expect("expect kinematic", {"expect kinematic [BODY]"},
             "the body's kinematic flag: `expect kinematic`", ParseBodyOnly, &R::ExpectKinematic),
      Expect("expect dynamic", {"expect dynamic [BODY]"}, "", ParseBodyOnly, &R::ExpectKinematic),
      Expect(
          "expect at", {"expect at PATH [BODY]"},
          "the body stands at the object's position, within 0.001 m: "
          "`expect at GameManager.EndPoint`",
          [](LineReader& r, Command& c) {
            c.target = r.Name("the path");
            c.body = r.OptionalName();
          },
          &R::ExpectAt),
      Expect("expect playing", {"expect playing PATH"},
             "an audio source: `expect playing GameManager.clap`", ParsePath, &R::ExpectPlaying),
      Expect("expect silent", {"expect silent PATH"}, "", ParsePath, &R::ExpectPlaying),
      Expect("expect field",
             {"expect field CLASS.FIELD VALUE", "expect field PATH:TYPE.PROPERTY VALUE",
              "expect field NAME above X", "expect field NAME below X"},
             "a declared field of the first component of CLASS (on an active object first), or a "
             "property of the component TYPE of the object at PATH, by the name scene files give "
             "it (see [Fields](#fields)); `[i]` reads element i of a list or one number of a "
             "vector. A number matches within 0.001, a vector or colour as its numbers, a flag is "
             "`true` or `false`, a text is quoted: "
             "`expect field DriftScoreDisplayL_4.levelScoreThresholds[4] 5000`, "
             "`expect field \"Main Camera:Camera.farClipPlane\" 150`, "
             "`expect field car:Transform.position[2] below 20`",
             ParseFieldExpectation, &R::ExpectField),
      Act("mark", G::Expectations, {"mark"}, "start counting trace events from here", ParseNothing,
          &R::Mark),
      Expect("expect count", {"expect count EVENT N"},
             "N trace events of that kind since the last `mark` (or the start)", ParseCount,
             &R::ExpectCount),
      Act("within", G::Expectations, {"within SECONDS expect ..."},
          "run frames until the expectation holds, for at most SECONDS of real time: "
          "`within 7.5 expect shown Player.YouWinPanel`",
          ParseWithin, &R::Within),
  };
  return table;
}

// Looks a verb up in an index built once from the table; the pointers lead into the static table,
// so they remain valid for the rest of the program. An unknown verb gives null, which callers must
// test.
const CommandSpec* FindCommand(const std::string& verb) {
  static const std::map<std::string, const CommandSpec*> byVerb = [] {
    std::map<std::string, const CommandSpec*> index;
    // Comparing the two negations is true when both pointers are null and when both are set, and
    // emplace reports a verb listed twice. If this throws, the index is not considered built, and
    // the next call tries again.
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

// Tells whether a word can be the first half of a verb such as touch begin. The added space keeps
// one-word verbs and partial words out: "touch" and "expect" match, "load" and "touc" do not.
bool StartsTwoWordVerb(const std::string& word) {
  for (const CommandSpec& spec : ScenarioCommands())
    if (spec.verb.rfind(word + " ", 0) == 0) return true;
  return false;
}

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
  // Reached only for a value outside the four listed ones; it gives the function a result on that
  // path too.
  return "";
}

}  // namespace

// Builds the plain text help, grouped in the order listed here, with one line per written form, so
// a command with three forms takes three lines.
std::string CommandUsage() {
  std::string text;
  for (CommandGroup group : {CommandGroup::SetUp, CommandGroup::Time, CommandGroup::Acting,
                             CommandGroup::Expectations}) {
    // Puts an empty line before each group except the first.
    text += std::string(text.empty() ? "" : "\n") + GroupTitle(group) + ":\n";
    for (const CommandSpec& spec : ScenarioCommands())
      if (spec.group == group)
        for (const std::string& form : spec.forms) text += "  " + form + "\n";
  }
  return text;
}

// Builds one group's table in Markdown. A row is held back until the next entry with a meaning
// arrives, because entries with an empty meaning add their forms to it. The five touch commands
// end up in a single row this way.
std::string CommandReference(CommandGroup group) {
  std::string text = std::string("| Command | ") +
                     (group == CommandGroup::Expectations ? "Holds when" : "Meaning") +
                     " |\n|---|---|\n";
  std::string forms, meaning;
  // Writes the row gathered so far; before the first entry there is none, and nothing is written.
  auto flush = [&] {
    if (!forms.empty()) text += "| " + forms + " | " + meaning + " |\n";
  };
  for (const CommandSpec& spec : ScenarioCommands()) {
    if (spec.group != group) continue;
    // An entry with a meaning of its own completes the previous row and starts a new one.
    if (!spec.meaning.empty()) {
      flush();
      forms.clear();
      meaning = spec.meaning;
    }
    // Works on a copy, so the table's own text stays unescaped for the usage text. Inserting the
    // backslash moves the bar one place on, so the search resumes two places further; one place
    // further would find the same bar again without end.
    for (std::string form : spec.forms) {
      // A bar inside a table cell must be escaped.
      for (std::size_t bar = form.find('|'); bar != std::string::npos;
           bar = form.find('|', bar + 2))
        form.insert(bar, "\\");
      forms += (forms.empty() ? "`" : ", `") + form + "`";
    }
  }
  // The last row has no following entry to push it out, so it is written here.
  flush();
  return text;
}

// Each call gets its own run, with a new game and, unless the options supply a store, empty
// preferences. Both are gone when it returns; the result is a separate value and outlives them.
RunResult RunScenario(const Scenario& scenario, const RunOptions& options) {
  ScenarioRun run(scenario, options);
  return run.Play();
}

}  // namespace tarmac
