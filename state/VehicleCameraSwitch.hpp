#pragma once
// The camera button of the driving screens (career, parking): the registered player camera steps
// to its next mode, and the mirror views follow the vehicle camera's new mode.
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

class Component;

// The vehicle camera cycles third person (0), first person (1) and a free view (2).
inline constexpr int kVehicleCameraModeCount = 3;
inline constexpr int kThirdPersonCamera = 0;
inline constexpr int kFirstPersonCamera = 1;

// Steps the scene's registered player camera to its next mode; then the mirrors are shown in
// first person and hidden in third person, and left as they are in any other mode. vehicleCamera
// (the manager's field "VHXCamera") is the rig whose mode the mirrors follow. A missing camera is
// skipped with a warning naming the manager, a missing mirror with "WHERE is missing" in the name
// of the field its reference fills.
void ChangeVehicleCamera(Component& manager, const ObjectRef& vehicleCamera,
                         const ObjectRef& mirrorLeft, const ObjectRef& mirrorRight);

}  // namespace tarmac
