#include "platform/core/Scheduler.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace tarmac {

Scheduler::~Scheduler() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    std::coroutine_handle<Task::promise_type> handle = slots_[i].handle;
    if (slots_[i].state == State::Free || !handle) continue;
    slots_[i].handle = nullptr;
    handle.destroy();
  }
}

std::uint32_t Scheduler::Register(std::coroutine_handle<Task::promise_type> handle,
                                  Component* owner) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    // Every slot may be pending, reaped or free at once: these lists grow with the slots, in the
    // frame that makes one, so that a later frame ending or freeing sequences allocates nothing.
    pendingFree_.reserve(slots_.capacity());
    reapScratch_.reserve(slots_.capacity());
    freeSlots_.reserve(slots_.capacity());
    live_.reserve(slots_.capacity());
    endScratch_.reserve(slots_.capacity());
  }
  Slot& slot = slots_[index];
  slot.handle = handle;
  slot.owner = &owner->gameObject();
  ++slot.owner->liveSequences_;
  slot.state = State::Live;
  slot.livePosition = static_cast<std::uint32_t>(live_.size());
  live_.push_back(index);
  slot.executing = true;  // the body runs at once, up to its first wait
  slot.ranToEnd = false;
  slot.awaiter = {};
  slot.awaited = {};
  return index;
}

void Scheduler::WaitMicros(std::uint32_t index, std::int64_t micros) {
  Slot& slot = slots_[index];
  slot.executing = false;
  if (slot.state != State::Live) return;  // ended during this step: no further step
  ++slot.waitToken;
  due_.push_back({AddMicros(clock_.gameMicros(), std::max<std::int64_t>(micros, 0)), nextOrder_++,
                  clock_.frame(), index, slot.generation, slot.waitToken});
  std::push_heap(due_.begin(), due_.end(), Later{});
}

void Scheduler::Finished(std::uint32_t index, bool ranToEnd) {
  Slot& slot = slots_[index];
  slot.executing = false;
  slot.ranToEnd = ranToEnd;
  if (slot.state == State::Live) LeaveLive(index, State::Ended);
  pendingFree_.push_back(index);
  WakeAwaiter(index, ranToEnd);
}

Scheduler::Slot* Scheduler::Linked(const Link& link) {
  if (link.slot == kNoSlot) return nullptr;
  Slot& slot = slots_[link.slot];
  return slot.generation == link.generation && slot.state == State::Live ? &slot : nullptr;
}

bool Scheduler::AwaitChild(std::uint32_t parentIndex, std::uint32_t childIndex,
                           std::uint32_t childGeneration) {
  Slot& parent = slots_[parentIndex];
  if (parent.state != State::Live) {
    // Ended during this step (its owner was hidden): it suspends and never resumes.
    parent.executing = false;
    return true;
  }
  if (childIndex == parentIndex || !Running(childIndex, childGeneration)) return false;
  Slot& child = slots_[childIndex];
  if (Linked(child.awaiter))
    throw std::logic_error("a sequence awaited by two others: " + parent.owner->TraceName());
  child.awaiter = {parentIndex, parent.generation};
  parent.awaited = {childIndex, childGeneration};
  parent.executing = false;
  ++parent.waitToken;
  return true;
}

bool Scheduler::RanToEnd(std::uint32_t index, std::uint32_t generation) const {
  return index < slots_.size() && slots_[index].generation == generation && slots_[index].ranToEnd;
}

bool Scheduler::PassErrorToAwaiter(std::uint32_t index, std::exception_ptr error) {
  Slot* parent = Linked(slots_[index].awaiter);
  if (!parent) return false;
  parent->handle.promise().childError = std::move(error);
  return true;
}

void Scheduler::WakeAwaiter(std::uint32_t index, bool ranToEnd) {
  Link link = std::exchange(slots_[index].awaiter, Link{});
  Slot* parent = Linked(link);
  if (!parent) return;
  parent->awaited = {};
  parent->handle.promise().childRanToEnd = ranToEnd;
  wakeups_.push_back({link.slot, link.generation, ++parent->waitToken});
}

void Scheduler::LeaveLive(std::uint32_t index, State next) {
  Slot& slot = slots_[index];
  std::uint32_t last = live_.back();
  live_[slot.livePosition] = last;
  slots_[last].livePosition = slot.livePosition;
  live_.pop_back();
  if (slot.owner) --slot.owner->liveSequences_;
  slot.state = next;
}

void Scheduler::Forget(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.state == State::Live) LeaveLive(index, State::Free);
  slot.handle = nullptr;
  slot.owner = nullptr;
  slot.state = State::Free;
  slot.executing = false;
  ++slot.generation;
  freeSlots_.push_back(index);
}

