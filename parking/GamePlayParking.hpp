#pragma once
// The parking scene's manager: prepares the scene for the chosen parking level and vehicle, offers
// the driving screen's, the pause menu's and the result panels' buttons (pause, resume, camera,
// control style, restart, next level, home, the two rewards), and owns the two outcome sequences
// that the car's parking component starts: the win `completed` and the loss `fails`. While next,
// restart or home is on its way to another scene, further presses of the three do nothing.
#include <cstdint>

#include "platform/components/AudioSource.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"
#include "state/OutcomeGuards.hpp"

namespace tarmac {

class GamePlayParking : public Component, public GuardsSceneChange {
 public:
  static void Describe(Schema<GamePlayParking>& s);
  void Start() override;

  // Button actions.
  void Pause();
  void resume();
  void restart();
  void next();
  void home();
  void rewardedads();
  void coinsdouble();
  void setcontrolsarrow();
  void setcontrolsStearing();
  void ChangeCamera();

  // The outcomes, started by the car's parking component on this object, so that they live as
  // long as the manager (a pause that hides the car does not end them).
  void complete();
  void fail();

  // The car the scene start placed (player[v]), or nullptr (with a warning) when v names none.
  GameObject* PlayerCar() const;

  // Scene data: one level object and one start point per parking level, one car per garage
  // vehicle (each carrying Playerparking).
  ObjectRefList Level;
  ObjectRefList startpositions;
  ObjectRefList player;
  ObjectRef Completepanel;
  ObjectRef Failpanel;
  ObjectRef Directional_Light;
  ObjectRef Pausepanel;
  ObjectRef LoadingPanel;
  // The in-level controls and displays.
  ObjectRef UI;
  // The vehicle camera rig; its child 0's child 0 carries the rendering camera.
  ObjectRef VHXCamera;
  ObjectRef MirrorCamL;
  ObjectRef MirrorCameraR;
  ObjectRef nextbtn;
  ObjectRef musicc;
  ObjectRef soundd;
  ComponentRef<AudioSource> clap;
  ComponentRef<AudioSource> victory;
  ComponentRef<AudioSource> lvlcomplete;
  ComponentRef<Text> totalcoins;

  // The last parking level, on which there is no next level to offer.
  static constexpr int kLastLevel = 4;
  static constexpr int kCompletionCredit = 500;
  // Drag that holds a paused car, and the drag it drives on again with.
  static constexpr double kPauseDrag = 15.0;
  static constexpr double kResumeDrag = 0.0;
  static constexpr double kHomeDelay = 5.0;

 private:
  void PlaceSelectedCar();
  void SetDrag(double drag);
  void StopLevelComplete();
  void UnlockNextLevel();

  Task pausee();
  Task completed();
  Task fails();
  Task Delay_Next();
  Task homedelay();
};

}  // namespace tarmac
