#pragma once
// The Bullet world's own records, shared by the files that make up BulletPhysics: what it keeps
// per body, volume and static collider, the pairs it reports, and the small conversions between
// our types and Bullet's. Nothing outside platform/physics includes this.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/Chain.hpp"

namespace tarmac {

class Rigidbody;
class BoxVolume;
class StaticCollider;
class BodyHook;

namespace bullet {

// Two contacts of one pair this close in time are one touch: a car scraping along a barrier
// parts from it for a step now and then.
constexpr double kSameContactSeconds = 0.1;
constexpr btScalar kGravity = -9.81f;

// Collision groups: kinematic bodies touch other bodies and solid obstacles, not roads; cars touch
// no road or ramp either (they stand on them by a look at the ground).
enum Group : int {
  kDynamicGroup = 1 << 0,
  kKinematicGroup = 1 << 1,
  kSolidGroup = 1 << 2,
  kSurfaceGroup = 1 << 3,
  kCarGroup = 1 << 4,
};
constexpr int kBodyGroups = kDynamicGroup | kKinematicGroup | kCarGroup;
// What a collision object stands for, in its user index.
enum Role : int { kBodyRole = 1, kSolidRole = 2, kSurfaceRole = 3 };

inline btVector3 ToBt(const Vec3& v) {
  return {btScalar(v.x), btScalar(v.y), btScalar(v.z)};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

inline btMatrix3x3 ToBt(const Mat3& r) {
  const auto& m = r.m;
  return btMatrix3x3(btScalar(m[0][0]), btScalar(m[0][1]), btScalar(m[0][2]), btScalar(m[1][0]),
                     btScalar(m[1][1]), btScalar(m[1][2]), btScalar(m[2][0]), btScalar(m[2][1]),
                     btScalar(m[2][2]));
}

inline bool HeadingOnly(const Vec3& euler) {
  return euler.x == 0 && euler.z == 0;
}

// Bit for bit: cheaper than comparing as numbers, and stricter (a -0 for a 0 counts as a move,
// which only costs a recomputation).
inline bool SameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

inline btDbvtVolume BoxAround(const Vec3& centre, const Vec3& half) {
  // A little larger than the box, so that rounding to single precision never loses a touch; the
  // exact test follows in double precision.
  Vec3 pad = half + Vec3{0.01, 0.01, 0.01};
  return btDbvtVolume::FromCE(ToBt(centre), ToBt(pad));
}

struct Pair {
  std::uint32_t body;
  std::uint32_t other;
  GameObject* bodyObject;
  GameObject* otherObject;
  friend bool operator==(const Pair& a, const Pair& b) {
    return a.body == b.body && a.other == b.other;
  }
  friend bool operator<(const Pair& a, const Pair& b) {
    return a.body != b.body ? a.body < b.body : a.other < b.other;
  }
};

inline Pair MakePair(GameObject& body, GameObject& other) {
  return {body.id(), other.id(), &body, &other};
}

struct BodySlot;

// A Bullet body that knows its slot, so that a contact finds the body it involves at once.
struct SlotBody : btRigidBody {
  SlotBody(const btRigidBodyConstructionInfo& info, BodySlot* owner)
      : btRigidBody(info), slot(owner) {}
  BodySlot* slot;
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  BodyHook* hook = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<SlotBody> bt;
  btMatrix3x3 basis;
  bool kinematic = false;
  bool awake = true;
  bool grounded = false;
  // A car's stand on the ground: whether it was taken where the car now is, and how fast the
  // ground rose under it in the last step (it leaves a ramp's top at that speed).
  double groundHeight = 0;  // the ground's top under it when it last stood
  bool settled = false;
  double climbRate = 0;
  Vec3 half;  // of the box around its shape, its own frame
  // The turn Bullet's basis was last built for (an unturned body keeps it), and the cosine and
  // sine of a heading, kept for the ground look and the trigger box of the same heading.
  Vec3 basisFor;
  bool basisValid = false;
  double trigFor = 0, cosine = 1, sine = 0;
  // What the world last saw or set, to tell a script's move from the world's own; the chain
  // tells it without computing the world transform.
  Vec3 position, rotation, velocity;
  Chain chain;
  Vec3 sortedAt;  // where it stood when near and far volumes were last sorted
  btVector3 setVelocity{0, 0, 0}, setSpin{0, 0, 0};
  bool stepped = false;
  // A contact moved or turned it in the last step: it may still overlap what it met, so it stays
  // awake until the world has pushed them apart.
  bool pushed = false;
  // This body's trigger overlaps, sorted; kept while neither it nor any volume moves.
  std::vector<Pair> overlaps;
  Vec3 overlapsAt, overlapsTurn;
  bool overlapsValid = false;
};

// An object on the way from an attached volume up to the root, shared by every volume under it,
// so that a step looks at each such object once to tell that no volume has moved.
struct Node {
  const GameObject* object = nullptr;
  Vec3 position, rotation;
  int users = 0;
  bool changed = false;
  bool hot = true;
};

struct VolumeSlot {
  BoxVolume* volume = nullptr;
  GameObject* object = nullptr;
  static constexpr int kMaxDepth = 8;
  std::array<Node*, kMaxDepth> chain{};
  int depth = 0;
  bool deep = false;  // deeper than kMaxDepth: looked at every step
  Vec3 centre, half;
  btDbvtNode* leaf = nullptr;               // a trigger, in the trigger tree
  std::unique_ptr<btCollisionShape> shape;  // a solid obstacle, in the world
  std::unique_ptr<btCollisionObject> obstacle;
};

struct StaticSlot {
  StaticCollider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  // A road or ramp, in the tree of ground the cars stand on: its box's centre, turn and half
  // extents.
  btDbvtNode* leaf = nullptr;
  Vec3 centre, half;
  Mat3 turn;
  bool inWorld = false;  // in Bullet's world (a road or ramp only while a body other than a car is)
};

struct Contact {
  Pair pair;
  std::int64_t lastStep;
};

}  // namespace bullet

}  // namespace tarmac
