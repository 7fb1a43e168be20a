/*
 * Sets up a game for a named benchmark scene and plays it forward to the point where measuring
 * begins. The BenchGame constructor creates the game over an in-memory store, attaches the event
 * counter and picks a set-up method by name. That method chooses a level where one is needed, gets
 * the scene in, and then, as the scene requires, presses buttons, sets the car going and runs
 * frames. The steps depend on their order, because each wait gives the game time to reach the
 * state the next step acts on. A missing object or a scene that does not load ends in an
 * exception.
 */
#include "bench/BenchScenes.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/GameComponents.hpp"
#include "app/runner/PathResolver.hpp"
#include "bench/TrafficScene.hpp"
#include "openworld/OpenWorldTags.hpp"
#include "platform/components/Button.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "state/Selections.hpp"

namespace tarmac::bench {

namespace {

// Given to the game as its frame rate and used by Seconds to turn time into frames; the two have
// to agree or the waits below would be too short or too long.
constexpr int kFramesPerSecond = 60;

// Throws instead of returning null, so callers can use the result directly and a renamed object
// stops the benchmark with its path in the message.
GameObject& Need(Game& game, const std::string& path) {
  if (GameObject* o = ResolvePath(game, path).object) return *o;
  throw std::runtime_error("bench: no object at " + path + " in " + game.ActiveSceneName());
}

void Seconds(Game& game, double seconds) {
  // Adding 0.5 rounds to the nearest frame, where the cast alone would drop a frame from a product
  // just under a whole number. 0.5 s gives 30 frames.
  game.RunFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5));
}

// Takes the first route whose object is active in the hierarchy, so the level has to be switched
// on before this is called; routes under inactive levels are passed over.
GameObject& ActiveRoute(Game& game) {
  for (GameObject* o : game.scene()->Order())
    if (o->activeInHierarchy() && o->GetComponent<Route>()) return *o;
  throw std::runtime_error("bench: no active route");
}

}  // namespace

// Built on the first call and shared after that. The names are the ones the BenchGame constructor
// compares with, so a new entry needs a branch there too, except that a traffic entry carries its
// car count in its name.
const std::vector<BenchScene>& BenchScenes() {
  static const std::vector<BenchScene> scenes = {
      {"career", "career level 1 driven along its route at 30 km/h"},
      {"stopzone", "a car resting in level 7's stop zone"},
      {"menu", "the main menu idle"},
      {"garage", "the garage idle"},
      {"parking-select", "the parking selection screen idle"},
      {"openworld-select", "the open-world selection screen idle"},
      {"racing-select", "the racing selection screen idle"},
      {"parked", "parking level 1 with the car standing at its start"},
      {"parking", "parking level 1 driven along its route at 20 km/h"},
      {"race", "racing level 1 driven along its road at 60 km/h among the computer cars"},
      {"drift", "racing level 4 (a drift level) with the car sliding at 60 km/h"},
      {"openworld", "the open world roamed at 5 km/h, no mission running"},
      {"ow-checkpoints", "the open world's checkpoint mission, its clock running"},
      {"ow-maintain", "the open world's speed-band mission, its label counting"},
      {"ow-boxes", "the open world's boxes mission"},
      {"ow-radius", "the open world's stay-in-radius mission, its distance label changing"},
      {"ow-speedcheck", "the open world's speed check"},
      {"presentation", "the presentation demo: orbit camera, scrolling surface, sign, typed text"},
      {"career+inactive", "career level 1 with 10,000 inactive objects added"},
      {"career+volumes", "career level 1 with 100 active volumes far from every body"},
      {"traffic-1", "the traffic map (gravity, 100 buildings, 20 volumes) with 1 computer car"},
      {"traffic-5", "the traffic map with 5 computer cars"},
      {"traffic-20", "the traffic map with 20 computer cars"},
      {"traffic-50", "the traffic map with 50 computer cars"},
  };
  return scenes;
}

