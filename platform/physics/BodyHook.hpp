#pragma once
// A component that drives its object's physics body from within the world's step (the vehicle
// model is one). The hook of a body is the first such component on the body's object; the world
// takes it when the body attaches. A hooked body is the hook's to drive: the world applies no drag
// of its own to it, Bullet gives it no friction, it enters each step without spin about y (the
// heading is the hook's), and in a world with gravity it stays upright and stands on the ground
// by the world's look under it, not by a contact.
#include "platform/core/Component.hpp"

namespace tarmac {

class Rigidbody;

class BodyHook : public Component {
 public:
  // Before each step of dt seconds, unless the body is kinematic, in place of the world's drag:
  // sets the body's velocity and may turn its object. What the last step left (the body's
  // velocity, its object's pose) is there to read. grounded: the body stands on a road or ramp
  // within its wheels' reach (always so in a flat world).
  virtual void BeforeStep(Rigidbody& body, double dt, bool grounded) = 0;
  // Whether the hook would move the body while it stands still: a resting body that nothing
  // drives sleeps.
  virtual bool WantsToMove() const = 0;
};

}  // namespace tarmac
