// The rules of career levels 1 to 3: the left indicator, the traffic lights and the 50 km/h limit.
#include "career/Player.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

namespace {

constexpr double kBonusPanelSeconds = 2.0;
constexpr double kWarningPanelSeconds = 3.0;
constexpr double kNoticeSeconds = 3.0;
constexpr double kYellowSeconds = 1.0;
constexpr double kRedSeconds = 4.0;
// The countdown starts on the frame after the light's volume, then ticks once a second.
constexpr double kCountdownFirstTick = 0.001;
// Yellow for 1 s plus red for 4 s turns the light green at 5 s; the first tick plus five of these
// reaches the go text at 5.001 s. Light and numbers run as separate tasks, so changing one of
// these lengths means changing the others too.
constexpr double kCountdownTick = 1.0;

}  // namespace

void Player::DescribeLevels1to3(Schema<Player>& s) {
  s.Object("OkayPanel", &Player::OkayPanel);
  s.Object("BonusPointPanel", &Player::BonusPointPanel);
  // Level 7 uses this panel as well: EnterInOtF opens it and Gpanel closes it.
  s.Object("WarningPanel", &Player::WarningPanel);
  s.Object("Heart1", &Player::Heart1);
  s.Object("Heart2", &Player::Heart2);
  s.Object("Left_Ind_Btn_On", &Player::Left_Ind_Btn_On);
  s.Object("Left_Ind_Btn_Off", &Player::Left_Ind_Btn_Off);
  s.Object("Right_Ind_Btn_On", &Player::Right_Ind_Btn_On);
  s.Object("Right_Ind_Btn_Off", &Player::Right_Ind_Btn_Off);
  s.Object("Back_L_Png", &Player::Back_L_Png);
  s.Object("Back_R_Png", &Player::Back_R_Png);
  s.Object("Indicator_Sound", &Player::Indicator_Sound);
  s.Component<AudioSource>("UseLeftIndAudio", &Player::UseLeftIndAudio, "AudioSource");
  s.Component<AudioSource>("GoodJobAudio", &Player::GoodJobAudio, "AudioSource");
  s.Component<AudioSource>("InsNotFollowAudio", &Player::InsNotFollowAudio, "AudioSource");
  s.Component<AudioSource>("ReplayAudio", &Player::ReplayAudio, "AudioSource");

  s.Object("TLightPanel", &Player::TLightPanel);
  s.Object("Red", &Player::Red);
  s.Object("Yellow", &Player::Yellow);
  s.Object("Green", &Player::Green);
  s.Object("TrafficLightPngPanel", &Player::TrafficLightPngPanel);
  s.Object("RedPng", &Player::RedPng);
  s.Object("YellowPng", &Player::YellowPng);
  s.Object("GreenPng", &Player::GreenPng);
  s.Object("AllNumbers", &Player::AllNumbers);
  s.Object("YNumber1", &Player::YNumber1);
  s.Object("Number4", &Player::Number4);
  s.Object("Number3", &Player::Number3);
  s.Object("Number2", &Player::Number2);
  s.Object("Number1", &Player::Number1);
  s.Object("GoText", &Player::GoText);
  s.Object("WarningSP", &Player::WarningSP);
  s.Object("Red1", &Player::Red1);
  s.Object("Yellow1", &Player::Yellow1);
  s.Object("Green1", &Player::Green1);
  s.Object("TrafficLightPngPanel1", &Player::TrafficLightPngPanel1);
  s.Object("RedPng1", &Player::RedPng1);
  s.Object("YellowPng1", &Player::YellowPng1);
  s.Object("GreenPng1", &Player::GreenPng1);
  s.Object("AllNumbers1", &Player::AllNumbers1);
  s.Object("YNumber11", &Player::YNumber11);
  s.Object("Number44", &Player::Number44);
  s.Object("Number33", &Player::Number33);
  s.Object("Number22", &Player::Number22);
  s.Object("Number11", &Player::Number11);
  s.Object("GoText1", &Player::GoText1);
  s.Object("WarningSP1", &Player::WarningSP1);
  s.Object("ExcellentPanel", &Player::ExcellentPanel);
  s.Object("TLNotFollowPanel", &Player::TLNotFollowPanel);
  s.Component<AudioSource>("WarningSound", &Player::WarningSound, "AudioSource");
  s.Component<AudioSource>("Go", &Player::Go, "AudioSource");
  s.Component<AudioSource>("WarningSound1", &Player::WarningSound1, "AudioSource");
  s.Component<AudioSource>("Go1", &Player::Go1, "AudioSource");
  s.Component<AudioSource>("Excellent", &Player::Excellent, "AudioSource");
  s.Component<AudioSource>("TrafficLightNotFAudio", &Player::TrafficLightNotFAudio, "AudioSource");

  s.Object("SpeedLImit50Panel", &Player::SpeedLImit50Panel);
  s.Object("speedLimitExceeded", &Player::speedLimitExceeded);
  s.Object("ArrowSign2", &Player::ArrowSign2);
  s.Object("LeftSign1", &Player::LeftSign1);
  s.Object("L3Pos", &Player::L3Pos);
  s.Component<AudioSource>("SpeedLimit50", &Player::SpeedLimit50, "AudioSource");
  s.Component<AudioSource>("speedLimitExceededAudio", &Player::speedLimitExceededAudio,
                           "AudioSource");
}

