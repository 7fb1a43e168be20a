#pragma once
// Analytics start-up: checks the service's dependencies and, when they are available, logs the
// game's one analytics event "Game_Started".
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Initialization : public Component {
 public:
  static void Describe(Schema<Initialization>&) {}
  void Start() override;
};

}  // namespace tarmac
