// The rules of career levels 4 to 8: pedestrians, the no-standstill zone, the U-turn, the stop
// lines and the wrong-way entries.
#include "career/GameManager.hpp"
#include "career/Player.hpp"
#include "platform/components/Animator.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/PathFollower.hpp"

namespace tarmac {

namespace {

constexpr double kPraiseSeconds = 2.0;
constexpr double kGMRemovalDelay = 4.0;
constexpr double kStopNoticeSeconds = 2.5;
// After a stop: the excellent box goes at once, the go signal comes 2 s later for 1.5 s.
constexpr double kStopSettle = 0.1;
constexpr double kGoDelay = 2.0;
constexpr double kGoPanelSeconds = 1.5;
constexpr double kJudgementPanelSeconds = 1.5;
constexpr double kViolationSeconds = 2.7;

}  // namespace

void Player::DescribeLevels4to8(Schema<Player>& s) {
  s.Object("PeopleW", &Player::PeopleW);
  s.Object("walkingPeoplePanel", &Player::walkingPeoplePanel);
  s.Object("ArrowSigns", &Player::ArrowSigns);
  // Shared by levels 4 and 5; gdad hides it for both.
  s.Object("GoodJobPanelL5", &Player::GoodJobPanelL5);
  s.Component<AudioSource>("PedestrianCAudio", &Player::PedestrianCAudio, "AudioSource");
  s.Component<AudioSource>("GoodJobAudio4", &Player::GoodJobAudio4, "AudioSource");
  s.Component<AudioSource>("MandieSound", &Player::MandieSound, "AudioSource");

  s.Object("ArrowSigns5", &Player::ArrowSigns5);
  s.Object("posL_5", &Player::posL_5);
  s.Component<AudioSource>("GoodJobAudio5", &Player::GoodJobAudio5, "AudioSource");

  s.Object("UTurnPanel", &Player::UTurnPanel);
  // Shared by levels 6, 7 and 8: GoodJo hides it in level 6, Gpanel in the other two.
  s.Object("GoodJobPanelL6", &Player::GoodJobPanelL6);
  s.Object("FinishingTag", &Player::FinishingTag);
  s.Object("PropobjP", &Player::PropobjP);
  s.Component<AudioSource>("TakeAU_Turn", &Player::TakeAU_Turn, "AudioSource");
  s.Component<AudioSource>("GoodJobAudio6", &Player::GoodJobAudio6, "AudioSource");

  s.Object("PleaseStopPanelLev7", &Player::PleaseStopPanelLev7);
  s.Object("GoPanelLev7", &Player::GoPanelLev7);
  s.Object("ExcellentBox", &Player::ExcellentBox);
  s.Object("GoodJobBox7", &Player::GoodJobBox7);
  s.Object("InstructionNotFollow", &Player::InstructionNotFollow);
  s.Object("ExcellentBox1", &Player::ExcellentBox1);
  s.Object("GoodJobBox71", &Player::GoodJobBox71);
  s.Object("InstructionNotFollow1", &Player::InstructionNotFollow1);
  s.Object("ArrowSign7", &Player::ArrowSign7);
  s.Component<AudioSource>("PleaseStopAudio", &Player::PleaseStopAudio, "AudioSource");
  s.Component<AudioSource>("GoAudio7", &Player::GoAudio7, "AudioSource");
  s.Component<AudioSource>("InsNotFollowAudioLev7", &Player::InsNotFollowAudioLev7, "AudioSource");
  s.Component<AudioSource>("GoodJobAudio7", &Player::GoodJobAudio7, "AudioSource");

  s.Object("VoilationPanelLev8", &Player::VoilationPanelLev8);
  s.Component<Animator>("Red_X_Pngs", &Player::Red_X_Pngs, "Animator");
  s.Component<AudioSource>("WarningAudioLev8", &Player::WarningAudioLev8, "AudioSource");
  s.Component<AudioSource>("GoodJobAudio8", &Player::GoodJobAudio8, "AudioSource");
}

// Level 4: pedestrians.

void Player::EnterArrowShow4(GameObject& /*volume*/) {
  ArrowSigns.SetActive(true);
}

void Player::EnterPeopleon(GameObject& /*volume*/) {
  // The pedestrians start crossing.
  PeopleW.SetActive(true);
}

void Player::EnterWalking(GameObject& volume) {
  walkingPeoplePanel.SetActive(true);
  Play(PedestrianCAudio);
  Remove(volume);
  // The same strong drag as at the other instruction stops, so the car halts while the notice is
  // up.
  Brake(kStopDrag);
}

void Player::EnterGdJb(GameObject& volume) {
  GoodJobPanelL5.SetActive(true);
  Play(GoodJobAudio4);
  Remove(volume);
  gdad();
}

Task Player::gdad() {
  co_await Wait(kPraiseSeconds);
  GoodJobPanelL5.SetActive(false);
}

// Fails the level on a single hit, whatever fail holds. Both components are optional: a pedestrian
// without a PathFollower is passed over silently, one without an Animator leaves a warning in the
// log, and the failure follows in either case.
void Player::HitPedestrian(GameObject& pedestrian) {
  if (auto* walker = pedestrian.GetComponent<PathFollower>()) walker->SetEnabled(false);
  if (auto* animator = pedestrian.GetComponent<Animator>())
    animator->SetBool("Fall", true);
  else
    game().Warn("Player: the pedestrian " + pedestrian.TraceName() + " has no animator to fall");
  Log("Fall D");
  Play(MandieSound);
  Brake(kPedestrianHitDrag);
  // The pedestrian is used for the last time here; the component lookups and the trace name above
  // need it, Levfail does not.
  pedestrian.scene().Destroy(pedestrian);
  Levfail();
}

// Starts no failure and does not brake; it only schedules the removal, 4 s after the hit.
void Player::HitGM(GameObject& body) {
  // A second hit before the removal changes nothing: the first one already decided it.
  body.scene().Destroy(body, kGMRemovalDelay);
}

// Level 5: no standstill inside the "S" zone.

void Player::EnterArrowShow5(GameObject& /*volume*/) {
  ArrowSigns5.SetActive(true);
}

void Player::EnterS(GameObject& /*volume*/) {
  // Arms StandstillWatch. Until this is set, standing still costs nothing.
  StartT = true;
  Log("S");
}

void Player::EnterWell(GameObject& volume) {
  Play(GoodJobAudio5);
  GoodJobPanelL5.SetActive(true);
  Remove(volume);
  gdad();
}

// Fails the level when the car slows below 1 km/h while StartT is set: 0.9 fails, exactly 1 does
// not. Without a manager the level counts as not paused, so the speed is still judged.
void Player::StandstillWatch() {
  // A paused level does not fail: the pause itself brakes the car to a halt.
  if (GameManager* manager = Game.get(); manager && manager->Paused()) return;
  if (speedKmh() < kStandstill && StartT) {
    // StartT is still set at this point, so a car left standing in the zone would meet the same
    // condition on the next call; the move below ends that.
    Faill();
    // Out of the zone, so the next physics step reports the leave that clears StartT.
    PlaceAt(posL_5);
  }
}

// Level 6: the U-turn.

void Player::EnterTake(GameObject& volume) {
  UTurnPanel.SetActive(true);
  Play(TakeAU_Turn);
  Remove(volume);
  Brake(kStopDrag);
}

void Player::EnterUTGood(GameObject& volume) {
  GoodJobPanelL6.SetActive(true);
  Play(GoodJobAudio6);
  Remove(volume);
  // These two are switched on as part of passing the U-turn, so moving the calls changes when they
  // come into play.
  FinishingTag.SetActive(true);
  PropobjP.SetActive(true);
  GoodJo();
}

Task Player::GoodJo() {
  co_await Wait(kPraiseSeconds);
  GoodJobPanelL6.SetActive(false);
}

// Level 7: stop lines.

void Player::EnterStCh(GameObject& /*volume*/) {
  PleaseStopPanelLev7.SetActive(true);
  Play(PleaseStopAudio);
  // EnterBCheck reads this flag: with it raised, or StopP2 for the second line, the car may pass.
  StopP = true;
  Log("Enter");
  StD();
}

void Player::EnterStCh2(GameObject& /*volume*/) {
  PleaseStopPanelLev7.SetActive(true);
  Play(PleaseStopAudio);
  StopP2 = true;
  Log("Enter");
  StD();
}

// The caller passes StopP or StopP2 by reference, and each call raises it again. The second
// argument picks the matching boxes: false runs Gov for the first line, true runs Gov2 for the
// second.
void Player::StayStopZone(bool& flag, bool second) {
  flag = true;
  // Every physics step of standing starts another go signal, 2.1 s behind it.
  if (speedKmh() < kStandstill) second ? Gov2() : Gov();
}

// Serves both stop lines, since they open the same panel.
Task Player::StD() {
  co_await Wait(kStopNoticeSeconds);
  PleaseStopPanelLev7.SetActive(false);
}

// Passes when either stop flag is raised. With both down it fails at once, without the second
// chance that the indicator and traffic light tests give.
void Player::EnterBCheck(GameObject& /*volume*/) {
  if (StopP || StopP2) return;
  Vibrate();
  Brake(kFailBrakeDrag);
  Fail();
}

// A warning only: fail is not raised, so it does not bring the level closer to failing.
void Player::EnterInOtF(GameObject& /*volume*/) {
  WarningPanel.SetActive(true);
  Play(InsNotFollowAudioLev7);
  Vibrate();
  Gpanel();
}

void Player::EnterGdjobv(GameObject& /*volume*/) {
  GoodJobPanelL6.SetActive(true);
  Play(GoodJobAudio7);
  Gpanel();
}

void Player::EnterBoP(GameObject& /*volume*/) {
  ArrowSign7.SetActive(true);
}

void Player::EnterBoxD(GameObject& /*volume*/) {
  GoodJobBox7.SetActive(false);
  InstructionNotFollow.SetActive(false);
  ExcellentBox.SetActive(false);
}

void Player::EnterBoxD1(GameObject& /*volume*/) {
  GoodJobBox71.SetActive(false);
  InstructionNotFollow1.SetActive(false);
  ExcellentBox1.SetActive(false);
}

Task Player::Gov() {
  return GoAfterStop(ExcellentBox, GoodJobBox7, InstructionNotFollow);
}

Task Player::Gov2() {
  return GoAfterStop(ExcellentBox1, GoodJobBox71, InstructionNotFollow1);
}

// Counted from the stop, the excellent box goes at 0.1 s, the go panel and sound come at 2.1 s,
// and the panel closes at 3.6 s. The references are used after the waits, so callers must pass
// fields of this Player and not temporaries.
Task Player::GoAfterStop(const ObjectRef& excellent, const ObjectRef& goodJob,
                         const ObjectRef& notFollowed) {
  co_await Wait(kStopSettle);
  excellent.SetActive(false);
  co_await Wait(kGoDelay);
  GoPanelLev7.SetActive(true);
  goodJob.SetActive(true);
  Play(GoAudio7);
  notFollowed.SetActive(false);
  co_await Wait(kGoPanelSeconds);
  GoPanelLev7.SetActive(false);
}

// Hides both judgement panels, so its callers need not say which one they opened; hiding the one
// that is already hidden changes nothing.
Task Player::Gpanel() {
  co_await Wait(kJudgementPanelSeconds);
  GoodJobPanelL6.SetActive(false);
  WarningPanel.SetActive(false);
}

// Level 8: wrong way.

void Player::EnterWrong(GameObject& /*volume*/) {
  Vibrate();
  VoilationPanelLev8.SetActive(true);
  // The first entry makes this 1 and only warns, the second makes it 2 and fails. A third makes it
  // 3, which warns again but starts no further Fail, because the test is for equality.
  ++warnI;
  if (Animator* crosses = Red_X_Pngs.get()) crosses->SetEnabled(true);
  Crass();
  Play(WarningAudioLev8);
  // The volume stays, so every entry counts; the second one fails the level.
  if (warnI == 2) {
    // A much lighter drag than the 10 used for the other rule failures, so the car slows more
    // gently here.
    Brake(kWrongWayFailDrag);
    Fail();
  }
}

void Player::EnterFinishV(GameObject& /*volume*/) {
  GoodJobPanelL6.SetActive(true);
  Play(GoodJobAudio8);
  Gpanel();
}

Task Player::Crass() {
  co_await Wait(kViolationSeconds);
  // Looked up again after the wait and not carried over from EnterWrong, as the animator may have
  // gone in the meantime.
  if (Animator* crosses = Red_X_Pngs.get()) crosses->SetEnabled(false);
  VoilationPanelLev8.SetActive(false);
}

}  // namespace tarmac
