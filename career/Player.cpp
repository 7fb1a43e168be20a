/*
 * Runs the rules of a career drive for one car: volumes and bodies it touches are matched by tag,
 * and the outcome is a win or a failure panel. OnTriggerEnter asks EnterRule for a member function
 * and calls it, and the hint and finish tables feed both that lookup and the registration of scene
 * fields. A finish stops the car, glides it to an end spot and starts a win sequence; the failure
 * sequences pass a once-per-kind guard first, and both kinds wait out an advert break before their
 * panel. Checkpoints move the index kept in GameManager, so that state is shared with it. Start
 * resets the flags that the stay, exit and indicator handlers change later.
 */
#include "career/Player.hpp"

#include "career/GameManager.hpp"
#include "platform/components/Animator.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/ParticleEffect.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/AdvertBreak.hpp"
#include "state/PrefKeys.hpp"
#include "state/Selections.hpp"

namespace tarmac {

namespace {

constexpr double kCameraDampingDelay = 6.5;
constexpr double kCameraDamping = 3;
// Equal to the 1.5 s wait before the ending camera, so the glide finishes about when the view
// switches.
constexpr double kGlideSeconds = 1.5;
// Win sequences: the crowd claps before the ending camera, then the advert break.
constexpr double kEndingCameraDelay = 1.5;
constexpr double kLevel2EndingHold = 4.5;
// The last career level that writes its unlock key: the one before the last level.
constexpr int kLastKeyedLevel = GameManager::kLevelCount - 2;

// A declared field of the checker: its scene-file name and its member.
template <class M>
struct DeclaredField {
  // Pairing the name with a pointer to member lets a constant table serve any Player: Describe
  // registers the field by name, and the rules reach it with this->*member.
  const char* name;
  M Player::*member;
};

// A hint shown for a while when its volume is entered.
struct HintSpec {
  const char* tag;
  DeclaredField<ObjectRef> object;
  double seconds;
};
// A row here is enough to add a hint whose field is declared: DescribeShared registers it,
// EnterRule routes its tag to Hint, and Hint reads the object and the seconds.
constexpr HintSpec kHints[] = {
    {"Dh", {"Propobjapk", &Player::Propobjapk}, 3.5},
    {"Dh2", {"Propobjapk1", &Player::Propobjapk1}, 3.5},
    {"Dh3", {"Propobjapk3", &Player::Propobjapk3}, 3.5},
    {"Dh4", {"Propobjapk4", &Player::Propobjapk4}, 3.5},
    {"Dh5", {"Propobjapk5", &Player::Propobjapk5}, 3.0},
    {"Dh6", {"Propobjapk6", &Player::Propobjapk6}, 3.0},
    {"Dh7", {"Propobjapk7", &Player::Propobjapk7}, 3.0},
    {"Dh8", {"Propobjapk8", &Player::Propobjapk8}, 3.0},
};

// What the finish of each level switches: crowds, sounds, end spot and win sequence.
struct FinishSpec {
  const char* tag;
  DeclaredField<ObjectRef> quietCrowd, clappingCrowd;
  DeclaredField<ComponentRef<AudioSource>> winSound, clappingSound;
};
// Row order is part of the data: Finish uses a row's position as the zero-based level, so row 0 is
// level 1 and row 7 is level 8. Moving a row would start another level's win sequence.
constexpr FinishSpec kFinishes[] = {
    {"finish",
     {"WithoutClaping", &Player::WithoutClaping},
     {"ClapingPublic", &Player::ClapingPublic},
     {"winAudio", &Player::winAudio},
     {"winClappingAudio", &Player::winClappingAudio}},
    {"finishL2",
     {"WithoutClaping1", &Player::WithoutClaping1},
     {"ClapingPublic1", &Player::ClapingPublic1},
     {"winAudio2", &Player::winAudio2},
     {"winClappingAudio2", &Player::winClappingAudio2}},
    {"finishL3",
     {"WithoutClaping3", &Player::WithoutClaping3},
     {"ClapingPublic3", &Player::ClapingPublic3},
     {"winAudio3", &Player::winAudio3},
     {"winClappingAudio3", &Player::winClappingAudio3}},
    {"finishL4",
     {"WithoutClaping4", &Player::WithoutClaping4},
     {"ClapingPublic4", &Player::ClapingPublic4},
     {"winAudio4", &Player::winAudio4},
     {"winClappingAudio4", &Player::winClappingAudio4}},
    {"finishL5",
     {"WithoutClaping5", &Player::WithoutClaping5},
     {"ClapingPublic5", &Player::ClapingPublic5},
     {"winAudio5", &Player::winAudio5},
     {"winClappingAudio5", &Player::winClappingAudio5}},
    {"finishL6",
     {"WithoutClaping6", &Player::WithoutClaping6},
     {"ClapingPublic6", &Player::ClapingPublic6},
     {"winAudio6", &Player::winAudio6},
     {"winClappingAudio6", &Player::winClappingAudio6}},
    {"finishL7",
     {"WithoutClaping7", &Player::WithoutClaping7},
     {"ClapingPublic7", &Player::ClapingPublic7},
     {"winAudio7", &Player::winAudio7},
     {"winClappingAudio7", &Player::winClappingAudio7}},
    {"finishL8",
     {"WithoutClaping8", &Player::WithoutClaping8},
     {"ClapingPublic8", &Player::ClapingPublic8},
     {"winAudio8", &Player::winAudio8},
     {"winClappingAudio8", &Player::winClappingAudio8}},
};

}  // namespace

// Registers fields through the three helpers and then the button actions. The strings are the
// names the scene data refers to, so renaming a method must leave its string alone.
void Player::Describe(Schema<Player>& s) {
  DescribeShared(s);
  DescribeLevels1to3(s);
  DescribeLevels4to8(s);
  s.Action("Racepress", &Player::Racepress);
  s.Action("raceup", &Player::raceup);
  s.Action("OkayBtn", &Player::OkayBtn);
  s.Action("LeftIndicatorOn", &Player::LeftIndicatorOn);
  s.Action("RightIndicatorOn", &Player::RightIndicatorOn);
  s.Action("LeftIndicatorOff", &Player::LeftIndicatorOff);
}

void Player::DescribeShared(Schema<Player>& s) {
  s.Component<GameManager>("Game", &Player::Game, "GameManager");
  s.Objects("Checkpoints", &Player::Checkpoints);
  s.Object("loooading", &Player::loooading);
  s.Object("LevelFailPanel1", &Player::LevelFailPanel1);
  s.Object("YouWinPanel", &Player::YouWinPanel);
  s.Object("YouWinPanel2", &Player::YouWinPanel2);
  s.Object("VHXCanvas", &Player::VHXCanvas);
  s.Object("VHXCamera", &Player::VHXCamera);
  s.Object("BGMusic", &Player::BGMusic);
  s.Object("UIMusic", &Player::UIMusic);
  s.Component<ParticleEffect>("Effects", &Player::Effects, "ParticleEffect");
  for (const HintSpec& hint : kHints) s.Object(hint.object.name, hint.object.member);
  s.Component<AudioSource>("LevelFailAudio", &Player::LevelFailAudio, "AudioSource");
  s.Component<AudioSource>("BonusAudio", &Player::BonusAudio, "AudioSource");
  s.Component<AudioSource>("BonusAudioL2", &Player::BonusAudioL2, "AudioSource");
  s.Component<AudioSource>("BonusAudio3", &Player::BonusAudio3, "AudioSource");
  s.Component<AudioSource>("BonusAudio4", &Player::BonusAudio4, "AudioSource");
  s.Component<AudioSource>("BonusAudio5", &Player::BonusAudio5, "AudioSource");
  s.Component<AudioSource>("BonusAudio6", &Player::BonusAudio6, "AudioSource");
  s.Component<AudioSource>("BonusAudio7", &Player::BonusAudio7, "AudioSource");
  s.Component<AudioSource>("BonusAudio8", &Player::BonusAudio8, "AudioSource");
  // Registers four fields per finish row, 32 in total for the eight rows, so the names stay in
  // step with the members Finish switches.
  for (const FinishSpec& finish : kFinishes) {
    s.Object(finish.quietCrowd.name, finish.quietCrowd.member);
    s.Object(finish.clappingCrowd.name, finish.clappingCrowd.member);
    s.Component<AudioSource>(finish.winSound.name, finish.winSound.member, "AudioSource");
    s.Component<AudioSource>(finish.clappingSound.name, finish.clappingSound.member, "AudioSource");
  }
  s.Object("EndCamera2", &Player::EndCamera2);
  s.Object("EndCamera", &Player::EndCamera);
  s.Object("endingCam3", &Player::endingCam3);
  s.Object("endingCam4", &Player::endingCam4);
  s.Object("endingCam5", &Player::endingCam5);
  s.Object("endingCam6", &Player::endingCam6);
  s.Object("endingCam7", &Player::endingCam7);
  s.Object("endingCam8", &Player::endingCam8);
  s.Object("VHXCamera2", &Player::VHXCamera2);
  s.Object("VHXCanvas2", &Player::VHXCanvas2);
  s.Object("KMHLabelNumber", &Player::KMHLabelNumber);
  s.Object("IndicatorData", &Player::IndicatorData);
  s.Object("Heart", &Player::Heart);
}

// Maps a volume's tag to the rule that handles it. Tags are compared as whole strings, so "heart"
// and "heart1" are separate entries, and the first match wins.
Player::VolumeRule Player::EnterRule(const std::string& tag) {
  struct Entry {
    const char* tag;
    VolumeRule rule;
  };
  // Static, so the table is built on the first call and reused by every later trigger.
  static const Entry rules[] = {
      {"enemy", &Player::Checkpoint},
      // Level 1.
      {"Okay", &Player::EnterOkay},
      {"Ind", &Player::EnterInd},
      {"heart", &Player::EnterHeart},
      {"heart1", &Player::EnterHeart1},
      // Level 2.
      {"TLight", &Player::EnterTLight},
      {"LightOn", &Player::EnterLightOn},
      {"LightOn2", &Player::EnterLightOn2},
      {"Green", &Player::EnterGreen},
      {"RYGPng", &Player::EnterRYGPng},
      // Level 3.
      {"ArrowShow", &Player::EnterArrowShow},
      {"SpeedL", &Player::EnterSpeedL},
      {"SpeedLA", &Player::EnterSpeedLA},
      {"SpeedVoi", &Player::EnterSpeedVoi},
      {"Levfail", &Player::EnterLevfail},
      // Level 4.
      {"ArrowShow4", &Player::EnterArrowShow4},
      {"Peopleon", &Player::EnterPeopleon},
      {"Walking", &Player::EnterWalking},
      {"GdJb", &Player::EnterGdJb},
      // Level 5.
      {"ArrowShow5", &Player::EnterArrowShow5},
      {"S", &Player::EnterS},
      {"Well", &Player::EnterWell},
      // Level 6.
      {"Take", &Player::EnterTake},
      {"UTGood", &Player::EnterUTGood},
      // Level 7.
      {"StCh", &Player::EnterStCh},
      {"StCh2", &Player::EnterStCh2},
      {"BCheck", &Player::EnterBCheck},
      {"InOtF", &Player::EnterInOtF},
      {"Gdjobv", &Player::EnterGdjobv},
      {"BoP", &Player::EnterBoP},
      {"BoxD", &Player::EnterBoxD},
      {"BoxD1", &Player::EnterBoxD1},
      // Level 8.
      {"Wrong", &Player::EnterWrong},
      {"FinishV", &Player::EnterFinishV},
  };
  for (const Entry& e : rules)
    if (tag == e.tag) return e.rule;
  // The hints' and finishes' tags are those of their tables.
  for (const HintSpec& hint : kHints)
    if (tag == hint.tag) return &Player::Hint;
  // Eight tags lead to the same rule, which is why Finish has to look the tag up again to learn
  // which level it belongs to.
  for (const FinishSpec& finish : kFinishes)
    if (tag == finish.tag) return &Player::Finish;
  // An unknown tag is normal, not an error: OnTriggerEnter tests for nullptr and ignores the
  // volume.
  return nullptr;
}

void Player::Start() {
  VHXCanvas.SetActive(false);
  // levelNo() counts from 0, so 2 here means level 3, which shows the speed label in place of the
  // indicator display.
  if (levelNo() == 2) {
    KMHLabelNumber.SetActive(true);
    IndicatorData.SetActive(false);
  }
  if (levelNo() == 3) Heart.SetActive(false);
  // One chained assignment clears the stop-zone, standstill, indicator, light and speeding flags,
  // so nothing carries over into this drive.
  StopP2 = StopP = StartT = LefInd = GreenLightF = Overspeed = false;
  speedchecking = true;
  warnI = 0;
  fail = 0;
  // Not awaited: the sequence waits on its own while Start returns and the level goes on.
  Cam();
}

Task Player::Cam() {
  co_await Wait(kCameraDampingDelay);
  // Looked up after the wait rather than before it, so a camera that disappeared during the 6.5 s
  // is seen as null and ends in the warning.
  GameObject* camera = VHXCamera.get();
  if (auto* chase = camera ? camera->GetComponent<VehicleCamera>() : nullptr)
    chase->SetRotationDamping(kCameraDamping);
  else
    game().Warn("Player: VHXCamera carries no vehicle camera; damping not set");
}

// The two watches are polled every frame because speeding and standing still raise no trigger
// event; each belongs to a single level, 3 and 5.
void Player::Update() {
  if (levelNo() == 2) OverspeedWatch();
  if (levelNo() == 4) StandstillWatch();
}

// The rule is a pointer to member, so it is called on this object with the touched volume as its
// argument.
void Player::OnTriggerEnter(GameObject& other) {
  if (VolumeRule rule = EnterRule(other.tag())) (this->*rule)(other);
}

void Player::OnTriggerStay(GameObject& other) {
  const std::string& tag = other.tag();
  if (tag == "S") {
    // Set again on every stay call, which restores the flag when leaving some other volume in
    // level 5 has just cleared it.
    StartT = true;
    Log("Stay");
  } else if (tag == "StCh") {
    // The two stop zones keep separate flags, StopP and StopP2, so being in one does not count as
    // being in the other.
    StayStopZone(StopP, false);
  } else if (tag == "StCh2") {
    StayStopZone(StopP2, true);
  }
}

void Player::OnTriggerExit(GameObject& other) {
  // In level 5 leaving any volume ends the no-standstill watch until the zone is felt again.
  if (levelNo() == 4) {
    StartT = false;
    Log("Ex");
  }
  // Tested apart from the level check above, so one exit can clear both StartT and a stop-zone
  // flag.
  if (other.tag() == "StCh") {
    StopP = false;
    Log("Exitttt");
  } else if (other.tag() == "StCh2") {
    StopP2 = false;
    Log("Exitttt");
  }
}

// Solid contacts arrive here rather than through the trigger handlers, so these two tags do not
// appear in EnterRule's table.
void Player::OnCollisionEnter(GameObject& other) {
  if (other.tag() == "falld")
    HitPedestrian(other);
  else if (other.tag() == "GM")
    HitGM(other);
}

// Buttons. The driving screen's buttons reach the checker of every car in the list; only the
// car the level drives answers them.

void Player::Racepress() {
  if (isActiveAndEnabled()) Brake(kPressedDrag);
}
void Player::raceup() {
  if (isActiveAndEnabled()) Brake(kReleasedDrag);
}
// Applies the same drag as a press of Racepress, and it holds until another Brake call, such as
// the one in raceup, replaces it.
void Player::OkayBtn() {
  if (isActiveAndEnabled()) Brake(kPressedDrag);
}
void Player::LeftIndicatorOn() {
  if (isActiveAndEnabled()) LefInd = true;
}
void Player::RightIndicatorOn() {
  // The right indicator counts as the left one switched off.
  if (isActiveAndEnabled()) LefInd = false;
}
void Player::LeftIndicatorOff() {
  if (isActiveAndEnabled()) LefInd = false;
}

// Small steps.

void Player::Play(const ComponentRef<AudioSource>& sound) {
  // Resolved on each call, since the source may have been destroyed after the scene was loaded; a
  // missing one costs a warning, never the rest of the sequence.
  AudioSource* source = sound.get();
  if (!source) {
    game().Warn("Player: a sound source it plays is gone; skipped");
    return;
  }
  // A source the scene keeps inactive (the sound switch is off) stays silent.
  if (source->isActiveAndEnabled()) source->Play();
}

// Slows the car through the body's linear drag, not through the controller. The value stays in
// force until the next call, so the last caller decides how freely the car rolls.
void Player::Brake(double drag) {
  if (Rigidbody* b = body())
    b->SetDrag(drag);
  else
    game().Warn("Player: the car has no body to brake; skipped");
}

void Player::StopEngine() {
  if (VehicleController* c = controller())
    c->StopEngine();
  else
    game().Warn("Player: the car has no vehicle controller; engine left running");
}

void Player::Vibrate() {
  game().device().Vibrate();
}

void Player::Remove(GameObject& volume) {
  volume.scene().Destroy(volume);
}

// Copies world position and rotation, so the result does not depend on where the spot or the car
// sits in the object hierarchy. A missing spot leaves the car where it is.
void Player::PlaceAt(const ObjectRef& spot) {
  GameObject* place = spot.get();
  if (!place) {
    game().Warn("Player: the spot to put the car at is gone; skipped");
    return;
  }
  gameObject().SetWorldPosition(place->WorldPosition());
  gameObject().SetWorldRotation(place->WorldRotation());
}

void Player::HideStartingVolume(const ObjectRef& volume) {
  // The volume is the caller's, not a field, so its warning names its role.
  if (GameObject* v = volume.get())
    v->SetActive(false);
  else
    game().Warn(TypeName() + ".(the volume that started it) is missing");
}

// Run when a result panel appears. The driving music stops in either case, while the panel music
// starts only if the stored music setting equals 1.
void Player::MusicSwitch() {
  if (game().prefs().GetInt(keys::kMusic) == 1) UIMusic.SetActive(true);
  BGMusic.SetActive(false);
}

int Player::levelNo() const {
  // Caches the address, not the number: the selection is looked up once, yet every call reads its
  // current value. The referenced variable must therefore outlive this component.
  if (!levelNo_) levelNo_ = &CareerLevel(game());
  return *levelNo_;
}

Rigidbody* Player::body() const {
  return gameObject().GetComponent<Rigidbody>();
}

VehicleController* Player::controller() const {
  return gameObject().GetComponent<VehicleController>();
}

// A car without a controller counts as standing still, with speed 0, so callers need no null check
// of their own.
double Player::speedKmh() const {
  VehicleController* c = controller();
  return c ? c->speedKmh() : 0;
}

// Rules of all levels.

void Player::Checkpoint(GameObject& /*volume*/) {
  if (ParticleEffect* effect = Effects.get())
    effect->Play();
  else
    game().Warn("Player: the car's checkpoint effect is gone; skipped");
  // Asks all eight bonus sources to play at each checkpoint, whatever the level. Play passes over
  // those that are inactive, so only the sources the scene has switched on are heard.
  for (ComponentRef<AudioSource>* bonus : {&BonusAudio, &BonusAudioL2, &BonusAudio3, &BonusAudio4,
                                           &BonusAudio5, &BonusAudio6, &BonusAudio7, &BonusAudio8})
    Play(*bonus);
  GameManager* manager = Game.get();
  int first = 0, last = 0;
  // Without a manager or a valid level there is no last index to stop at, so the chain is left
  // untouched rather than moved past its end.
  if (!manager || !GameManager::CheckpointRange(levelNo(), first, last)) {
    game().Warn("Player: checkpoint outside a career level (levelNo " + std::to_string(levelNo()) +
                "); chain left as it is");
    return;
  }
  // A reference into the manager, so the increment below changes the shared index itself and not a
  // copy.
  std::int32_t& check = manager->check;
  // Hides the passed marker before the index moves. With check 5 and last 7, marker 5 goes off,
  // check becomes 6 and marker 6 comes on; at check 7 the marker goes off and check stays 7.
  if (GameObject* current = Checkpoints.Element(check)) current->SetActive(false);
  // The last marker of the level stays the current one once passed.
  if (check == last) return;
  ++check;
  if (GameObject* next = Checkpoints.Element(check)) next->SetActive(true);
}

// Finds the row for the volume's tag, shows its object and leaves the hiding to HintTimer. Tag
// "Dh5", for example, shows Propobjapk5 for 3 seconds.
void Player::Hint(GameObject& volume) {
  for (const HintSpec& hint : kHints) {
    if (volume.tag() != hint.tag) continue;
    const ObjectRef& object = this->*hint.object.member;
    object.SetActive(true);
    HintTimer(object, hint.seconds);
    return;
  }
}

// Takes the reference by value because the coroutine outlives the call in Hint: the copy lives in
// the coroutine's own frame until the wait is over.
Task Player::HintTimer(ObjectRef hint, double seconds) {
  co_await Wait(seconds);
  hint.SetActive(false);
}

// Handles the finish of every level: switches the crowd, plays the sounds, halts the car, retires
// the volume, then starts the level's win sequence and the glide side by side.
void Player::Finish(GameObject& volume) {
  const std::string& tag = volume.tag();
  // Ends as the zero-based row of the tag: "finishL3" stops at 2. A tag found in no row leaves it
  // at 8, the table size, and the next line returns.
  std::size_t level = 0;
  while (level < std::size(kFinishes) && tag != kFinishes[level].tag) ++level;
  if (level == std::size(kFinishes)) return;
  const FinishSpec& finish = kFinishes[level];
  // Level 1 keeps its canvas for now; Op hides it 1.5 s later, together with the camera switch.
  if (level == 0)
    Log("Child");
  else
    VHXCanvas.SetActive(false);
  (this->*finish.quietCrowd.member).SetActive(false);
  (this->*finish.clappingCrowd.member).SetActive(true);
  Play(this->*finish.winSound.member);
  Play(this->*finish.clappingSound.member);
  // Heavy drag and a stopped engine come before the glide, so the car's own motion does not work
  // against the tween that moves it.
  Brake(kStopDrag);
  StopEngine();
  // Level 3's finish is deactivated rather than removed; either way it fires once.
  if (level == 2)
    volume.SetActive(false);
  else
    Remove(volume);
  // From here on only the row number is used, as the volume may already be removed. The sequences
  // are started without being awaited, so the glide below begins at once.
  switch (level) {
    case 0:
      Op();
      break;
    case 1:
      Op2();
      break;
    case 2:
      Op3();
      break;
    case 3:
      Op4();
      break;
    case 4:
      Op5();
      break;
    case 5:
      Op6();
      break;
    case 6:
      Op7();
      break;
    default:
      Op8();
      break;
  }
  if (level == 0)
    WaitToMove();
  else
    WaitToMove2();
}

void Player::WaitToMove() {
  GlideTo("Target");
}

void Player::WaitToMove2() {
  GlideTo("Target2");
}

// Moves the car to the tagged spot in 1.5 s. The search covers active objects only, so the spot
// has to be active when the finish is reached.
void Player::GlideTo(const char* tag) {
  GameObject* spot = gameObject().scene().FindWithTag(tag);
  if (!spot) {
    game().Warn(std::string("Player: no active object tagged \"") + tag + "\" to glide to");
    return;
  }
  target = spot->ref();
  GameObject& car = gameObject();
  // The tween turns by the shortest route.
  game().tweens().LocalRotate(car, spot->WorldRotation(), kGlideSeconds, Ease::InOutSine);
  // Uses the same duration and easing as the rotation, so the car reaches the spot and its final
  // heading together.
  game().tweens().Move(car, spot->WorldPosition(), kGlideSeconds, Ease::InOutSine);
}

// Win sequences: the crowd claps for 1.5 s, the ending camera takes over, then the advert break
// ends on the win panel (7.5 s after the finish; level 2 holds its ending camera 4.5 s longer).
// The banner stays up under the win panel.

Task Player::Op() {
  co_await Wait(kEndingCameraDelay);
  VHXCamera.SetActive(false);
  EndCamera2.SetActive(true);
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  ShowWinPanel(YouWinPanel, true);
}

// Level 2 switches its own camera and canvas, VHXCamera2 and VHXCanvas2, and ends on YouWinPanel2,
// where the other levels use the shared ones.
Task Player::Op2() {
  co_await Wait(kEndingCameraDelay);
  VHXCamera2.SetActive(false);
  EndCamera.SetActive(true);
  VHXCanvas2.SetActive(false);
  co_await Wait(kLevel2EndingHold);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  ShowWinPanel(YouWinPanel2, true);
}

Task Player::Op3() {
  co_await Wait(kEndingCameraDelay);
  VHXCamera.SetActive(false);
  endingCam3.SetActive(true);
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  ShowWinPanel(YouWinPanel, true);
}

Task Player::Op4() {
  co_await Wait(kEndingCameraDelay);
  // Level 4 keeps the vehicle camera on under its ending camera.
  VHXCamera.SetActive(true);
  endingCam4.SetActive(true);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  ShowWinPanel(YouWinPanel, true);
}

// Not a coroutine itself: it hands back the task of EndingCamera, which does the waiting.
Task Player::Op5() {
  return EndingCamera(endingCam5, true);
}
Task Player::Op6() {
  return EndingCamera(endingCam6, true);
}
Task Player::Op7() {
  return EndingCamera(endingCam7, true);
}
Task Player::Op8() {
  // The last level unlocks nothing further.
  return EndingCamera(endingCam8, false);
}

// The win of levels 5 to 8, which differ only in their ending camera.
Task Player::EndingCamera(const ObjectRef& camera, bool writesKey) {
  // The camera parameter is a reference that is read after this wait, so callers must pass
  // something that lives as long as the task. The four callers pass fields of this component.
  co_await Wait(kEndingCameraDelay);
  VHXCamera.SetActive(false);
  camera.SetActive(true);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  ShowWinPanel(YouWinPanel, writesKey);
}

// Common end of the win sequences: swaps the loading screen for the panel, records the unlock and
// silences the car.
void Player::ShowWinPanel(const ObjectRef& panel, bool writesKey) {
  loooading.SetActive(false);
  panel.SetActive(true);
  // The key carries the number of the level just won: winning level 4 means levelNo 3 and sets key
  // 3 to 1. Level 8 passes false and skips this block, so it causes no warning.
  if (writesKey) {
    // Only levels 1 to 7 have a level after them to unlock; any other number writes no key.
    if (levelNo() >= 0 && levelNo() <= kLastKeyedLevel)
      game().prefs().SetInt(Key(keys::kLevels, levelNo()), 1);
    else
      game().Warn("Player: won with levelNo " + std::to_string(levelNo()) +
                  ", which has no unlock key; none written");
  }
  StopEngine();
  MusicSwitch();
}

// Failure sequences: an immediate step, then the advert break (the interstitial at 2 s) ending on
// the failure panel at 6 s. The banner stays up under the panel. Each kind runs once per level: a
// second pedestrian walking into the braked car, or a second fail volume, shows nothing more.

Task Player::Fail() {
  // The guard comes before any visible step, so a repeated call leaves the canvas, the adverts and
  // the panel alone.
  if (!failures_.First("Fail")) co_return;
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  loooading.SetActive(false);
  Vibrate();
  LevelFailPanel1.SetActive(true);
  Play(LevelFailAudio);
  StopEngine();
  MusicSwitch();
}

// Differs from Fail after the break: no vibration, engine stop or music switch, but the listener
// volume is set to full so the failure sound can be heard.
Task Player::Faill() {
  if (!failures_.First("Faill")) co_return;
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  loooading.SetActive(false);
  LevelFailPanel1.SetActive(true);
  Play(LevelFailAudio);
  game().listener().SetVolume(1);
}

Task Player::Levfail() {
  if (!failures_.First("Levfail")) co_return;
  // Brakes before the advert break rather than after it, so the car is already slowing while the
  // player waits for the panel.
  Brake(kPedestrianFailDrag);
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  loooading.SetActive(false);
  LevelFailPanel1.SetActive(true);
  Play(LevelFailAudio);
  Vibrate();
  StopEngine();
  MusicSwitch();
}

// The volume comes by value, so the task holds its own reference and does not depend on the
// caller's variable. It is hidden at once, while the panel waits for the break.
Task Player::delay(ObjectRef volume) {
  if (!failures_.First("delay")) co_return;
  HideStartingVolume(volume);
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  loooading.SetActive(false);
  LevelFailPanel1.SetActive(true);
  Vibrate();
  StopEngine();
  MusicSwitch();
}

Task Player::delayy(ObjectRef volume) {
  if (!failures_.First("delayy")) co_return;
  Brake(kSpeedingFailDrag);
  // Puts the car at L3Pos before the break begins, so it is already there when the failure panel
  // opens.
  PlaceAt(L3Pos);
  HideStartingVolume(volume);
  VHXCanvas.SetActive(false);
  co_await AdvertBreak(*this, loooading, Banner::KeepUp);
  loooading.SetActive(false);
  LevelFailPanel1.SetActive(true);
  // This ending mutes the listener instead of playing the failure sound, and sets the time scale
  // to 1, normal speed, so the game clock runs under the panel.
  game().listener().SetVolume(0);
  game().SetTimeScale(1);
}

}  // namespace tarmac
