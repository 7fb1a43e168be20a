#pragma once
// The driving-rule checker on the player's car in the career scene. It turns the car's passage
// through the trigger volumes of a level's content (each keyed by its tag) into the level's
// events: checkpoints, hints, instructions, warnings, violations, the finish with its win
// sequence, and the failure sequences. The rule families live in their own files:
// PlayerRulesLevels1to3.cpp (indicator, traffic lights, speed limit) and PlayerRulesLevels4to8.cpp
// (pedestrians, no-standstill zone, U-turn, stop lines, wrong way).
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"
#include "state/OutcomeGuards.hpp"

namespace tarmac {

class AudioSource;
class Animator;
class GameManager;
class ParticleEffect;
class Rigidbody;
class VehicleController;

class Player : public Component {
 public:
  static void Describe(Schema<Player>& s);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerStay(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;
  void OnCollisionEnter(GameObject& other) override;

  // Button actions of the driving screen.
  void Racepress();
  void raceup();
  void OkayBtn();
  void LeftIndicatorOn();
  void RightIndicatorOn();
  void LeftIndicatorOff();

  // The scene's manager, which holds the checkpoint index `check`.
  ComponentRef<GameManager> Game;

  // State, at its start values whenever the scene loads.
  bool StopP2 = false;
  bool StopP = false;
  bool StartT = false;
  bool LefInd = false;
  bool GreenLightF = false;
  bool Overspeed = false;
  bool speedchecking = true;
  std::int32_t warnI = 0;
  std::int32_t fail = 0;
  // The checkpoint chain: 34 markers, one contiguous range per level.
  ObjectRefList Checkpoints;
  // The end spot the car glides to after the finish, found by tag at the finish.
  ObjectRef target;

  // Shared by all levels.
  ObjectRef loooading, LevelFailPanel1, YouWinPanel, YouWinPanel2, VHXCanvas, VHXCamera;
  ObjectRef BGMusic, UIMusic;
  ComponentRef<ParticleEffect> Effects;
  ObjectRef Propobjapk, Propobjapk1, Propobjapk3, Propobjapk4, Propobjapk5, Propobjapk6,
      Propobjapk7, Propobjapk8;
  ComponentRef<AudioSource> LevelFailAudio;
  ComponentRef<AudioSource> BonusAudio, BonusAudioL2, BonusAudio3, BonusAudio4, BonusAudio5,
      BonusAudio6, BonusAudio7, BonusAudio8;
  // Crowds, win sounds and ending cameras, per level.
  ObjectRef WithoutClaping, WithoutClaping1, WithoutClaping3, WithoutClaping4, WithoutClaping5,
      WithoutClaping6, WithoutClaping7, WithoutClaping8;
  ObjectRef ClapingPublic, ClapingPublic1, ClapingPublic3, ClapingPublic4, ClapingPublic5,
      ClapingPublic6, ClapingPublic7, ClapingPublic8;
  ComponentRef<AudioSource> winAudio, winAudio2, winAudio3, winAudio4, winAudio5, winAudio6,
      winAudio7, winAudio8;
  ComponentRef<AudioSource> winClappingAudio, winClappingAudio2, winClappingAudio3,
      winClappingAudio4, winClappingAudio5, winClappingAudio6, winClappingAudio7, winClappingAudio8;
  ObjectRef EndCamera2, EndCamera, endingCam3, endingCam4, endingCam5, endingCam6, endingCam7,
      endingCam8;
  // Level 2's own vehicle camera and controls, switched by its longer win sequence.
  ObjectRef VHXCamera2, VHXCanvas2;
  // Shown or hidden when a level starts.
  ObjectRef KMHLabelNumber, IndicatorData, Heart;

  // Level 1: indicator.
  ObjectRef OkayPanel, BonusPointPanel, WarningPanel, Heart1, Heart2;
  ObjectRef Left_Ind_Btn_On, Left_Ind_Btn_Off, Right_Ind_Btn_On, Right_Ind_Btn_Off;
  ObjectRef Back_L_Png, Back_R_Png, Indicator_Sound;
  ComponentRef<AudioSource> UseLeftIndAudio, GoodJobAudio, InsNotFollowAudio, ReplayAudio;

  // Level 2: traffic lights.
  ObjectRef TLightPanel;
  ObjectRef Red, Yellow, Green, TrafficLightPngPanel, RedPng, YellowPng, GreenPng;
  ObjectRef AllNumbers, YNumber1, Number4, Number3, Number2, Number1, GoText, WarningSP;
  ObjectRef Red1, Yellow1, Green1, TrafficLightPngPanel1, RedPng1, YellowPng1, GreenPng1;
  ObjectRef AllNumbers1, YNumber11, Number44, Number33, Number22, Number11, GoText1, WarningSP1;
  ObjectRef ExcellentPanel, TLNotFollowPanel;
  ComponentRef<AudioSource> WarningSound, Go, WarningSound1, Go1, Excellent, TrafficLightNotFAudio;

  // Level 3: speed limit.
  ObjectRef SpeedLImit50Panel, speedLimitExceeded, ArrowSign2, LeftSign1, L3Pos;
  ComponentRef<AudioSource> SpeedLimit50, speedLimitExceededAudio;

  // Level 4: pedestrians.
  ObjectRef PeopleW, walkingPeoplePanel, ArrowSigns, GoodJobPanelL5;
  ComponentRef<AudioSource> PedestrianCAudio, GoodJobAudio4, MandieSound;

  // Level 5: no standstill.
  ObjectRef ArrowSigns5, posL_5;
  ComponentRef<AudioSource> GoodJobAudio5;

  // Level 6: U-turn.
  ObjectRef UTurnPanel, GoodJobPanelL6, FinishingTag, PropobjP;
  ComponentRef<AudioSource> TakeAU_Turn, GoodJobAudio6;

  // Level 7: stop and go.
  ObjectRef PleaseStopPanelLev7, GoPanelLev7;
  ObjectRef ExcellentBox, GoodJobBox7, InstructionNotFollow;
  ObjectRef ExcellentBox1, GoodJobBox71, InstructionNotFollow1;
  ObjectRef ArrowSign7;
  ComponentRef<AudioSource> PleaseStopAudio, GoAudio7, InsNotFollowAudioLev7, GoodJobAudio7;

  // Level 8: wrong way.
  ObjectRef VoilationPanelLev8;
  ComponentRef<Animator> Red_X_Pngs;
  ComponentRef<AudioSource> WarningAudioLev8, GoodJobAudio8;

  // Drags: the accelerator pressed and released, and the rules' brakes.
  static constexpr double kPressedDrag = 0.01;
  static constexpr double kReleasedDrag = 0.15;
  static constexpr double kStopDrag = 15;
  static constexpr double kFailBrakeDrag = 10;
  static constexpr double kPedestrianHitDrag = 85;
  static constexpr double kPedestrianFailDrag = 90;
  static constexpr double kSpeedingFailDrag = 95;
  static constexpr double kWrongWayFailDrag = 2;
  // Speeds in km/h: the level 3 limit and what counts as standing still.
  static constexpr double kSpeedLimit = 50;
  static constexpr double kStandstill = 1;

  using VolumeRule = void (Player::*)(GameObject& volume);

 private:
  static void DescribeShared(Schema<Player>& s);
  static void DescribeLevels1to3(Schema<Player>& s);
  static void DescribeLevels4to8(Schema<Player>& s);
  // The rule for a tag entered, or nullptr when no rule has that tag.
  static VolumeRule EnterRule(const std::string& tag);

  // Small steps every rule uses; each skips with a warning when its object is gone.
  void Play(const ComponentRef<AudioSource>& sound);
  void Brake(double drag);
  void StopEngine();
  void Vibrate();
  void Remove(GameObject& volume);
  void PlaceAt(const ObjectRef& spot);
  void HideStartingVolume(const ObjectRef& volume);
  void MusicSwitch();
  int levelNo() const;
  mutable std::int32_t* levelNo_ = nullptr;  // resolved once: the rule checker reads it per frame
  Rigidbody* body() const;
  VehicleController* controller() const;
  double speedKmh() const;

  // Rules of all levels.
  void Checkpoint(GameObject& volume);
  void Hint(GameObject& volume);
  void Finish(GameObject& volume);
  void WaitToMove();
  void WaitToMove2();
  void GlideTo(const char* tag);
  Task HintTimer(ObjectRef hint, double seconds);
  Task Cam();

  // Win sequences, one per level.
  Task Op();
  Task Op2();
  Task Op3();
  Task Op4();
  Task Op5();
  Task Op6();
  Task Op7();
  Task Op8();
  Task EndingCamera(const ObjectRef& camera, bool writesKey);
  void ShowWinPanel(const ObjectRef& panel, bool writesKey);

  // Failure sequences.
  Task Fail();
  Task Faill();
  Task Levfail();
  Task delay(ObjectRef volume);
  Task delayy(ObjectRef volume);

  // Level 1: indicator.
  void EnterOkay(GameObject& volume);
  void EnterInd(GameObject& volume);
  void EnterHeart(GameObject& volume);
  void EnterHeart1(GameObject& volume);
  Task Close();
  Task Cls();

  // Level 2: traffic lights.
  void EnterTLight(GameObject& volume);
  void EnterLightOn(GameObject& volume);
  void EnterLightOn2(GameObject& volume);
  void EnterGreen(GameObject& volume);
  void EnterRYGPng(GameObject& volume);
  Task TLightb();
  Task RYG();
  Task RYG2();
  Task Numb();
  Task Numb2();
  Task ExcellentPanelClose();
  Task TLNotFollowPanelClose();
  // The fields of one of the two traffic lights.
  struct Lamp {
    const ObjectRef &red, &redPng, &yellow, &yellowPng, &green, &greenPng;
  };
  struct Countdown {
    const ComponentRef<AudioSource>&warning, &go;
    const ObjectRef &warningSign, &yellowNumber, &four, &three, &two, &one, &goText;
  };
  Task LightCycle(Lamp lamp);
  Task CountDown(Countdown numbers);

  // Level 3: speed limit.
  void EnterArrowShow(GameObject& volume);
  void EnterSpeedL(GameObject& volume);
  void EnterSpeedLA(GameObject& volume);
  void EnterSpeedVoi(GameObject& volume);
  void EnterLevfail(GameObject& volume);
  void OverspeedWatch();

  // Level 4: pedestrians.
  void EnterArrowShow4(GameObject& volume);
  void EnterPeopleon(GameObject& volume);
  void EnterWalking(GameObject& volume);
  void EnterGdJb(GameObject& volume);
  void HitPedestrian(GameObject& pedestrian);
  void HitGM(GameObject& body);
  Task gdad();

  // Level 5: no standstill.
  void EnterArrowShow5(GameObject& volume);
  void EnterS(GameObject& volume);
  void EnterWell(GameObject& volume);
  void StandstillWatch();

  // Level 6: U-turn.
  void EnterTake(GameObject& volume);
  void EnterUTGood(GameObject& volume);
  Task GoodJo();

  // Level 7: stop and go.
  void EnterStCh(GameObject& volume);
  void EnterStCh2(GameObject& volume);
  void EnterBCheck(GameObject& volume);
  void EnterInOtF(GameObject& volume);
  void EnterGdjobv(GameObject& volume);
  void EnterBoP(GameObject& volume);
  void EnterBoxD(GameObject& volume);
  void EnterBoxD1(GameObject& volume);
  void StayStopZone(bool& flag, bool second);
  Task StD();
  Task Gov();
  Task Gov2();
  Task GoAfterStop(const ObjectRef& excellent, const ObjectRef& goodJob,
                   const ObjectRef& notFollowed);
  Task Gpanel();

  // Level 8: wrong way.
  void EnterWrong(GameObject& volume);
  void EnterFinishV(GameObject& volume);
  Task Crass();

  // The failure sequences that have started in this level.
  FailureOnce failures_;
};

}  // namespace tarmac
