/*
 * Hands the registry this folder's four component classes, each paired with a string that has to
 * keep matching the scene files even if the class is renamed.
 */
#include "presentation/PresentationComponents.hpp"

#include "presentation/AutoTypeText.hpp"
#include "presentation/FacePlayer.hpp"
#include "presentation/MobileDragCamera.hpp"
#include "presentation/ScrollUV.hpp"

namespace tarmac {

void RegisterPresentationComponents(ComponentRegistry& registry) {
  registry.Add<MobileDragCamera>("MobileDragCamera");
  registry.Add<ScrollUV>("ScrollUV");
  registry.Add<FacePlayer>("FacePlayer");
  registry.Add<AutoTypeText>("AutoTypeText");
}

}  // namespace tarmac
