#pragma once
// The objects of one loaded scene, in scene order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/GameObject.hpp"

namespace tarmac {

class Engine;
class Game;
class Component;
struct ComponentType;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }
  Game& game() const { return *game_; }

  // Adds an object, as the last child of parent (or as the last root). Used while building.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Adds a component of a registered type to an object. Used while building.
  Component& AddComponent(GameObject& object, const ComponentType& type);
  // Marks the scene as running: from now on activation changes are reported and Starts run.
  void Open();

  // Every object, parents before children, siblings in order.
  const std::vector<GameObject*>& Order() const;
  const std::vector<GameObject*>& Roots() const { return roots_; }
  // The first active object of that name in scene order.
  GameObject* Find(const std::string& name) const;
  // The first active object with that tag in scene order.
  GameObject* FindWithTag(const std::string& tag) const;
  // Every active object with that tag, in scene order.
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  // "A/B/C": root A, its child B, its child C; active or not.
  GameObject* FindByPath(const std::string& path) const;

  // Removes the object (and its children) at the end of this frame, or delaySeconds of scaled
  // time from now.
  void Destroy(GameObject& object, double delaySeconds = 0);
  // Applies the removals that are due; called by the game loop only.
  void FlushRemovals(std::int64_t nowMicros);

  // The object with that id, or nullptr once it is removed; constant time.
  GameObject* ObjectById(std::uint32_t id) const {
    return id < objects_.size() ? objects_[id].get() : nullptr;
  }

  bool open() const { return open_; }

  // Whether bodies fall and stand on roads and ramps, as the scene file says ("gravity"); unset,
  // a scene with a road or ramp has gravity and one without is flat (the scenes written before
  // the setting).
  const std::optional<bool>& gravity() const { return gravity_; }
  void SetGravity(bool on) { gravity_ = on; }

  // The active and enabled components of one kind that list themselves here while they are so
  // (the cameras), so that a question asked every frame ("which camera draws?") costs their
  // number, not the scene's size. In the order they were listed.
  void Enlist(std::type_index kind, Component& component);
  void Delist(std::type_index kind, Component& component);
  const std::vector<Component*>& Enlisted(std::type_index kind) const;

  // The frame's walks (steps 2 and 4 of Game::RunFrame). They visit only the components with
  // work: the ones waiting for their Start and the started ones that update, both kept in scene
  // order as activation and enabling change, so a frame costs what is active, not the scene.
  void RunPendingStarts();
  void RunUpdates();
  std::size_t updateCount() const { return updates_.size(); }

 private:
  friend class Component;
  // Where a component stands in scene order: its object's place, then its own among the object's.
  using OrderKey = std::uint64_t;
  OrderKey KeyOf(const Component& component) const;
  // Called when a component becomes active and enabled or stops being so.
  void Track(Component& component, bool active);
  void InsertSorted(std::vector<Component*>& list, Component& component) const;
  void EraseFrom(std::vector<Component*>& list, Component& component);
  void Remove(GameObject& object);
  void CollectOrder(GameObject* object) const;

  Engine* engine_;
  Game* game_;
  std::string name_;
  int buildIndex_;
  bool open_ = false;
  std::optional<bool> gravity_;
  std::uint32_t nextId_ = 1;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  mutable std::vector<GameObject*> order_;
  mutable bool orderDirty_ = true;
  mutable bool orderHoles_ = false;  // removed objects' places in order_, still null
  struct PendingRemoval {
    std::int64_t dueMicros;
    ObjectRef object;
  };
  std::vector<PendingRemoval> removals_;
  // Working lists of FlushRemovals and Remove, kept so a removal allocates nothing once grown.
  std::vector<ObjectRef> dueRemovals_;
  std::vector<GameObject*> removedSubtree_;
  std::vector<GameObject*> removalStack_;
  // Both sorted by KeyOf.
  std::vector<Component*> startQueue_;
  std::vector<Component*> updates_;
  std::vector<std::pair<std::type_index, std::vector<Component*>>> enlisted_;
  // Counts changes of updates_, so that the update walk knows when to find its place again.
  std::uint64_t updatesVersion_ = 0;
};

}  // namespace tarmac
