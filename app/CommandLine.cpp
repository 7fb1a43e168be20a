/*
 * Turns the argument vector into one subcommand call and an exit code. The options are first bound
 * to local variables and settings structs; app.parse then fills these, and a chain of tests passes
 * them to the function behind the subcommand that was given. Help, version and usage errors end in
 * the first catch, an exception out of a subcommand in the second, which returns 1. CLI11 keeps
 * references to the bound variables, so each must be declared before parse and live until it has
 * returned.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.hpp"
#include "app/Version.hpp"
#include "app/runner/ScenarioCommands.hpp"
#include "app/serve/ServeServer.hpp"

namespace tarmac {

namespace {

// An empty value is never what was meant: `--prefs ""` would otherwise fall back on the real
// store, `--scenes ""` on the project's scenes.
const CLI::Validator kNotEmpty(
    [](std::string& value) {
      // CLI11 takes an empty result as success and any other text as the error message.
      return value.empty() ? std::string("must not be empty") : std::string();
    },
    "", "not empty");

// Shared by `run` and `play-through`, each with a RunSettings of its own. The settings are bound
// by reference, so the object must outlive app.parse. An option that is not given leaves the
// member's initial value in place, such as 60 frames per second.
void AddRunOptions(CLI::App& command, RunSettings& settings) {
  // Both ends of the range are allowed: 1 and 1000 pass, while 0 and 1001 end as a usage error
  // before any game starts.
  command.add_option("--fps", settings.framesPerSecond, "Frames per second (default 60)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000));
  command.add_option("--trace", settings.tracePath, "Write the trace as JSON lines to FILE")
      ->type_name("FILE")
      ->check(kNotEmpty);
  command.add_flag("--quiet", settings.quiet, "Print only failures and the summary");
  command.add_flag("--positions", settings.positions,
                   "Add a timeline line per second with the player car's position and speed");
  command
      .add_option("--prefs", settings.prefsPath,
                  "Use the preference store at PATH (its folder must exist)")
      ->type_name("PATH")
      ->check(kNotEmpty);
  command
      .add_option("--scenes", settings.scenesDir,
                  "Scenes folder (default: the project's scenes/, or $TARMAC_SCENES)")
      ->type_name("DIR")
      ->check(kNotEmpty);
}

constexpr const char* kRunHelp =
    "Runs scenario files, each in a fresh game with a fresh temporary preference store (unless "
    "--prefs), prints the timeline and exits 0 when every expectation held. See docs/scenarios.md "
    "for the scenario language; for example:\n"
    "  launch\n"
    "  wait 4\n"
    "  expect scene Splash_1\n"
    "  within 3.1 expect shown Splash_1.Privacy_Panel";

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"tarmac: plays the game headlessly and shows, second by second, what a player sees"};
  app.set_version_flag("--version", kVersionLine);
  // The minimum of 0 lets a bare `tarmac` through the parser, so that it can print the help and
  // return 0 below; a minimum of 1 would make it a usage error.
  app.require_subcommand(0, 1);
  app.footer(
      "Examples:\n"
      "  tarmac play-through                      a first session on your own store\n"
      "  tarmac run --quiet tests/scenarios/engine/*.scn\n"
      "  tarmac check-scenes scenes\n"
      "  tarmac describe GamePlay\n"
      "  tarmac prefs get TotalCash\n"
      "Exit codes: 0 passed, 1 an expectation or the preference store failed, 2 a usage or input "
      "error.");

  RunSettings runSettings;
  std::vector<std::string> files;
  CLI::App* run = app.add_subcommand("run", kRunHelp);
  // The vector collects every FILE in the order given, as when the shell expands `*.scn`. Because
  // of required(), it holds at least one entry when RunFiles is called.
  run->add_option("FILE", files, "Scenario files, or folders (their .scn files, sorted by path)")
      ->required()
      ->type_name("FILE")
      ->check(kNotEmpty);
  AddRunOptions(*run, runSettings);
  // Added here and not in AddRunOptions, so `play-through` does not accept it.
  run->add_option("--junit", runSettings.junitPath,
                  "Write a JUnit XML report to FILE: one test case per scenario file")
      ->type_name("FILE")
      ->check(kNotEmpty);
  run->footer("The commands of a scenario file, one a line:\n\n" + CommandUsage());

  RunSettings playSettings;
  CLI::App* play = app.add_subcommand(
      "play-through",
      "Plays a first session (start-up chain, profile, menu, garage, career level 1) against the "
      "default preference store, then prints the balance and the unlocked levels: a second run "
      "shows the progress kept");
  AddRunOptions(*play, playSettings);

  std::string scenesDir;
  CLI::App* check = app.add_subcommand(
      "check-scenes", "Validates every scene file listed in DIR/build.json (default: scenes/)");
  // DIR may be left out: scenesDir then stays empty, which tells CheckScenes that no folder was
  // named. The check refuses an empty DIR typed by hand, which keeps the two cases apart.
  check->add_option("DIR", scenesDir, "Scenes folder")->type_name("DIR")->check(kNotEmpty);

  std::string describedScene, describeScenes;
  CLI::App* describe = app.add_subcommand(
      "describe",
      "Lists a scene's objects by path with their tags and components, each component's fields "
      "and its button actions and operations apart, and each button's bound actions: what a "
      "scenario can name");
  describe->add_option("SCENE", describedScene, "A scene name of the build list, e.g. GamePlay")
      ->required()
      ->type_name("SCENE");
  describe->add_option("--scenes", describeScenes, "Scenes folder (default: the project's)")
      ->type_name("DIR")
      ->check(kNotEmpty);

  // These two belong to `prefs` itself and are shared by its subcommands, which is why each of
  // those needs fallthrough() below.
  std::string prefsPath, player;
  CLI::App* prefs = app.add_subcommand("prefs", "Reads and writes the preference store");
  prefs
      ->add_option("--prefs", prefsPath,
                   "The store file (default: the game's own; an explicit file's folder must "
                   "exist), or a postgresql:// address")
      ->type_name("PATH")
      ->check(kNotEmpty);
  prefs
      ->add_option("--player", player,
                   "One player's save (an id `prefs players` lists) instead of the store's own "
                   "keys, which are the local player's")
      ->type_name("ID")
      ->check(kNotEmpty);
  // Exactly one of the subcommands must follow. A bare `tarmac prefs` already fails in parse, so
  // the dispatch below needs no case for it.
  prefs->require_subcommand(1);
  CLI::App* list = prefs->add_subcommand("list", "Every key with its value");
  // An option that `list` does not know is passed up to `prefs`, so `tarmac prefs list --prefs
  // FILE` works as well as `tarmac prefs --prefs FILE list`.
  list->fallthrough();
  // `get` and `set` both bind key; since one command line runs just one of them, they cannot
  // overwrite each other's value.
  std::string key, value;
  bool asText = false;
  CLI::App* get = prefs->add_subcommand("get", "The value of KEY");
  get->add_option("KEY", key, "The key, e.g. TotalCash")
      ->required()
      ->type_name("KEY")
      ->check(kNotEmpty);
  get->fallthrough();
  CLI::App* set = prefs->add_subcommand(
      "set", "Writes KEY: a VALUE that reads as a 32-bit integer is written as one, else as text");
  set->add_option("KEY", key, "The key, e.g. TotalCash")
      ->required()
      ->type_name("KEY")
      ->check(kNotEmpty);
  // Unlike KEY, VALUE has no kNotEmpty check: an empty text is a value that can be stored.
  set->add_option("VALUE", value, "The value, e.g. 500 or Ada")->required()->type_name("VALUE");
  set->add_flag("--text", asText, "Write VALUE as text even when it reads as a number");
  set->fallthrough();
  CLI::App* players = prefs->add_subcommand(
      "players", "Every player who played on the store, with their last play");
  players->fallthrough();

  ServeSettings serveSettings;
  CLI::App* serve = app.add_subcommand(
      "serve",
      "Serves the game to a web browser: each connection plays its own game in real time, from "
      "the launch scene, on its player's own save in the store. Listens on 127.0.0.1 unless "
      "--host; "
      "Ctrl-C stops it");
  serve->add_option("--port", serveSettings.port, "TCP port (default 8080; 0: any free port)")
      ->type_name("N")
      ->check(CLI::Range(0, 65535));
  serve->add_option("--host", serveSettings.host, "Address to listen on (default 127.0.0.1)")
      ->type_name("ADDR")
      ->check(kNotEmpty);
  // Kept in a variable for the excludes() of --store. Both options write serveSettings.prefsPath,
  // so giving the two together is made a usage error instead of letting one replace the other
  // unnoticed.
  CLI::Option* servePrefs =
      serve
          ->add_option("--prefs", serveSettings.prefsPath,
                       "Use the preference store at PATH (its folder must exist)")
          ->type_name("PATH")
          ->check(kNotEmpty);
  serve
      ->add_option("--store", serveSettings.prefsPath,
                   "The players' saves: an SQLite file (as --prefs) or a postgresql:// address "
                   "that several servers may share")
      ->type_name("WHERE")
      ->check(kNotEmpty)
      ->excludes(servePrefs);
  serve
      ->add_option("--max-players", serveSettings.maxPlayers,
                   "Games playing at once; the next pages are told the server is full (default " +
                       std::to_string(kDefaultMostPlayers) + ")")
      ->type_name("N")
      ->check(CLI::Range(1, 10000));
  serve->add_option("--scenes", serveSettings.scenesDir, "Scenes folder")
      ->type_name("DIR")
      ->check(kNotEmpty);
  serve
      ->add_option("--start", serveSettings.startScene,
                   "Start each game at SCENE of the build list instead of the launch scene")
      ->type_name("SCENE")
      ->check(kNotEmpty);
  serve->add_option("--client", serveSettings.clientDir, "The built web client (default web/dist)")
      ->type_name("DIR")
      ->check(kNotEmpty);
  serve
      ->add_option("--record", serveSettings.recordDir,
                   "Write each session as a scenario file in DIR, for `tarmac run`")
      ->type_name("DIR")
      ->check(kNotEmpty);
  serve
      ->add_option("--trace", serveSettings.tracePath,
                   "Write the first session's trace as JSON lines to FILE (FILE.2, ... for later "
                   "sessions)")
      ->type_name("FILE")
      ->check(kNotEmpty);
  // The upper end, 1 << 20, is 1048576 MB, or 1 TB.
  serve->add_option("--memory", serveSettings.memoryMB, "Device memory in MB (default 4096)")
      ->type_name("MB")
      ->check(CLI::Range(1, 1 << 20));
  serve->add_flag("--offline", serveSettings.offline, "The device reports no network");
  serve
      ->add_option("--origin", serveSettings.origins,
                   "Behind a proxy: the page's public origin, e.g. https://game.example.com "
                   "(WebSocket upgrades from it are taken; repeatable)")
      ->type_name("ORIGIN")
      ->check(kNotEmpty);

  // CLI11 reports --help and --version by exception too, so successes and errors arrive in the
  // same catch. app.exit prints the text or the message and returns CLI11's own code, which is 0
  // for those two; any other code is replaced by kUsageError.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version succeed; a usage error is told apart from a failed expectation.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  if (argc <= 1) {
    std::cout << app.help();
    return 0;
  }

  std::ostream& out = std::cout;
  try {
    // An App converts to true once parse has met it, and at most one top-level subcommand can be.
    // `prefs` itself is not tested: if it was given, one of `list`, `get`, `set` or `players` was
    // too.
    if (*run) {
      // Both conditions must hold: a single file gets no counter, and neither does output sent to
      // a pipe or a file, where it would only be noise.
      runSettings.progress = files.size() > 1 && isatty(STDOUT_FILENO);
      return RunFiles(files, runSettings, out);
    }
    if (*play) return PlayThrough(playSettings, out);
    if (*serve) return Serve(serveSettings, out, std::cerr);
    if (*check) return CheckScenes(scenesDir, out);
    if (*describe) return DescribeScene(describedScene, describeScenes, out);
    if (*list) return PrefsList(prefsPath, out, player);
    if (*get) return PrefsGet(prefsPath, key, out, player);
    if (*set) return PrefsSet(prefsPath, key, value, asText, out, player);
    if (*players) return PrefsPlayers(prefsPath, out);
  } catch (const std::exception& e) {
    // Whatever failed (the store, a file), the command ends with the message, never an abort.
    std::cerr << "tarmac: " << e.what() << '\n';
    return 1;
  }
  // Reached when there were arguments but none named a subcommand, hence the usage error, unlike
  // the bare call above.
  std::cout << app.help();
  return kUsageError;
}

}  // namespace tarmac
