#pragma once
// The racing scene's manager: adapts the scene to the device's memory, places the chosen car at
// the chosen level's start, prepares the level (level 0 opens with a three-shot intro), starts the
// race on the start-engine press, and owns pause, resume, the ways out (next, restart, home,
// levels), music, the rewarded video and the three outcome sequences that end a level.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"
#include "state/OutcomeGuards.hpp"

namespace tarmac {

class Text;

class Gamemanager_racing : public Component, public GuardsSceneChange {
 public:
  static void Describe(Schema<Gamemanager_racing>& s);
  void Start() override;

  // Button actions.
  void startenginee();
  void Pause();
  void resume();
  void restart();
  void next();
  void home();
  void Levels();
  void musicOn();
  void musicOf();
  void rewardedads();

  // Outcomes, started by the finish detection and the drift score.
  void Fail();
  void complete();
  void complete1();

  // A race has one outcome. A loss (a computer car's finish, a "fail" volume) may start only
  // while the race is undecided: a second computer car, or a fail volume after the loss, starts
  // no second loss, and nothing is lost after a win. The player's finish may win only while no
  // loss has started: a race lost is not won afterwards. True when the outcome may go ahead.
  bool BeginLoss(const char* how);
  bool BeginWin();

  // The player's car (Player[v]), or nullptr with a warning when v names no car.
  GameObject* PlayerCar();
  // Makes the body of car, one of cars (AIcars or Player), kinematic (frozen) or dynamic again; a
  // car without a body is skipped with a warning naming that list.
  void SetFrozen(const ObjectRefList& cars, GameObject* car, bool frozen);
  // Freezes AIcars[0] to [3], the cars that take part in a race.
  void FreezeRacingCars();
  // Shows or hides the celebration of the level, danceingirl[n].
  void SetCelebrationActive(bool active);
  // Enables or disables the camera component of `drivecamera`.
  void SetDriveCameraEnabled(bool enabled);

  // Scene data.
  ObjectRef bgm;
  ObjectRef drivecamera;
  // Carries the vehicle camera; its child 0's child 0 carries the rendering camera.
  ObjectRef DriveCameraRig;
  ObjectRef ENV;
  ObjectRef Directional_Light;
  ObjectRef nextt;
  ObjectRef addloadingpannel;
  ObjectRef pause_p;
  ObjectRef failpanel;
  ObjectRef startengine;
  ObjectRef blackpanel;
  ObjectRef UI;
  ObjectRef completepanel;
  ObjectRefList AIcars;
  // One level object per racing level; level 0's children 0, 1 and 2 are its intro shots.
  ObjectRefList levels;
  ObjectRefList danceingirl;
  ObjectRefList instruction;
  // The player cars, in the garage's order.
  ObjectRefList Player;
  ObjectRefList Startpos;
  ObjectRefList end_pint;
  ComponentRef<Text> totalcoins;

  // Coins for a race won at the finish.
  static constexpr int kRaceWinCredit = 500;
  // AIcars[0] to [3] take part in every race.
  static constexpr int kRacingCarCount = 4;

 private:
  struct RaceWin {};
  struct DriftWin {};

  void PlaceSelectedCar();
  void SetUpLevel(std::int32_t level);
  // Enables the computer drivers of AIcars[0] to [3], in that order.
  void EnableRacingDrivers();
  void SetDriverEnabled(GameObject& car, bool enabled);
  void SetFollowDistance(double metres);
  // Shows or hides intro shot i, child i of levels[0].
  void SetIntroShotActive(int shot, bool active);
  void SetTopSpeed(double kmh);
  void WriteLevelKey();
  // The way-out buttons change the scene; the first press goes ahead, the others do nothing.
  bool ClaimLoad(const char* action);

  Task level1();
  Task Delay_Pause();
  Task closevictory11();
  Task closevictory(RaceWin);
  Task closevictory(DriftWin);
  Task Delay_Next();

  FailureOnce failures_;
  bool raceLost_ = false;
  bool raceWon_ = false;
};

}  // namespace tarmac
