/*
 * Keeps the component classes a scene may name, looked up by name or by C++ type, and the list of
 * process-wide values. RegisterEngineComponents fills in the engine's own classes through Add,
 * which records how to create each one and what it declares. Game takes the finished registry and
 * reads its values when it is constructed.
 */
#include "platform/core/ComponentRegistry.hpp"

#include <algorithm>

#include "platform/components/Animator.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/Button.hpp"
#include "platform/components/Camera.hpp"
#include "platform/components/DisplayModel.hpp"
#include "platform/packages/FollowCamera.hpp"
#include "platform/components/Image.hpp"
#include "platform/components/InputField.hpp"
#include "platform/components/Layout.hpp"
#include "platform/components/Light.hpp"
#include "platform/components/MeshRenderer.hpp"
#include "platform/components/ParticleEffect.hpp"
#include "platform/components/Text.hpp"
#include "platform/packages/CharacterController.hpp"
#include "platform/packages/ComputerDriver.hpp"
#include "platform/packages/MinimapRenderer.hpp"
#include "platform/packages/PathFollower.hpp"
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleCamera.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/StaticCollider.hpp"

namespace tarmac {

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  // The pointer leads into the map and stays good while more classes are added, since std::map
  // does not move its entries.
  return it == types_.end() ? nullptr : &it->second;
}

const std::string& ComponentRegistry::NameOf(std::type_index type) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string unregistered = "?";
  auto it = names_.find(type);
  return it == names_.end() ? unregistered : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> all;
  // Comes out sorted by name, the order of the map, not in order of registration.
  for (auto& [name, type] : types_) all.push_back(&type);
  return all;
}

void ComponentRegistry::AddValue(std::string qualifiedName) {
  // The linear search keeps values in the order they were first declared and drops repeats.
  if (std::find(values_.begin(), values_.end(), qualifiedName) == values_.end())
    values_.push_back(std::move(qualifiedName));
}

// The strings are the lookup keys for Find, so they must match what callers ask for. Adding a
// second class under a name already used replaces the first one's entry.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<Animator>("Animator");
  r.Add<AudioSource>("AudioSource");
  r.Add<BoxVolume>("BoxVolume");
  r.Add<Button>("Button");
  r.Add<Camera>("Camera");
  r.Add<CharacterController>("CharacterController");
  r.Add<ComputerDriver>("ComputerDriver");
  r.Add<DisplayModel>("DisplayModel");
  r.Add<FollowCamera>("FollowCamera");
  r.Add<Image>("Image");
  r.Add<InputField>("InputField");
  r.Add<Layout>("Layout");
  r.Add<Light>("Light");
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<MinimapRenderer>("MinimapRenderer");
  r.Add<ParticleEffect>("ParticleEffect");
  r.Add<PathFollower>("PathFollower");
  r.Add<Rigidbody>("Rigidbody");
  r.Add<Route>("Route");
  r.Add<StaticCollider>("StaticCollider");
  r.Add<Text>("Text");
  r.Add<VehicleCamera>("VehicleCamera");
  r.Add<VehicleController>("VehicleController");
}

}  // namespace tarmac
