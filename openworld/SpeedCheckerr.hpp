#pragma once
// The speed-check mission on each drivable car: above the limit a warning shows and sounds, and
// ten seconds above it fail the mission; at 10 km/h or more within the limit praise comes every
// two seconds or so.
#include <string>

#include "openworld/Gamemanager_Openworld.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/Image.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class SpeedCheckerr : public Component {
 public:
  static void Describe(Schema<SpeedCheckerr>& s);
  void Update() override;
  // A disabled check (the mission won) fails nothing afterwards.
  void OnDisable() override;

  ComponentRef<Gamemanager_Openworld> manager;
  ComponentRef<VehicleController> carController;
  // Shows the praise or the warning picture: enabled to show, disabled to hide.
  ComponentRef<Image> messageImage;
  std::string goodJobSprite;
  std::string warningSprite;
  // km/h.
  double speedLimit = 60;
  // The speed display, made active every frame.
  ObjectRef speed;
  ComponentRef<AudioSource> audioSource;
  std::string goodJobClip;
  std::string warningClip;
  Task goodJobSequence;
  Task warningSequence;

  // Praise from this speed on, km/h; seconds above the limit that fail.
  static constexpr double kPraiseSpeed = 10;
  static constexpr double kFailureDelay = 10;

 private:
  void ShowPicture(const std::string& sprite);
  void HidePicture();
  void PlaySound(const std::string& clip);
  Task GoodJobSequence();
  Task WarningSequence(double delay);
};

}  // namespace tarmac
