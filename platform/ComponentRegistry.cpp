/*
 * Looks up component types by name and fills a registry with the engine's own component classes.
 * Registration has to come before a lookup, since a lookup sees only what types_ holds at that
 * moment. The pointers handed out lead into the registry's own entries, so they must not be used
 * after the registry is gone.
 */
#include "platform/ComponentRegistry.hpp"

#include "platform/Animator.hpp"
#include "platform/AudioSource.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/CharacterController.hpp"
#include "platform/ComputerDriver.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/Light.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/MinimapRenderer.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/PathFollower.hpp"
#include "platform/Rigidbody.hpp"
#include "platform/Route.hpp"
#include "platform/Text.hpp"
#include "platform/VehicleCamera.hpp"
#include "platform/VehicleController.hpp"

namespace tarmac {

// An unknown name yields nullptr, so the caller has to test the result before using it.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> all;
  // The binding is a reference so that &type is the address of the stored entry; with a copy, the
  // collected pointers would dangle.
  for (auto& [name, type] : types_) all.push_back(&type);
  return all;
}

// A new engine component class needs its own line here before scenes can name it.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<Animator>("Animator");
  r.Add<AudioSource>("AudioSource");
  r.Add<BoxVolume>("BoxVolume");
  r.Add<Button>("Button");
  r.Add<Camera>("Camera");
  r.Add<CharacterController>("CharacterController");
  r.Add<ComputerDriver>("ComputerDriver");
  r.Add<Image>("Image");
  r.Add<InputField>("InputField");
  r.Add<Light>("Light");
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<MinimapRenderer>("MinimapRenderer");
  r.Add<ParticleEffect>("ParticleEffect");
  r.Add<PathFollower>("PathFollower");
  r.Add<Rigidbody>("Rigidbody");
  r.Add<Route>("Route");
  r.Add<Text>("Text");
  r.Add<VehicleCamera>("VehicleCamera");
  r.Add<VehicleController>("VehicleController");
}

}  // namespace tarmac
