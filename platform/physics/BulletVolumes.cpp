// Volumes that scripts move, watched near bodies every step and far ones a share at a time; and
// the trigger overlaps of each body.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/BulletPhysics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac::bullet {

namespace {

// A volume nearer a body than this, metres, or under one, is looked at every step for a move; a
// farther one every kColdSteps steps (in which a body covers at most a few metres).
constexpr double kNearMetres = 60.0;
constexpr std::int64_t kColdSteps = 16;
// Near and far are sorted again every kSortSteps steps (0.64 s, in which even a car at 200 km/h
// covers less than kNearMetres) once a body has moved more than kResortMetres since.
constexpr std::int64_t kSortSteps = 32;
constexpr double kResortMetres = 1.0;

bool Overlap(const Vec3& a, const Vec3& ha, const Vec3& b, const Vec3& hb) {
  return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y &&
         std::abs(a.z - b.z) <= ha.z + hb.z;
}

}  // namespace

void BulletPhysics::TakeChain(VolumeSlot& v) {
  v.depth = 0;
  v.deep = false;
  for (const GameObject* o = v.object; o; o = o->parent()) {
    if (v.depth == VolumeSlot::kMaxDepth) {
      v.deep = true;
      ++deepVolumes_;
      break;
    }
    auto at = std::find_if(nodes_.begin(), nodes_.end(), [&](auto& n) { return n->object == o; });
    if (at == nodes_.end()) {
      nodes_.push_back(std::make_unique<Node>());
      at = nodes_.end() - 1;
      (*at)->object = o;
      (*at)->position = o->position;
      (*at)->rotation = o->rotation;
    }
    ++(*at)->users;
    v.chain[v.depth++] = at->get();
    nodesSorted_ = false;
  }
}

void BulletPhysics::ReleaseChain(VolumeSlot& v) {
  if (v.deep) --deepVolumes_;
  for (int i = 0; i < v.depth; ++i) --v.chain[i]->users;
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [](auto& n) { return n->users == 0; }),
               nodes_.end());
  nodesSorted_ = false;
  v.depth = 0;
}

bool BulletPhysics::Changed(Node& n) {
  if (SameBits(n.object->position, n.position) && SameBits(n.object->rotation, n.rotation))
    return false;
  n.position = n.object->position;
  n.rotation = n.object->rotation;
  n.changed = true;
  return true;
}

void BulletPhysics::SortNodes() {
  // Hot: on the way up from a volume that is under a body (it moves with the body) or near one.
  for (auto& n : nodes_) n->hot = false;
  for (auto& v : volumes_) {
    bool hot = v->deep;
    for (int i = 0; i < v->depth && !hot; ++i)
      for (auto& b : bodies_) hot |= v->chain[i]->object == b->object;
    double reach = kNearMetres + std::max({v->half.x, v->half.y, v->half.z});
    for (auto& b : bodies_) {
      Vec3 d = b->position - v->centre;
      hot |= Dot(d, d) < reach * reach;
    }
    if (hot)
      for (int i = 0; i < v->depth; ++i) v->chain[i]->hot = true;
  }
  hotNodes_.clear();
  coldNodes_.clear();
  for (auto& n : nodes_) (n->hot ? hotNodes_ : coldNodes_).push_back(n.get());
  for (auto& b : bodies_) b->sortedAt = b->position;
  coldCursor_ = 0;
  nodesSorted_ = true;
}

bool BulletPhysics::BodiesMovedSinceSort() const {
  for (auto& b : bodies_) {
    Vec3 d = b->position - b->sortedAt;
    if (Dot(d, d) > kResortMetres * kResortMetres) return true;
  }
  return false;
}

void BulletPhysics::MoveVolumes() {
  // Every step the objects that carry or hold a volume near a body; those of far volumes a share
  // at a time, all of them within kColdSteps steps: a body cannot get near a far volume sooner,
  // so only a script's jump of a far volume onto a body is seen that much later.
  if (!nodesSorted_ || (step_ % kSortSteps == 0 && BodiesMovedSinceSort())) SortNodes();
  bool changed = false;
  if (idle_) {
    idle_ = false;
    for (auto& n : nodes_) changed |= Changed(*n);
  }
  for (Node* n : hotNodes_) changed |= Changed(*n);
  std::size_t share = (coldNodes_.size() + kColdSteps - 1) / kColdSteps;
  for (std::size_t i = 0; i < share && !coldNodes_.empty(); ++i) {
    changed |= Changed(*coldNodes_[coldCursor_]);
    if (++coldCursor_ == coldNodes_.size()) coldCursor_ = 0;
  }
  if (!changed && deepVolumes_ == 0) return;
  for (auto& v : volumes_) {
    bool moved = v->deep;
    for (int i = 0; i < v->depth && !moved; ++i) moved = v->chain[i]->changed;
    if (!moved) continue;
    Vec3 centre = v->volume->worldCenter();
    if (centre == v->centre || !Finite(centre)) continue;
    v->centre = centre;
    volumesChanged_ = true;
    if (v->leaf) {
      btDbvtVolume box = BoxAround(centre, v->half);
      triggers_.update(v->leaf, box);
    } else {
      v->obstacle->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(centre)));
      world_.updateSingleAabb(v->obstacle.get());
      for (auto& b : bodies_) b->bt->activate(true);
    }
  }
  for (auto& n : nodes_) n->changed = false;
}

void BulletPhysics::CollectOverlaps(BodySlot& b) {
  // b.position and b.rotation are where the body stands after this step (a kinematic or sleeping
  // one where PrepareBody found it).
  if (b.overlapsValid && !volumesChanged_ && b.position == b.overlapsAt &&
      b.rotation == b.overlapsTurn)
    return;
  b.overlaps.clear();
  b.overlapsAt = b.position;
  b.overlapsTurn = b.rotation;
  b.overlapsValid = true;
  Vec3 half;
  if (HeadingOnly(b.rotation)) {
    Trig(b, b.rotation.y);
    half = HeadingExtent(b.cosine, b.sine, b.half);
  } else {
    half = b.rb->WorldExtent(b.rotation);
  }
  struct Collect : btDbvt::ICollide {
    BodySlot* body;
    Vec3 centre, half;
    void Process(const btDbvtNode* leaf) override {
      auto* v = static_cast<VolumeSlot*>(leaf->data);
      if (!Overlap(centre, half, v->centre, v->half)) return;
      // A volume on the body's own object or under it (a car's door volume) is part of it.
      for (const GameObject* o = v->object; o; o = o->parent())
        if (o == body->object) return;
      body->overlaps.push_back(MakePair(*body->object, *v->object));
    }
  } collect;
  collect.body = &b;
  collect.centre = b.position;
  collect.half = half;
  if (triggers_.m_root)
    triggers_.collideTVNoStackAlloc(triggers_.m_root, BoxAround(b.position, half), queryStack_,
                                    collect);
  std::sort(b.overlaps.begin(), b.overlaps.end());
}

}  // namespace tarmac::bullet
