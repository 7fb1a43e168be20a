// The set-up and time commands: what the game is made with, the preferences and process-wide
// values it starts from, the scene it plays, and the frames it runs.
#include <filesystem>

#include "app/runner/ScenarioRun.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/services/HeadlessServices.hpp"

namespace tarmac {

namespace {

namespace fs = std::filesystem;

// scenes "DIR"
struct ScenesArgs {
  std::string dir;
  auto Fields() const { return std::tie(dir); }
};

void Scenes(ScenarioRun& run, const ScenesArgs& a) {
  // The game copies the scenes folder when it is built, so a later change would be silently lost;
  // failing here makes the wrong order visible.
  if (run.gameIfMade())
    run.Fail("scenes must come before launch, load and every command that uses the game");
  fs::path dir(a.dir);
  // Relative to the script's folder, not the working directory: "../scenes" in "runs/city/a.txt"
  // becomes "runs/city/../scenes", then "runs/scenes". The normalising works on the text alone and
  // does not look at the disk.
  if (dir.is_relative()) dir = fs::path(run.command().file).parent_path() / dir;
  run.setUp().scenesDir = dir.lexically_normal().string();
}

// device memory MB
struct MemoryArgs {
  int megabytes = 0;
  auto Fields() const { return std::tie(megabytes); }
};

void DeviceMemory(ScenarioRun& run, const MemoryArgs& a) {
  // Stored for a game still to be built, and passed on below to one that already exists, so the
  // command works at any point in the script. The network and analytics commands follow the same
  // pattern.
  run.setUp().memoryMB = a.megabytes;
  if (Game* game = run.gameIfMade()) game->headlessDevice().SetMemoryMB(a.megabytes);
}

// device network on|off, analytics available|unavailable
struct SwitchArgs {
  bool on = false;
  auto Fields() const { return std::tie(on); }
};

// Shared by the commands with two opposite words. The match is exact, and Word has already refused
// a quoted text, so "on" in quotes fails as well.
void ParseSwitch(LineReader& r, SwitchArgs& a, const char* yes, const char* no) {
  std::string w = r.Word((std::string(yes) + " or " + no).c_str());
  if (w != yes && w != no) r.Fail(r.verb() + ": expected " + yes + " or " + no + ", found " + w);
  // One comparison is enough, since the check above leaves just the two words: "off" gives false
  // for on|off.
  a.on = w == yes;
}

void DeviceNetwork(ScenarioRun& run, const SwitchArgs& a) {
  run.setUp().network =
      a.on ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
  if (Game* game = run.gameIfMade()) game->headlessDevice().SetReachability(run.setUp().network);
}

void AnalyticsAvailability(ScenarioRun& run, const SwitchArgs& a) {
  run.setUp().analyticsAvailable = a.on;
  if (Game* game = run.gameIfMade()) game->headlessAnalytics().SetAvailable(a.on);
}

// pref KEY INT|"TEXT"
struct PrefArgs {
  std::string key;
  // Holds a number or a text, and that choice decides which kind of preference is written: 500 is
  // stored as an integer, "500" in quotes as a string.
  ActionArg value;
  auto Fields() const { return std::tie(key, value); }
};

void Pref(ScenarioRun& run, const PrefArgs& a) {
  // Asking for the game builds it, so a scenes command after the first pref fails.
  Game& game = run.game();
  if (auto* i = std::get_if<int>(&a.value))
    game.prefs().SetInt(a.key, *i);
  else
    game.prefs().SetString(a.key, std::get<std::string>(a.value));
}

// value CLASS.NAME INT
struct ValueArgs {
  std::string name;
  int value = 0;
  auto Fields() const { return std::tie(name, value); }
};

void Value(ScenarioRun& run, const ValueArgs& a) {
  // ProcessValue returns a reference into the game, so this writes the value itself. An unknown
  // name fails there, before anything is assigned.
  run.ProcessValue(a.name) = a.value;
}

// launch, load SCENE
void AfterLoad(ScenarioRun& run, Game& game, bool loaded, const std::string& what) {
  // The caller has already tried the load and passes in whether it worked. On a refusal the
  // scenario ends here and no frame is run.
  if (!loaded) run.Fail(what + " was refused (see the warnings above)");
  // The first frame belongs to the load, so a following "frames 1" runs the second frame of the
  // scene.
  run.Frame(game);
}

void Launch(ScenarioRun& run, const NoArgs&) {
  Game& game = run.game();
  AfterLoad(run, game, game.LoadSceneNow(0), "the launch scene");
}

struct SceneArgs {
  std::string scene;
  auto Fields() const { return std::tie(scene); }
};

void ParseScene(LineReader& r, SceneArgs& a) {
  a.scene = r.Name("the scene");
}

void Load(ScenarioRun& run, const SceneArgs& a) {
  Game& game = run.game();
  // Checked ahead of the load so that a name missing from the build list gets its own message,
  // with the scenes folder, and is not mistaken for a listed scene that was refused.
  if (!game.buildList().IndexOf(a.scene))
    run.Fail("scene \"" + a.scene + "\" is not in the build list of " + game.scenesDir());
  AfterLoad(run, game, game.LoadSceneNow(a.scene), "scene \"" + a.scene + "\"");
}

// player PATH
void Player(ScenarioRun& run, const PathArgs& a) {
  // Object fails the scenario when no scene is loaded or the path finds nothing, so the player
  // vehicle is left as it was in those cases.
  GameObject& object = run.Object(a.path);
  run.game().vehicles().SetPlayerVehicle(object.ref());
}

// The command has no effect at its own place in the script. What counts is the scenario's
// allowWarnings flag, which Play reads once after the last command.
void Nothing(ScenarioRun&, const NoArgs&) {}

// wait SECONDS, timescale X
struct SecondsArgs {
  // Between 0 and 86400; the parser's Duration refuses anything outside that range.
  double seconds = 0;
  auto Fields() const { return std::tie(seconds); }
};

void WaitSeconds(ScenarioRun& run, const SecondsArgs& a) {
  // The time scale plays no part in the frame count: at 60 frames per second, "wait 2.5" runs 150
  // frames even while the game is paused. No loaded scene is required here.
  run.RunFrames(run.game(), run.FramesFor(a.seconds));
}

// frames N
struct FramesArgs {
  // Between 0 and kLongestRunFrames, as the parser below ensures; 0 runs no frame.
  int count = 0;
  auto Fields() const { return std::tie(count); }
};

void Frames(ScenarioRun& run, const FramesArgs& a) {
  run.RunFrames(run.game(), a.count);
}

struct ScaleArgs {
  double scale = 0;
  auto Fields() const { return std::tie(scale); }
};

void TimeScale(ScenarioRun& run, const ScaleArgs& a) {
  // Negative scales are refused while parsing; no upper limit is checked on this side.
  run.game().SetTimeScale(a.scale);
}

}  // namespace

std::vector<CommandSpec> SetUpCommands() {
  using G = CommandGroup;
  // Each entry ties a verb to its usage and help texts, a parser that fills the argument struct
  // from the words after the verb, and the function that carries it out. Parser and function share
  // the struct named in Act<...>, so a new argument needs a field there and a read in the parser.
  return {
      Act<ScenesArgs>(
          "scenes", G::SetUp, {"scenes \"DIR\""},
          "play on the scenes of DIR (relative to the scenario file); first in the file, before "
          "anything that uses the game",
          [](LineReader& r, ScenesArgs& a) { a.dir = r.Quoted("the scenes folder"); }, Scenes)
          .Needs("no game yet: it comes before `launch`, `load` and every command that uses the "
                 "game"),
      Act<MemoryArgs>(
          "device memory", G::SetUp, {"device memory MB"},
          "the device's memory (default 4096): `device memory 2048`",
          [](LineReader& r, MemoryArgs& a) { a.megabytes = r.Int("the megabytes"); }, DeviceMemory),
      Act<SwitchArgs>(
          "device network", G::SetUp, {"device network on|off"},
          "network reachability (default on): `device network off`",
          [](LineReader& r, SwitchArgs& a) { ParseSwitch(r, a, "on", "off"); }, DeviceNetwork),
      Act<SwitchArgs>(
          "analytics", G::SetUp, {"analytics available|unavailable"},
          "whether the analytics dependency check succeeds (default available)",
          [](LineReader& r, SwitchArgs& a) { ParseSwitch(r, a, "available", "unavailable"); },
          AnalyticsAvailability),
      Act<PrefArgs>(
          "pref", G::SetUp, {"pref KEY INT", "pref KEY \"TEXT\""},
          "write a preference now: `pref TotalCash 500`, `pref AvtarName \"Ada\"`",
          [](LineReader& r, PrefArgs& a) {
            // Each read moves the reader on, so the reads must follow the order of the words:
            // "pref TotalCash 500" gives the key TotalCash and then the number 500.
            a.key = r.Name("the key");
            a.value = r.IntOrText("the value");
          },
          Pref),
      Act<ValueArgs>(
          "value", G::SetUp, {"value CLASS.NAME INT"},
          "set a process-wide value now: `value MainMenio.levelNo 2`, "
          "`value Vehicalselection._index 1`",
          [](LineReader& r, ValueArgs& a) {
            // The name is taken as written at this stage; whether such a value exists is found out
            // when the command runs, because the lookup needs the game.
            a.name = r.Name("CLASS.NAME");
            a.value = r.Int("the value");
          },
          Value)
          .Needs("a process-wide value of that name (the failure lists those there are)"),
      Act<NoArgs>("launch", G::SetUp, {"launch"},
                  "load the launch scene (build index 0) and run its first frame", ParseNothing,
                  Launch)
          .Needs("a build list whose scene at index 0 loads"),
      Act<SceneArgs>("load", G::SetUp, {"load SCENE"},
                     "load a scene by name (or alias) and run its first frame: `load GamePlay`",
                     ParseScene, Load)
          .Needs("the scene in the build list, its file loading"),
      Act<PathArgs>("player", G::SetUp, {"player PATH"},
                    "make the object the scene's player vehicle, as a mode manager does when its "
                    "scene starts (for fixture scenes without a manager): `player Car`",
                    ParsePath, Player)
          .Needs("a loaded scene in which PATH finds the object"),
      Act<NoArgs>("allow warnings", G::SetUp, {"allow warnings"},
                  "this file may cause warnings (see below)", ParseNothing, Nothing),

      Act<SecondsArgs>(
          "wait", G::Time, {"wait SECONDS"},
          "run frames for that much real time, as a player waits: at time scale 0.6, `wait 10` is "
          "6 s of game time; at 0 the game time stands still",
          [](LineReader& r, SecondsArgs& a) { a.seconds = r.Duration("the seconds"); }, WaitSeconds)
          .PlaysFor<SecondsArgs>([](const SecondsArgs& a, int) { return a.seconds; }),
      Act<FramesArgs>(
          "frames", G::Time, {"frames N"}, "run N frames: `frames 1`",
          [](LineReader& r, FramesArgs& a) {
            a.count = r.Int("the frame count");
            // Int accepts a minus sign, so negative counts have to be refused separately.
            if (a.count < 0) r.Fail("frames: the frame count must not be negative");
            // The limit is 86400 * 1000 = 86400000 frames whatever the actual rate, since the
            // parser is not given one. At 60 frames per second that is far more than a day of
            // play.
            if (a.count > kLongestRunFrames)
              r.Fail("frames: the frame count must be at most " +
                     std::to_string(kLongestRunFrames) +
                     " (a day of play at the highest frame rate)");
          },
          Frames)
          .PlaysFor<FramesArgs>(
              [](const FramesArgs& a, int fps) { return static_cast<double>(a.count) / fps; }),
      Act<ScaleArgs>(
          "timescale", G::Time, {"timescale X"},
          "set the time scale now, as the game does when it pauses: `timescale 0` (the engine "
          "holds it between 0 and 100)",
          [](LineReader& r, ScaleArgs& a) { a.scale = r.NonNegative("the time scale"); },
          TimeScale),
  };
}

}  // namespace tarmac
