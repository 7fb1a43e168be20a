#include "platform/physics/Physics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

namespace {

bool Overlap(const Vec3& a, const Vec3& ha, const Vec3& b, const Vec3& hb) {
  return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y &&
         std::abs(a.z - b.z) <= ha.z + hb.z;
}

bool Participates(const Component& c) {
  return c.isActiveAndEnabled();
}

// A volume on the body's own object or under it (a car's door volume) is part of the body.
bool PartOf(const GameObject& volume, const GameObject& body) {
  for (const GameObject* o = &volume; o; o = o->parent())
    if (o == &body) return true;
  return false;
}

}  // namespace

void SimplePhysics::Reset() {
  overlaps_.clear();
  contacts_.clear();
}

void SimplePhysics::Forget(const PhysicsReport& report) {
  if (!report.body || !report.other) return;
  std::vector<Pair>& pairs = report.kind == PhysicsReport::Kind::Collision ? contacts_ : overlaps_;
  Pair pair{report.body->id(), report.other->id()};
  auto at = std::lower_bound(pairs.begin(), pairs.end(), pair);
  if (at != pairs.end() && *at == pair) pairs.erase(at);
}

void SimplePhysics::Step(Scene& scene, double dt, std::vector<PhysicsReport>& reports) {
  // Only what is enabled on active objects takes part; hidden level content costs nothing.
  const auto& bodies = scene.bodies();
  const auto& volumes = scene.volumes();

  for (Rigidbody* body : bodies) {
    if (!Participates(*body) || body->isKinematic()) continue;
    if (auto* controller = body->gameObject().GetComponent<VehicleController>())
      controller->PhysicsStep(*body, dt);
    else
      body->velocity = body->velocity * std::clamp(1.0 - body->drag() * dt, 0.0, 1.0);
    GameObject& moved = body->gameObject();
    moved.SetWorldPosition(moved.WorldPosition() + body->velocity * dt);
  }

  // Overlaps and contacts as the bodies now stand; a teleported body is simply where it is. World
  // transforms are computed from the parents, so a body's children (a door volume, a camera)
  // have followed it by now.
  nextOverlaps_.clear();
  nextContacts_.clear();
  centres_.clear();
  for (BoxVolume* volume : volumes) centres_.push_back(volume->worldCenter());
  for (Rigidbody* body : bodies) {
    if (!Participates(*body)) continue;
    GameObject& b = body->gameObject();
    Vec3 at = b.WorldPosition();
    for (std::size_t i = 0; i < volumes.size(); ++i) {
      BoxVolume* volume = volumes[i];
      GameObject& v = volume->gameObject();
      if (!Participates(*volume)) continue;
      if (!Overlap(at, body->halfSize(), centres_[i], volume->halfSize())) continue;
      if (PartOf(v, b)) continue;
      (volume->isTrigger() ? nextOverlaps_ : nextContacts_).push_back({b.id(), v.id()});
    }
    for (Rigidbody* other : bodies) {
      if (other == body || !Participates(*other)) continue;
      GameObject& o = other->gameObject();
      // Each touching pair once, from the body earlier in scene order.
      if (o.id() < b.id()) continue;
      if (Overlap(at, body->halfSize(), o.WorldPosition(), other->halfSize()))
        nextContacts_.push_back({b.id(), o.id()});
    }
  }
  std::sort(nextOverlaps_.begin(), nextOverlaps_.end());
  std::sort(nextContacts_.begin(), nextContacts_.end());

  auto objectById = [&scene](std::uint32_t id) { return scene.ObjectById(id); };
  auto live = [&](std::uint32_t id) {
    GameObject* o = objectById(id);
    return o && o->activeInHierarchy() ? o : nullptr;
  };
  auto has = [](const std::vector<Pair>& list, const Pair& p) {
    return std::binary_search(list.begin(), list.end(), p);
  };

  // Leaves: only for pairs whose volume and body still take part (a volume hidden or removed
  // while overlapped reports nothing).
  for (const Pair& p : overlaps_) {
    if (has(nextOverlaps_, p)) continue;
    GameObject* body = live(p.body);
    GameObject* volume = live(p.other);
    auto* box = volume ? volume->GetComponent<BoxVolume>() : nullptr;
    if (body && box && Participates(*box))
      reports.push_back({PhysicsReport::Kind::Exit, body, volume});
  }
  for (const Pair& p : nextOverlaps_)
    if (!has(overlaps_, p))
      reports.push_back({PhysicsReport::Kind::Enter, objectById(p.body), objectById(p.other)});
  for (const Pair& p : nextOverlaps_)
    if (has(overlaps_, p))
      reports.push_back({PhysicsReport::Kind::Stay, objectById(p.body), objectById(p.other)});
  for (const Pair& p : nextContacts_)
    if (!has(contacts_, p))
      reports.push_back({PhysicsReport::Kind::Collision, objectById(p.body), objectById(p.other)});

  std::swap(overlaps_, nextOverlaps_);
  std::swap(contacts_, nextContacts_);
}

}  // namespace tarmac
