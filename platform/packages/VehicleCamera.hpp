#pragma once
// The vehicle package's chase camera on its rig object: every frame it puts the rig (and so the
// rendering camera under it) where its mode says, around its target, else the player vehicle.
// Mode 0, third person: `distance` metres behind the car and 0.45 of that above it, looking at
// the car; `rotationDamping` eases how it swings round when the car turns. Mode 1, first person:
// at the driver's eye, looking ahead (the rig's mirror cameras look back from there). Mode 2: a
// view from further back and higher up. With no car to follow the rig stays where it stands.
#include "platform/core/Component.hpp"
#include "platform/packages/FollowCamera.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class VehicleCamera : public Component {
 public:
  static void Describe(Schema<VehicleCamera>& s) {
    s.Int("mode", &VehicleCamera::mode_);
    s.Float("distance", &VehicleCamera::distance_);
    s.Float("rotationDamping", &VehicleCamera::damping_);
    s.Object("target", &VehicleCamera::target, Need::Optional);
  }
  // 0 third person, 1 first person, further modes as the package cycles them.
  int mode() const { return mode_; }
  void SetMode(int mode);
  // Metres behind the car in third person.
  double distance() const { return distance_; }
  void SetDistance(double metres) { distance_ = metres; }
  double rotationDamping() const { return damping_; }
  void SetRotationDamping(double damping) { damping_ = damping; }
  ObjectRef target;

  void Update() override;

 private:
  int mode_ = 0;
  double distance_ = 6;
  double damping_ = 3;
  FollowSwing swing_;
};

}  // namespace tarmac
