#pragma once
// Turns its object about the vertical axis so that it faces the main camera: a sign or a label
// on it reads the right way round from the camera, and it never tilts.
#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class FacePlayer : public Component {
 public:
  static void Describe(Schema<FacePlayer>& s);
  void Start() override;
  void Update() override;

  // The camera object faced: the scene's main camera, taken at start and followed when another
  // camera becomes the main one (an intro shot handing over to the driving camera).
  ObjectRef player;

  // Below this squared horizontal distance the camera stands straight above or below the object
  // and gives no heading: the object keeps its rotation.
  static constexpr double kSameSpotSquared = 1e-10;

 private:
  void FollowMainCamera();
};

}  // namespace tarmac