void Scheduler::End(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.state != State::Live) return;
  LeaveLive(index, State::Ended);
  pendingFree_.push_back(index);
  // A child of the same owner is part of its parent's flow and ends with it; a child of another
  // owner lives by its own owner's rule and only loses its listener.
  Link awaited = std::exchange(slot.awaited, Link{});
  GameObject* owner = slot.owner;
  if (Slot* child = Linked(awaited)) {
    child->awaiter = {};
    if (child->owner == owner) End(awaited.slot);
  }
  WakeAwaiter(index, false);
}

void Scheduler::FreeIfDone(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.state != State::Ended || slot.executing) return;
  std::coroutine_handle<Task::promise_type> handle = slot.handle;
  slot.handle = nullptr;
  slot.owner = nullptr;
  slot.state = State::Free;
  ++slot.generation;
  freeSlots_.push_back(index);
  // Last: the frame's locals die here, and a destructor may start another sequence, which can
  // move slots_ (so no reference into it is held across this call).
  handle.destroy();
}

void Scheduler::Reap() {
  reapScratch_.swap(pendingFree_);
  pendingFree_.clear();
  for (std::uint32_t index : reapScratch_) {
    FreeIfDone(index);
    // Still on the call stack: try again at the next reap.
    if (slots_[index].state == State::Ended) pendingFree_.push_back(index);
  }
  reapScratch_.clear();
}

void Scheduler::Abandon(std::uint32_t index) {
  slots_[index].executing = false;
  End(index);
}

void Scheduler::Resume(std::uint32_t index, std::uint32_t generation, std::uint32_t waitToken) {
  Slot& slot = slots_[index];
  if (slot.generation != generation || slot.waitToken != waitToken || slot.state != State::Live)
    return;
  slot.executing = true;
  slot.handle.resume();
  // slots_ may have grown while it ran; look the slot up again.
  if (slots_[index].state == State::Ended) FreeIfDone(index);
}

void Scheduler::RunDue() {
  const std::int64_t now = clock_.gameMicros();
  const std::int64_t frame = clock_.frame();
  for (;;) {
    // A parent resumes before the next due wait, so the step after its co_await follows the
    // child's last step as if they were one sequence.
    if (!wakeups_.empty()) {
      const Wakeup next = wakeups_.front();
      wakeups_.pop_front();
      Resume(next.slot, next.generation, next.waitToken);
      continue;
    }
    if (due_.empty()) break;
    const DueEntry top = due_.front();
    // Entries after one begun this frame are of this frame too (same due time, later order).
    if (top.dueMicros > now || top.frame >= frame) break;
    std::pop_heap(due_.begin(), due_.end(), Later{});
    due_.pop_back();
    Resume(top.slot, top.generation, top.waitToken);
  }
}

bool Scheduler::OwnsLiveSequence(const GameObject& root) {
  subtreeScratch_.assign(1, &root);
  while (!subtreeScratch_.empty()) {
    const GameObject* o = subtreeScratch_.back();
    subtreeScratch_.pop_back();
    if (o->liveSequences_ > 0) return true;
    for (const GameObject* c : o->children()) subtreeScratch_.push_back(c);
  }
  return false;
}

void Scheduler::EndInactiveOwners(const GameObject* hidden) {
  // Only live sequences can end. They end in slot order (the order their awaiting parents are
  // woken in); ending runs no game code, so the scratch list cannot change meanwhile.
  endScratch_.clear();
  if (!hidden || OwnsLiveSequence(*hidden))
    for (std::uint32_t i : live_) {
      const GameObject* owner = slots_[i].owner;
      if (owner->removed() || !owner->activeInHierarchy()) endScratch_.push_back(i);
    }
  if (!endScratch_.empty()) {
    std::sort(endScratch_.begin(), endScratch_.end());
    for (std::uint32_t i : endScratch_) End(i);
  }
  // Then every ended frame that is off the call stack is freed at once. A frame's destructors may
  // start or end sequences (and so add to the list): walked by index, as it may grow.
  for (std::size_t k = 0; k < pendingFree_.size(); ++k) FreeIfDone(pendingFree_[k]);
}

void Scheduler::EndAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) End(i);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) FreeIfDone(i);
  due_.clear();
  wakeups_.clear();
}

void Scheduler::Stop(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size() || slots_[index].generation != generation) return;
  End(index);
  FreeIfDone(index);
}

bool Scheduler::Running(std::uint32_t index, std::uint32_t generation) const {
  return index < slots_.size() && slots_[index].generation == generation &&
         slots_[index].state == State::Live;
}

std::size_t Scheduler::LiveCount() const {
  return live_.size();
}

}  // namespace tarmac