BenchGame::BenchGame(const std::string& scene) {
  GameOptions options;
  options.framesPerSecond = kFramesPerSecond;
  options.scenesDir = TARMAC_SCENES_DIR;
  options.recordTrace = false;
  // store_ is declared before game_, so it is built before the game and destroyed after it.
  game_ = std::make_unique<Game>(store_, GameComponents(), options);
  // Events are counted as they come, since recordTrace is off. The listener holds this, so the
  // object has to stay at its address while the game runs.
  game_->trace().SetListener([this](const TraceEvent&) { ++events_; });
  // Level numbers passed on from here count from 0, while the descriptions count from 1: career
  // level 7 is 6 and racing level 4 is 3. The traffic branch reads the number after the eight
  // characters of its prefix, so traffic-20 asks for 20 cars.
  if (scene == "career")
    SetUpCareer(0, 0, 0);
  else if (scene == "stopzone")
    SetUpCareer(6, 0, 0);
  else if (scene == "career+inactive")
    SetUpCareer(0, 10'000, 0);
  else if (scene == "career+volumes")
    SetUpCareer(0, 0, 100);
  else if (scene == "menu")
    SetUpMenu(false);
  else if (scene == "garage")
    SetUpMenu(true);
  else if (scene == "parking-select")
    SetUpIdle("Levelselectionparking");
  else if (scene == "openworld-select")
    SetUpIdle("Open_world");
  else if (scene == "racing-select")
    SetUpIdle("Levelselection_racing");
  else if (scene == "parked")
    SetUpIdle("Parking");
  else if (scene == "parking")
    SetUpParkingDrive();
  else if (scene == "race")
    SetUpRacing(0);
  else if (scene == "drift")
    SetUpRacing(3);
  else if (scene == "openworld")
    SetUpOpenWorld(-1);
  else if (scene == "ow-checkpoints")
    SetUpOpenWorld(0);
  else if (scene == "ow-maintain")
    SetUpOpenWorld(2);
  else if (scene == "ow-boxes")
    SetUpOpenWorld(3);
  else if (scene == "ow-radius")
    SetUpOpenWorld(4);
  else if (scene == "ow-speedcheck")
    SetUpOpenWorld(5);
  else if (scene == "presentation")
    SetUpIdle("Presentation_demo");
  else if (scene.rfind("traffic-", 0) == 0)
    SetUpTraffic(std::stoi(scene.substr(8)));
  else
    throw std::runtime_error("bench: no scene named " + scene);
}

void BenchGame::SetUpCareer(int levelNo, int extraInactive, int extraVolumes) {
  Game& game = *game_;
  // Has to be set before the scene starts, because GameManager reads it in Start to choose the
  // level, the start position and the intro.
  CareerLevel(game) = levelNo;
  int index = *game.buildList().IndexOf("GamePlay");
  std::vector<std::string> errors;
  // The scene is built here and not through LoadSceneNow so that the extra objects can be put in
  // before the game adopts it.
  std::unique_ptr<Scene> scene = BuildScene(
      game, game.scenesDir() + "/" + game.buildList().At(index)->file, "GamePlay", index, errors);
  if (!scene) throw std::runtime_error("bench: GamePlay does not load");
  const ComponentRegistry& registry = game.registry();
  // Switching off the parent makes the whole group inactive in the hierarchy. Even numbers get a
  // Text and odd ones a BoxVolume, so 10,000 objects are 5,000 of each.
  if (extraInactive > 0) {
    GameObject& hidden = scene->CreateObject("BenchInactive");
    hidden.SetActive(false);
    for (int i = 0; i < extraInactive; ++i) {
      GameObject& o = scene->CreateObject("Inactive" + std::to_string(i), &hidden);
      scene->AddComponent(o, *registry.Find(i % 2 ? "BoxVolume" : "Text"));
    }
  }
  for (int i = 0; i < extraVolumes; ++i) {
    GameObject& o = scene->CreateObject("FarVolume" + std::to_string(i));
    // The volumes stand 10 apart in a row; with 100 of them x runs from 5000 to 5990, all at z
    // 5000.
    o.position = {5000.0 + 10.0 * i, 0, 5000};
    scene->AddComponent(o, *registry.Find("BoxVolume"));
  }
  game.AdoptScene(std::move(scene));
  // The intro hands the controls over after 6 s.
  Seconds(game, 6.1);
  GameObject& car = Need(game, "car");
  auto& controller = *car.GetComponent<VehicleController>();
  controller.FollowRoute(ActiveRoute(game), 30);
  if (levelNo == 6) {
    // Stand in the stop zone's check past its go signal.
    GameObject& zone = Need(game, "tag:StCh");
    // Only the position changes; the car keeps its heading. Cruise(0) follows the route order
    // given above, so that the car rests in the zone instead of driving on.
    car.GetComponent<Rigidbody>()->Teleport(zone.WorldPosition(), car.WorldRotation());
    controller.Cruise(0);
    Seconds(game, 4);
  } else {
    // Past the first stop: the instruction panel stops the car until its OK is tapped.
    GameObject& okay = Need(game, "Player.OkayPanel");
    // Stops after 30 s of game time, 1800 frames, so a panel that does not appear cannot hold the
    // set-up for ever.
    for (int i = 0; i < 30 * kFramesPerSecond && !okay.activeInHierarchy(); ++i) game.RunFrame();
    Need(game, "Player.OkayPanel/OkBtn").GetComponent<Button>()->Press();
    Seconds(game, 1);
  }
}

// The first second lets the scene start before its route and car are looked up; the second one
// gets the car moving before the measured frames.
void BenchGame::SetUpParkingDrive() {
  Game& game = *game_;
  if (!game.LoadSceneNow("Parking")) throw std::runtime_error("bench: Parking does not load");
  Seconds(game, 1);
  Need(game, "car").GetComponent<VehicleController>()->FollowRoute(ActiveRoute(game), 20);
  Seconds(game, 1);
}

void BenchGame::SetUpRacing(int levelNo) {
  Game& game = *game_;
  // Chosen before the load, so that the scene starts with this level.
  RacingLevel(game) = levelNo;
  if (!game.LoadSceneNow("Gameplay_racing"))
    throw std::runtime_error("bench: Gameplay_racing does not load");
  // Past the intro (level 0's is 30.5 s) to the start button.
  Seconds(game, 31);
  Need(game, "Gamemanager_racing.startengine").GetComponent<Button>()->Press();
  game.RunFrames(2);
  auto& controller = *Need(game, "car").GetComponent<VehicleController>();
  // Levels 0 to 2 follow the road's route. From level 3 on the car is brought up to speed in 3 s
  // first and then made to slide, with half a second more so that measuring begins inside the
  // slide.
  if (levelNo < 3) {
    controller.FollowRoute(ActiveRoute(game), 60);
    Seconds(game, 2);
  } else {
    controller.Cruise(60);
    Seconds(game, 3);
    controller.Slide(3);
    Seconds(game, 0.5);
  }
}

void BenchGame::SetUpOpenWorld(int mission) {
  Game& game = *game_;
  // Level 1 starts in the car (level 0 on foot).
  OpenWorldLevel(game) = 1;
  if (!game.LoadSceneNow("Gamemanager_Openworld"))
    throw std::runtime_error("bench: Gamemanager_Openworld does not load");
  game.RunFrames(2);
  Need(game, "Gamemanager_Openworld.startengine/StartBtn").GetComponent<Button>()->Press();
  game.RunFrames(2);
  GameObject& car = Need(game, "car");
  if (mission >= 0) {
    // Into the mission's offer, take it, then close its instruction after the advert break.
    const std::string index = std::to_string(mission);
    GameObject& offer = Need(game, std::string("tag:") + tags::kMissionOffers[mission]);
    // Aims at the centre of the trigger box and not at the object's own position, as the two may
    // differ. The frames after it let the overlap be noticed and the offer panel open.
    car.GetComponent<Rigidbody>()->Teleport(offer.GetComponent<BoxVolume>()->worldCenter(),
                                            car.WorldRotation());
    game.RunFrames(3);
    Need(game, "Gamemanager_Openworld.level_pnle[" + index + "]/StartBtn")
        .GetComponent<Button>()
        ->Press();
    Seconds(game, 10.1);
    Need(game, "Gamemanager_Openworld.Instruction_Panles[" + index + "]/OkBtn")
        .GetComponent<Button>()
        ->Press();
    game.RunFrames(2);
  }
  // Ordered last, with or without a mission, so that the car is rolling slowly when measuring
  // begins.
  car.GetComponent<VehicleController>()->Cruise(5);
  Seconds(game, 1);
}

void BenchGame::SetUpTraffic(int cars) {
  Game& game = *game_;
  // Each car needs a loop of its own, and the map has kTrafficLoops of them.
  if (cars < 1 || cars > kTrafficLoops) throw std::runtime_error("bench: no traffic of that size");
  const auto path =
      std::filesystem::temp_directory_path() / ("tarmac-traffic-" + std::to_string(cars) + ".json");
  // The stream is a temporary, closed at the end of this statement, so the whole text is in the
  // file before BuildScene opens it.
  std::ofstream(path) << TrafficSceneJson(cars);
  std::vector<std::string> errors;
  std::unique_ptr<Scene> scene = BuildScene(game, path.string(), "Traffic", -1, errors);
  // Removed before the result is checked, so a failed load leaves no file behind either.
  std::filesystem::remove(path);
  if (!scene) throw std::runtime_error("bench: the traffic map does not load: " + errors.at(0));
  game.AdoptScene(std::move(scene));
  // Up to speed (50 km/h takes about 2.5 s) and into the loops.
  Seconds(game, 4);
}

// Serves the scenes that are measured with no input: load, wait 420 frames, done.
void BenchGame::SetUpIdle(const std::string& sceneName) {
  Game& game = *game_;
  if (!game.LoadSceneNow(sceneName))
    throw std::runtime_error("bench: " + sceneName + " does not load");
  // Past the advert breaks and panels of its start.
  Seconds(game, 7);
}

void BenchGame::SetUpMenu(bool garage) {
  Game& game = *game_;
  if (!game.LoadSceneNow("MainMenio")) throw std::runtime_error("bench: MainMenio does not load");
  Seconds(game, 6.1);
  if (garage) {
    // The garage is reached from the main menu by its Play button. The check after the wait keeps
    // a menu that stayed open from being timed as the garage.
    Need(game, "MainMenio.MainMenioPanel/Play").GetComponent<Button>()->Press();
    Seconds(game, 6.1);
    if (!Need(game, "MainMenio.Gargae").activeInHierarchy())
      throw std::runtime_error("bench: the garage did not open");
  }
  Seconds(game, 1);
}

}  // namespace tarmac::bench