// Level 1: the left indicator.

void Player::EnterOkay(GameObject& volume) {
  OkayPanel.SetActive(true);
  // Held until the player presses OK or the accelerator.
  Brake(kStopDrag);
  // With the volume removed the prompt comes once; driving on through the same spot does not brake
  // the car again.
  Remove(volume);
  Play(UseLeftIndAudio);
}

// Judges the turn by LefInd as it stands on entry. A miss adds to fail, which the traffic light
// test of level 2 also counts in: the first miss makes it 1 and only warns, the second makes it 2
// and starts Fail.
void Player::EnterInd(GameObject& volume) {
  if (LefInd) {
    Play(GoodJobAudio);
    BonusPointPanel.SetActive(true);
    Remove(volume);
    // Not awaited: the panel's timer runs by itself while the car drives on, and LefInd stays set
    // until it ends.
    Close();
  } else {
    ++fail;
    WarningPanel.SetActive(true);
    Remove(volume);
    Vibrate();
    Play(InsNotFollowAudio);
    Cls();
  }
  // Judged on every test, so a pass while two misses stand fails again; a third miss does not.
  if (fail == 2) {
    Play(ReplayAudio);
    Vibrate();
    Brake(kFailBrakeDrag);
    Fail();
  }
}

// Reads the indicator at the moment of entry and not the miss count, so the hearts shown and the
// value of fail are kept apart. The volume stays, but hiding a hidden heart again changes nothing.
void Player::EnterHeart(GameObject& /*volume*/) {
  if (!LefInd) Heart1.SetActive(false);
}

void Player::EnterHeart1(GameObject& /*volume*/) {
  if (!LefInd) Heart2.SetActive(false);
}

// Puts the left indicator back to its off state: the On button is offered again, the arrow and the
// sound go. LefInd is cleared only after the wait, so a heart volume crossed within those 2 s
// still finds the indicator on.
Task Player::Close() {
  co_await Wait(kBonusPanelSeconds);
  BonusPointPanel.SetActive(false);
  Left_Ind_Btn_On.SetActive(true);
  Left_Ind_Btn_Off.SetActive(false);
  Back_L_Png.SetActive(false);
  Indicator_Sound.SetActive(false);
  // The indicator switches itself off after a correct turn.
  LefInd = false;
}

// The counterpart of Close after a miss. It resets the right indicator's buttons and arrow and
// leaves LefInd alone, as the miss branch is entered only while LefInd is false.
Task Player::Cls() {
  co_await Wait(kWarningPanelSeconds);
  WarningPanel.SetActive(false);
  Right_Ind_Btn_On.SetActive(true);
  Right_Ind_Btn_Off.SetActive(false);
  Back_R_Png.SetActive(false);
  Indicator_Sound.SetActive(false);
}

// Level 2: traffic lights.

void Player::EnterTLight(GameObject& volume) {
  TLightPanel.SetActive(true);
  Remove(volume);
  TLightb();
}

Task Player::TLightb() {
  co_await Wait(kNoticeSeconds);
  TLightPanel.SetActive(false);
}

// Starts the first light and its numbers side by side. Neither waits for the other; they stay in
// step only through their equal total length.
void Player::EnterLightOn(GameObject& volume) {
  Remove(volume);
  RYG();
  Numb();
}

// Does the same for the second light. Its cycle lowers GreenLightF at the start, so a green earned
// at the first light no longer counts here.
void Player::EnterLightOn2(GameObject& volume) {
  TrafficLightPngPanel.SetActive(true);
  Remove(volume);
  Numb2();
  RYG2();
}

// Judges the light by GreenLightF alone. An entry 3 s after the cycle began meets red and counts
// as a miss; one at 6 s meets green and is praised.
void Player::EnterGreen(GameObject& volume) {
  TrafficLightPngPanel.SetActive(false);
  Remove(volume);
  AllNumbers.SetActive(false);
  if (GreenLightF) {
    ExcellentPanel.SetActive(true);
    ExcellentPanelClose();
    Play(Excellent);
  } else {
    ++fail;
    TLNotFollowPanel.SetActive(true);
    Vibrate();
    Play(TrafficLightNotFAudio);
    TLNotFollowPanelClose();
  }
  // Tested after both outcomes, as in EnterInd, but the failure runs through delay, which is
  // handed a reference to the volume.
  if (fail == 2) {
    Vibrate();
    Brake(kFailBrakeDrag);
    delay(volume.ref());
  }
}

// Only clears the second light's display. It neither reads GreenLightF nor touches fail, so
// passing here is not judged.
void Player::EnterRYGPng(GameObject& /*volume*/) {
  TrafficLightPngPanel1.SetActive(false);
  AllNumbers1.SetActive(false);
}

