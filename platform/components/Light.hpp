#pragma once
// A light (the sun of a scene); switched on and off by enabling the component.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Light : public Component {
 public:
  static void Describe(Schema<Light>& s) { s.Float("intensity", &Light::intensity); }
  double intensity = 1.0;
};

}  // namespace tarmac
