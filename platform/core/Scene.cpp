#include "platform/core/Scene.hpp"

#include <algorithm>

#include "platform/core/Component.hpp"
#include "platform/core/Game.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

Scene::Scene(Game& game, std::string name, int buildIndex)
    : game_(&game), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children first, so no component outlives the object it points at.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->components_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name), nextId_++);
  object->parent_ = parent;
  if (parent)
    parent->children_.push_back(object.get());
  else
    roots_.push_back(object.get());
  objects_.push_back(object);
  orderDirty_ = true;
  return *object;
}

Component& Scene::AddComponent(GameObject& object, const ComponentType& type) {
  std::unique_ptr<Component> component = type.create();
  component->object_ = &object;
  component->type_ = &type;
  if (auto* body = dynamic_cast<Rigidbody*>(component.get())) bodies_.push_back(body);
  if (auto* volume = dynamic_cast<BoxVolume*>(component.get())) volumes_.push_back(volume);
  object.components_.push_back(std::move(component));
  return *object.components_.back();
}

void Scene::Open() {
  for (GameObject* root : roots_) root->RefreshHierarchy(true);
  open_ = true;
  for (GameObject* object : Order())
    for (auto& c : object->components_) c->RefreshEnabledState();
}

void Scene::CollectOrder(GameObject* object) const {
  order_.push_back(object);
  for (GameObject* c : object->children_) CollectOrder(c);
}

const std::vector<GameObject*>& Scene::Order() const {
  if (orderDirty_) {
    order_.clear();
    for (GameObject* root : roots_) CollectOrder(root);
    orderDirty_ = false;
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

void Scene::Destroy(GameObject& object, double delaySeconds) {
  if (object.removed_) return;
  removals_.push_back(
      {AddMicros(game_->clock().gameMicros(), ToMicros(delaySeconds)), object.ref()});
}

void Scene::FlushRemovals(std::int64_t nowMicros) {
  if (removals_.empty()) return;
  // A removal asked for during this frame is due at its end, whatever the clock says.
  std::vector<PendingRemoval> keep;
  std::vector<ObjectRef> due;
  for (auto& r : removals_) {
    if (r.dueMicros <= nowMicros)
      due.push_back(r.object);
    else
      keep.push_back(r);
  }
  removals_ = std::move(keep);
  for (auto& ref : due)
    if (GameObject* o = ref.get(); o && !o->removed_) Remove(*o);
  if (!due.empty()) game_->scheduler().EndInactiveOwners();
}

void Scene::Remove(GameObject& object) {
  // Children go with their parent.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  game_->Emit("remove", object.TraceName());
  for (GameObject* o : subtree) {
    o->removed_ = true;
    for (auto& c : o->components_) {
      c->RefreshEnabledState();
      bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), c.get()), bodies_.end());
      volumes_.erase(std::remove(volumes_.begin(), volumes_.end(), c.get()), volumes_.end());
    }
  }
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  orderDirty_ = true;
  game_->scheduler().EndInactiveOwners();
  for (GameObject* o : subtree) o->components_.clear();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::shared_ptr<GameObject>& p) { return p->removed_; }),
                 objects_.end());
}

}  // namespace tarmac
