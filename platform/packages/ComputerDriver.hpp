#pragma once
// The vehicle package's computer driver: while enabled, drives its car along a route.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class ComputerDriver : public Component {
 public:
  static void Describe(Schema<ComputerDriver>& s);
  void OnEnable() override;
  void OnDisable() override;
  // Cruise speed, km/h.
  double speed = 60;

 private:
  ObjectRef route_;
  bool loop_ = false;
};

}  // namespace tarmac
