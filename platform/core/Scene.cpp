#include "platform/core/Scene.hpp"

#include <algorithm>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scheduler.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), game_(&engine.game()), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children first, so no component outlives the object it points at.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if (*it) (*it)->components_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name), nextId_++);
  object->parent_ = parent;
  if (parent)
    parent->children_.push_back(object.get());
  else
    roots_.push_back(object.get());
  // Indexed by id (ids count up from 1), so an object is found by id in constant time.
  if (objects_.size() <= object->id()) objects_.resize(object->id() + 1);
  objects_[object->id()] = object;
  orderDirty_ = true;
  return *object;
}

Component& Scene::AddComponent(GameObject& object, const ComponentType& type) {
  std::unique_ptr<Component> component = type.create();
  component->object_ = &object;
  component->type_ = &type;
  component->index_ = static_cast<std::uint32_t>(object.components_.size());
  object.components_.push_back(std::move(component));
  Component& added = *object.components_.back();
  // Each declared reference learns the field it fills before anything can read it.
  for (const FieldDesc& field : type.fields)
    if (field.bind) field.bind(added, FieldBinding{engine_, &type.name, field.name.c_str()});
  if (open_) added.RefreshEnabledState();
  return added;
}

void Scene::Open() {
  for (GameObject* root : roots_) root->RefreshHierarchy(true);
  open_ = true;
  for (GameObject* object : Order())
    for (auto& c : object->components_) c->RefreshEnabledState();
}

void Scene::CollectOrder(GameObject* object) const {
  object->orderIndex_ = static_cast<std::uint32_t>(order_.size());
  order_.push_back(object);
  for (GameObject* c : object->children_) CollectOrder(c);
}

const std::vector<GameObject*>& Scene::Order() const {
  if (orderDirty_) {
    order_.clear();
    for (GameObject* root : roots_) CollectOrder(root);
    orderDirty_ = false;
    orderHoles_ = false;
  } else if (orderHoles_) {
    std::erase(order_, nullptr);
    for (std::size_t i = 0; i < order_.size(); ++i)
      order_[i]->orderIndex_ = static_cast<std::uint32_t>(i);
    orderHoles_ = false;
  }
  return order_;
}

GameObject* Scene::Find(const std::string& name) const {
  for (GameObject* o : Order())
    if (o->activeInHierarchy() && o->name() == name) return o;
  return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (GameObject* o : Order())
    if (o->activeInHierarchy() && o->tag() == tag) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  for (GameObject* o : Order())
    if (o->activeInHierarchy() && o->tag() == tag) found.push_back(o);
  return found;
}

GameObject* Scene::FindByPath(const std::string& path) const {
  GameObject* current = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const std::vector<GameObject*>& candidates = current ? current->children_ : roots_;
    GameObject* next = nullptr;
    for (GameObject* c : candidates)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current;
}

Scene::OrderKey Scene::KeyOf(const Component& component) const {
  if (orderDirty_) Order();
  return static_cast<OrderKey>(component.object_->orderIndex_) << 32 | component.index_;
}

void Scene::InsertSorted(std::vector<Component*>& list, Component& component) const {
  OrderKey key = KeyOf(component);
  auto at = std::lower_bound(list.begin(), list.end(), key,
                             [this](Component* c, OrderKey k) { return KeyOf(*c) < k; });
  list.insert(at, &component);
}

void Scene::EraseFrom(std::vector<Component*>& list, Component& component) {
  list.erase(std::find(list.begin(), list.end(), &component));
}

void Scene::Track(Component& c, bool active) {
  if (active) {
    if (!c.started_ && !c.queuedForStart_) {
      InsertSorted(startQueue_, c);
      c.queuedForStart_ = true;
    } else if (c.started_ && c.type_->updates && !c.inUpdates_) {
      InsertSorted(updates_, c);
      c.inUpdates_ = true;
      ++updatesVersion_;
    }
    return;
  }
  if (c.queuedForStart_) {
    EraseFrom(startQueue_, c);
    c.queuedForStart_ = false;
  }
  if (c.inUpdates_) {
    EraseFrom(updates_, c);
    c.inUpdates_ = false;
    ++updatesVersion_;
  }
}

