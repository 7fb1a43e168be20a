#pragma once
// The vehicle package's chase camera: a mode, a following distance and a rotation damping.
#include "platform/core/Component.hpp"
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

 private:
  int mode_ = 0;
  double distance_ = 6;
  double damping_ = 3;
};

}  // namespace tarmac
