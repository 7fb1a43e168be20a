#pragma once
// The career scene's manager: prepares the scene for the chosen level and vehicle, runs the
// level's intro, holds the checkpoint index that the rule checker advances, and offers the driving
// screen's and the result panels' buttons (pause, resume, next level, home, double coins, camera).
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"
#include "state/OutcomeGuards.hpp"

namespace tarmac {

class Text;

// The result panels' next, home and retry presses share the scene's pending-load guard, so a
// double tap cannot start two loads (or skip a level).
class GameManager : public Component, public GuardsSceneChange {
 public:
  static void Describe(Schema<GameManager>& s);
  void Start() override;

  // Button actions.
  void Pause();
  void Resume();
  void NextScene();
  void Home();
  void coinsdouble();
  void ChangeCamera();

  // Between a Pause press and the Resume press: the rule checker's standstill watch rests, as
  // the pause brakes the car.
  bool Paused() const { return paused_; }

  // The car the scene start activated, or nullptr when `_index` named no car.
  GameObject* SelectedCar() const;
  // The first and last checkpoint index of the level levelNo, false when it is not a level.
  static bool CheckpointRange(int levelNo, int& first, int& last);

  // Scene data, one entry per level (start points, content roots) or per garage vehicle (cars).
  ObjectRefList playerpos;
  ObjectRefList Vhxplayer;
  ObjectRefList Levels;
  ObjectRef BlackScreenPanel;
  ObjectRef Directional_Light;
  // The driving controls, shown when the intro ends.
  ObjectRef VHXCanvas;
  // The canvas hidden while paused.
  ObjectRef Vhxcanvas;
  ObjectRef PasuedPanel;
  // The vehicle camera; its child 0's child 0 carries the rendering camera.
  ObjectRef VHXCamera;
  ObjectRef LoadingPanel;
  ObjectRef LevelCompletePanel;
  ObjectRef MirrorCamL;
  ObjectRef MirrorCameraR;
  ObjectRef musicc;
  ObjectRef soundd;
  ObjectRef StartCam_L8, StartCam_L7, StartCam_L6, StartCam_L5;
  ObjectRef StartCam_L4, StartCam_L3, StartCam_L2, StartCam_L1;
  // Index of the current marker in the rule checker's checkpoint chain.
  std::int32_t check = 0;
  ComponentRef<Text> totalcoins;

  // Coins credited at every start of a career level (the double-coins video credits
  // kRewardedVideoCoins).
  static constexpr int kLevelStartCredit = 500;
  // Drag that lets a paused car coast to a halt, and the drag that releases it.
  static constexpr double kPauseDrag = 5.0;
  static constexpr double kReleaseDrag = 0.01;
  static constexpr int kLevelCount = 8;

 private:
  void PlaceSelectedCar();
  void StartIntro();
  void SetDrag(double drag);

  Task Start_L1();
  Task Start_L2();
  Task Start_L3();
  Task Start_L4();
  Task Start_L5();
  Task Start_L6();
  Task Start_L7();
  Task Start_L8();
  // The intros of levels 1-4 differ only in their camera and hold; those of levels 5-8 likewise.
  Task ShortIntro(const ObjectRef& camera, double hold);
  Task BlackScreenIntro(const ObjectRef& camera);
  Task pausee();
  Task NextLevel();
  Task MainMenu();
  Task Homee();

  bool paused_ = false;
};

}  // namespace tarmac
