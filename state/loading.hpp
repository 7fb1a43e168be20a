#pragma once
// The career entry: goes straight on to the career scene as soon as its scene starts.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class loading : public Component {
 public:
  static void Describe(Schema<loading>&) {}
  void Start() override;
};

}  // namespace tarmac
