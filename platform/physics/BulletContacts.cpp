// Touches between bodies and solids, what a hard one does to a car, and the lists a step reports.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BulletPhysics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac::bullet {

namespace {

// A contact point counts as a touch up to this gap, metres.
constexpr btScalar kTouchGap = 0.01f;
// A car that a contact slows by more than this, m/s, has crashed: it bounces back by this share of
// what it lost, and turns this share of the way toward where it then goes.
constexpr double kCrashSpeed = 12.0;
constexpr double kBounce = 0.2;
constexpr double kCrashTurnShare = 0.3;

}  // namespace

void BulletPhysics::Forget(const PhysicsReport& report) {
  if (!report.body || !report.other) return;
  Pair pair = MakePair(*report.body, *report.other);
  if (report.kind == PhysicsReport::Kind::Collision) {
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& c) { return c.pair == pair; }),
                    contacts_.end());
    return;
  }
  auto at = std::lower_bound(overlaps_.begin(), overlaps_.end(), pair);
  if (at != overlaps_.end() && *at == pair) overlaps_.erase(at);
}

void BulletPhysics::HoldContactsOfHiddenBodies() {
  for (std::uint32_t id : hiddenBodies_) {
    // Shown again before this step: it never left its touches.
    if (std::find(detached_.begin(), detached_.end(), id) == detached_.end()) continue;
    for (const Contact& c : contacts_)
      if (c.pair.body == id || c.pair.other == id) heldContacts_.push_back(c);
  }
  hiddenBodies_.clear();
}

void BulletPhysics::RestoreHeldContacts(std::uint32_t id) {
  // Counted from now: still touching at the first step after it is shown, the touch goes on;
  // apart by then, it ends as any touch does.
  for (auto at = heldContacts_.begin(); at != heldContacts_.end();) {
    if (at->pair.body != id && at->pair.other != id) {
      ++at;
      continue;
    }
    Contact held = *at;
    held.lastStep = step_;
    at = heldContacts_.erase(at);
    auto same = std::find_if(contacts_.begin(), contacts_.end(),
                             [&](const Contact& c) { return c.pair == held.pair; });
    if (same == contacts_.end()) contacts_.push_back(held);
  }
}

void BulletPhysics::DropPairsOf(std::uint32_t id) {
  auto involves = [id](const Pair& p) { return p.body == id || p.other == id; };
  overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(), involves), overlaps_.end());
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [&](const Contact& c) { return involves(c.pair); }),
                  contacts_.end());
  for (auto& b : bodies_)
    b->overlaps.erase(std::remove_if(b->overlaps.begin(), b->overlaps.end(), involves),
                      b->overlaps.end());
}

void BulletPhysics::CollectContacts() {
  touching_.clear();
  // A car's ground is the world's look under it (FollowGround), never a contact.
  for (auto& b : bodies_)
    if (!b->hook) b->grounded = false;
  for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    bool touches = false;
    for (int p = 0; p < m->getNumContacts() && !touches; ++p)
      touches = m->getContactPoint(p).getDistance() <= kTouchGap;
    if (!touches) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* c = m->getBody1();
    if (a->getUserIndex() != kBodyRole) std::swap(a, c);
    if (a->getUserIndex() != kBodyRole) continue;
    auto* first = static_cast<GameObject*>(a->getUserPointer());
    auto* second = static_cast<GameObject*>(c->getUserPointer());
    if (c->getUserIndex() == kSurfaceRole) {
      static_cast<const SlotBody*>(a)->slot->grounded = true;
      continue;
    }
    // Each touching pair of bodies once, from the body earlier in scene order.
    if (c->getUserIndex() == kBodyRole && second->id() < first->id()) std::swap(first, second);
    touching_.push_back(MakePair(*first, *second));
  }
  std::sort(touching_.begin(), touching_.end());
  touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

void BulletPhysics::Crash(BodySlot& b, Vec3& turn) {
  // Bullet stops a car along the contact's normal (no friction against a car: its tyres grip for
  // it); a hard hit also throws it back a little, and turns it a share of the way toward where it
  // now goes (along a wall it met at an angle).
  Rigidbody& rb = *b.rb;
  Vec3 lost = rb.velocity - FromBt(b.setVelocity);
  lost.y = 0;
  if (lost.Length() <= kCrashSpeed) return;
  rb.velocity = rb.velocity + lost * kBounce;
  Vec3 going{rb.velocity.x, 0, rb.velocity.z};
  Vec3 ahead = ForwardOf(turn);
  if (going.Length() < kCrashSpeed * kBounce || Dot(going, ahead) <= 0) return;
  double off = std::atan2(going.x, going.z) * 180 / 3.14159265358979323846 - turn.y;
  off = std::remainder(off, 360.0);
  turn.y += kCrashTurnShare * off;
}

void BulletPhysics::Report(std::vector<PhysicsReport>& reports) {
  auto has = [](const std::vector<Pair>& list, const Pair& p) {
    return std::binary_search(list.begin(), list.end(), p);
  };
  // Every pair here is between attached objects: a detached one took its pairs with it, so a
  // volume hidden or removed while overlapped reports no leave.
  for (const Pair& p : overlaps_)
    if (!has(nextOverlaps_, p))
      reports.push_back({PhysicsReport::Kind::Exit, p.bodyObject, p.otherObject});
  for (const Pair& p : nextOverlaps_)
    if (!has(overlaps_, p))
      reports.push_back({PhysicsReport::Kind::Enter, p.bodyObject, p.otherObject});
  for (const Pair& p : nextOverlaps_)
    if (has(overlaps_, p))
      reports.push_back({PhysicsReport::Kind::Stay, p.bodyObject, p.otherObject});

  // A touch is one contact from its first step until the pair has been apart for longer than
  // kSameContactSeconds.
  const std::int64_t sameContactSteps = sameContactSteps_;
  for (const Pair& p : touching_) {
    auto at = std::find_if(contacts_.begin(), contacts_.end(),
                           [&](const Contact& c) { return c.pair == p; });
    if (at != contacts_.end() && step_ - at->lastStep <= sameContactSteps) {
      at->lastStep = step_;
      continue;
    }
    if (at != contacts_.end())
      at->lastStep = step_;
    else
      contacts_.push_back({p, step_});
    reports.push_back({PhysicsReport::Kind::Collision, p.bodyObject, p.otherObject});
  }
  contacts_.erase(
      std::remove_if(contacts_.begin(), contacts_.end(),
                     [&](const Contact& c) { return step_ - c.lastStep > sameContactSteps; }),
      contacts_.end());
}

}  // namespace tarmac::bullet