Task Player::ExcellentPanelClose() {
  co_await Wait(kNoticeSeconds);
  ExcellentPanel.SetActive(false);
}

Task Player::TLNotFollowPanelClose() {
  co_await Wait(kNoticeSeconds);
  TLNotFollowPanel.SetActive(false);
}

Task Player::RYG() {
  return LightCycle({Red, RedPng, Yellow, YellowPng, Green, GreenPng});
}

Task Player::RYG2() {
  return LightCycle({Red1, RedPng1, Yellow1, YellowPng1, Green1, GreenPng1});
}

// The lamp is taken by value because the task outlives the caller's braces. Its references must
// point to fields of this Player, never to temporaries, since they are used again after each wait.
// With the start at 0 s, red comes at 1 s and green at 5 s.
Task Player::LightCycle(Lamp lamp) {
  GreenLightF = false;
  lamp.yellow.SetActive(true);
  lamp.yellowPng.SetActive(true);
  co_await Wait(kYellowSeconds);
  lamp.yellow.SetActive(false);
  lamp.yellowPng.SetActive(false);
  lamp.red.SetActive(true);
  lamp.redPng.SetActive(true);
  co_await Wait(kRedSeconds);
  lamp.red.SetActive(false);
  lamp.redPng.SetActive(false);
  lamp.green.SetActive(true);
  lamp.greenPng.SetActive(true);
  // Green for good: both lights share this flag, so the second cycle clears it again.
  GreenLightF = true;
}

Task Player::Numb() {
  return CountDown(
      {WarningSound, Go, WarningSP, YNumber1, Number4, Number3, Number2, Number1, GoText});
}

Task Player::Numb2() {
  return CountDown(
      {WarningSound1, Go1, WarningSP1, YNumber11, Number44, Number33, Number22, Number11, GoText1});
}

// Counts in step with LightCycle: the sound at once, 4 at about 1 s, 3 at 2 s, 2 at 3 s, 1 at 4 s
// and the go text at 5 s. Each number is hidden as the next appears. The yellow number is only
// hidden here, never shown, and the go text is left on.
Task Player::CountDown(Countdown numbers) {
  co_await Wait(kCountdownFirstTick);
  Play(numbers.warning);
  co_await Wait(kCountdownTick);
  numbers.warningSign.SetActive(true);
  numbers.yellowNumber.SetActive(false);
  numbers.four.SetActive(true);
  co_await Wait(kCountdownTick);
  numbers.four.SetActive(false);
  numbers.three.SetActive(true);
  co_await Wait(kCountdownTick);
  numbers.three.SetActive(false);
  numbers.two.SetActive(true);
  co_await Wait(kCountdownTick);
  numbers.two.SetActive(false);
  numbers.one.SetActive(true);
  co_await Wait(kCountdownTick);
  numbers.one.SetActive(false);
  numbers.goText.SetActive(true);
  numbers.warningSign.SetActive(false);
  Play(numbers.go);
}

// Level 3: the speed limit.

void Player::EnterArrowShow(GameObject& /*volume*/) {
  ArrowSign2.SetActive(true);
}

// Announces the limit and brings the car to a halt. The volume is switched off, so the notice is
// not repeated, while the panel stays up until EnterSpeedVoi or EnterLevfail hides it.
void Player::EnterSpeedL(GameObject& volume) {
  Play(SpeedLimit50);
  SpeedLImit50Panel.SetActive(true);
  Brake(kStopDrag);
  volume.SetActive(false);
}

// Arms only the warning in OverspeedWatch. EnterSpeedVoi measures the speed without looking at
// this flag.
void Player::EnterSpeedLA(GameObject& /*volume*/) {
  Overspeed = true;
}

void Player::EnterSpeedVoi(GameObject& volume) {
  // Exactly at the limit passes; the camera stays for a later, faster pass.
  if (speedKmh() <= kSpeedLimit) return;
  // Reached only above the limit: 50 km/h has returned already, 50.1 comes here. Clearing
  // Overspeed below keeps OverspeedWatch from starting its warning while the failure runs.
  delayy(volume.ref());
  volume.SetActive(false);
  SpeedLImit50Panel.SetActive(false);
  Overspeed = false;
}

// Fails on entry at whatever speed; there is no test here as there is in EnterSpeedVoi.
void Player::EnterLevfail(GameObject& volume) {
  delay(volume.ref());
  SpeedLImit50Panel.SetActive(false);
  Overspeed = false;
}

// Follows the speed from call to call. Once armed, reaching 55 km/h warns, dropping to 45 hides
// the panel, and a return to 60 stays silent because speedchecking is already false. Speeding
// before the arming does not use up the warning.
void Player::OverspeedWatch() {
  LeftSign1.SetActive(false);
  if (speedKmh() > kSpeedLimit) {
    // Warned once per level: the first excess after the limit's arming volume.
    if (Overspeed && speedchecking) {
      Play(speedLimitExceededAudio);
      speedchecking = false;
      Vibrate();
      speedLimitExceeded.SetActive(true);
    }
  } else {
    speedLimitExceeded.SetActive(false);
  }
}

}  // namespace tarmac