void Scene::RunPendingStarts() {
  // Passes in scene order until no component waits, as walks of the whole scene would go: a
  // Start that enables a component later in scene order starts it in the same pass, one earlier
  // in the next pass. A component enabled after this step waits for the next frame.
  auto after = [this](OrderKey k, Component* c) { return k < KeyOf(*c); };
  while (!startQueue_.empty()) {
    auto next = startQueue_.begin();
    while (next != startQueue_.end()) {
      Component& c = **next;
      OrderKey done = KeyOf(c);
      startQueue_.erase(next);
      c.queuedForStart_ = false;
      if (!c.started_ && c.isActiveAndEnabled()) {
        c.started_ = true;
        if (c.type_->updates) {
          InsertSorted(updates_, c);
          c.inUpdates_ = true;
          ++updatesVersion_;
        }
        c.Start();
      }
      next = std::upper_bound(startQueue_.begin(), startQueue_.end(), done, after);
    }
  }
}

void Scene::RunUpdates() {
  // Each component that is in the list when its turn comes, in scene order: one enabled (or
  // shown) by an earlier Update updates in this frame when it stands later in scene order, one
  // disabled before its turn does not. Removals wait for the end of the frame, so every
  // component visited here stays alive through the walk.
  auto after = [this](OrderKey k, Component* c) { return k < KeyOf(*c); };
  for (std::size_t i = 0; i < updates_.size();) {
    Component& c = *updates_[i];
    std::uint64_t version = updatesVersion_;
    c.Update();
    if (version == updatesVersion_) {
      ++i;
      continue;
    }
    i = static_cast<std::size_t>(
        std::upper_bound(updates_.begin(), updates_.end(), KeyOf(c), after) - updates_.begin());
  }
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
  if (object.removed_) return;
  removals_.push_back(
      {AddMicros(engine_->clock().gameMicros(), ToMicros(delaySeconds)), object.ref()});
}

void Scene::FlushRemovals(std::int64_t nowMicros) {
  if (removals_.empty()) return;
  // A removal asked for during this frame is due at its end, whatever the clock says. The lists
  // are members, so that once grown a frame that removes allocates nothing; a removal asked for
  // by a callback below joins removals_ for a later frame.
  dueRemovals_.clear();
  std::size_t kept = 0;
  for (const PendingRemoval& r : removals_) {
    if (r.dueMicros <= nowMicros)
      dueRemovals_.push_back(r.object);
    else
      removals_[kept++] = r;
  }
  removals_.resize(kept);
  for (const ObjectRef& ref : dueRemovals_)
    if (GameObject* o = ref.get(); o && !o->removed_) Remove(*o);
  if (!dueRemovals_.empty()) engine_->scheduler().EndInactiveOwners();
}

void Scene::Remove(GameObject& object) {
  // Children go with their parent.
  std::vector<GameObject*>& subtree = removedSubtree_;
  std::vector<GameObject*>& stack = removalStack_;
  subtree.clear();
  stack.assign(1, &object);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  engine_->Emit("remove", object.TraceName());
  for (GameObject* o : subtree) {
    o->removed_ = true;
    // Leaves the frame's lists (and physics) as well: a removed object is inactive.
    for (auto& c : o->components_) c->RefreshEnabledState();
  }
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  // A subtree is one run of the scene order: it leaves holes there, closed when the order is next
  // asked for, so a removal costs the size of what goes, not of the scene.
  if (!orderDirty_ && object.orderIndex_ + subtree.size() <= order_.size() &&
      order_[object.orderIndex_] == &object) {
    std::fill_n(order_.begin() + object.orderIndex_, subtree.size(), nullptr);
    orderHoles_ = true;
  } else {
    orderDirty_ = true;
  }
  engine_->scheduler().EndInactiveOwners();
  for (GameObject* o : subtree) o->components_.clear();
  for (GameObject* o : subtree) objects_[o->id()].reset();
}

void Scene::Enlist(std::type_index kind, Component& component) {
  for (auto& [listed, list] : enlisted_)
    if (listed == kind) {
      if (std::find(list.begin(), list.end(), &component) == list.end()) list.push_back(&component);
      return;
    }
  enlisted_.emplace_back(kind, std::vector<Component*>{&component});
}

void Scene::Delist(std::type_index kind, Component& component) {
  for (auto& [listed, list] : enlisted_)
    if (listed == kind) list.erase(std::remove(list.begin(), list.end(), &component), list.end());
}

const std::vector<Component*>& Scene::Enlisted(std::type_index kind) const {
  static const std::vector<Component*> kNone;
  for (const auto& [listed, list] : enlisted_)
    if (listed == kind) return list;
  return kNone;
}

}  // namespace tarmac
