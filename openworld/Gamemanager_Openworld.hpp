#pragma once
// The open-world scene's manager: tunes the scene to the device, puts the chosen car into the
// world and starts the level on foot or in the car; sets up the six missions after an advert
// break when their offer is taken; shows the failure, congratulation and completion outcomes with
// their coins and unlock key; and offers the pause, resume, restart, next, home, level-list, music
// and rewarded-video buttons. It also owns the hand-over between walking and driving.
#include <cstdint>

#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/scene/Schema.hpp"
#include "state/OutcomeGuards.hpp"

namespace tarmac {

class Rigidbody;

class Gamemanager_Openworld : public Component, public GuardsSceneChange {
 public:
  static void Describe(Schema<Gamemanager_Openworld>& s);
  void Start() override;

  // Mission starters, bound to the offer panels' start buttons: each sets its mission up only
  // when the open-world level number is its own mission index.
  void check_point_L();
  void SutuntLevel();
  void maintain_Sapeed();
  void boxesLevel();
  void playStayInRadiusMeters();
  void speedChecker();
  // Instruction panels and the start-engine button.
  void Okbtn();
  void OK();
  void startenginee();
  // Driving-screen and result-panel buttons.
  void Pause();
  void resume();
  void restart();
  void next();
  void home();
  void Levels();
  void musicOn();
  void musicOf();
  void rewardedads();

  // Outcomes, called by the missions and the car's triggers.
  Task Fail();
  Task Congratulation();
  Task complete();
  // Takes the level's one failure: true for the first failure, which may run its sequence; false
  // while one runs or its panel shows. The car's own "fail" volume takes it too.
  bool BeginFailure();

  // Walking and driving.
  void ShowEnterCarButton(BoxVolume& car);
  void HideEnterCarButton();
  void OnEnterCarButtonClicked();
  Task EnterCarRoutine(ComponentRef<BoxVolume> car);
  void ExitCarRoutine();

  // The player's car (element _index of Player), or nullptr with a warning.
  GameObject* PlayerCar() const;
  // The player car's physics body, or nullptr with a warning.
  Rigidbody* PlayerBody() const;
  // Drag on the player's car: 20 holds it, 90 stops it, 10 slows it, 0.01 releases it.
  void SetCarDrag(double drag) const;
  // Enables the camera on drivecamera; a missing one is skipped with a warning in caller's name.
  void EnableDriveCamera(const Component& caller) const;

  ObjectRef bgm;
  ObjectRef drivecamera;
  ObjectRef DriveCameraRig;
  ObjectRef youwin;
  ObjectRef pos_car_envirnment;
  ObjectRef missionsUI;
  ObjectRef stridercontroller;
  ObjectRef striderPos;
  ObjectRef Directional_Light;
  ObjectRef mints_text;
  ObjectRef checkpoint_text;
  ObjectRef addloadingpannel;
  ObjectRef pause_p;
  ObjectRef failpanel;
  ObjectRef startengine;
  ObjectRef CloseDoorButton;
  ObjectRef DoorButton;
  ObjectRef blackpanel;
  ObjectRef missonpoint;
  ObjectRef speedcheck;
  ObjectRef missionsUIBOX;
  ObjectRef StayInRadiusMeters;
  ObjectRef UI;
  ObjectRef completepanel;
  ObjectRef minimapsystem;
  ObjectRef minimaprender;
  ObjectRefList levels;
  ObjectRefList Aicars;
  ObjectRefList Pos_Conratulation;
  ObjectRefList level_pnle;
  ObjectRefList Instruction_Panles;
  ObjectRefList Player;
  ObjectRefList Startpos;
  // The character's third-person camera; looked up by name on entering and on failure.
  ObjectRef cam;
  // Hidden while the player drives: the car's placeholder at start, then its door volume.
  ObjectRef carDummy;
  ComponentRef<Text> totalcoins;
  // The door volume the on-foot character stands in, or none.
  ComponentRef<BoxVolume> currentCarCollider;

  // Drags the manager holds and releases the car with.
  static constexpr double kHoldDrag = 20;
  static constexpr double kFailDrag = 90;
  static constexpr double kSlowDrag = 10;
  static constexpr double kReleaseDrag = 0.01;
  static constexpr int kMissionCredit = 500;
  static constexpr double kOfferTimeScale = 0.6;
  // The mission indices, also the open-world level numbers.
  enum Mission { kCheckpoints, kStunt, kMaintainSpeed, kBoxes, kStayInRadius, kSpeedCheck };

 private:
  // What a starter adds to the set-up steps the five missions other than the checkpoints share
  // (the checkpoint mission keeps an order of its own, CheckpointSetUp). The mission component
  // the set-up enables on the car is SetUpMission's type argument.
  struct MissionSetUp {
    Mission index;
    const char* log = nullptr;     // written before the break, or none
    ObjectRef* headsUp = nullptr;  // the mission's heads-up panel, or none
  };
  void ApplyMemoryTier();
  void PointMinimapAt(GameObject* camera, const char* what);
  void PointMinimapAtCharacter();
  GameObject* CarMinimapCamera(GameObject& car) const;
  void Place(GameObject& object, const GameObject& where) const;
  void PlaceCar(const ObjectRef& where);
  void PlaceCar(const ObjectRefList& list, int index);
  // Enables or disables the player car's T; a car without one is skipped with a warning.
  template <class T>
  void SetCarComponentEnabled(bool enabled) const;
  void SetDriversEnabled(bool enabled);
  // Pause freezes every computer car (kinematic body, driver off); resume lets them go.
  void SetAicarsFrozen(bool frozen);
  void ShowCoins(std::int32_t balance);
  void RaiseProgress();
  void ReloadScene();
  // A scene change is already under way: a second press of next, restart, home or Levels waits.
  bool LoadUnderWay(const char* button);
  // A failure sequence (the manager's or the car's) runs or its panel shows.
  bool FailureUnderWay() const;
  GameObject* FindStriderCamera();

  Task level1();
  Task level2();
  Task level3();
  Task level4();
  Task level5();
  Task level6();
  Task InCarStart();
  Task CheckpointSetUp();
  // MissionComponent: the car's mission component the set-up enables, or void for none.
  template <class MissionComponent = void>
  Task SetUpMission(MissionSetUp mission);
  void EndSetUpBreak();
  void OpenMissionArea();
  Task PauseBreak();
  Task NextBreak();

  FailureOnce failureOnce_;
  // A failure has begun: a congratulation after it changes nothing.
  bool failureStarted_ = false;
};

}  // namespace tarmac
