#include "platform/core/Scheduler.hpp"

#include <algorithm>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"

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
  }
  Slot& slot = slots_[index];
  slot.handle = handle;
  slot.owner = &owner->gameObject();
  slot.state = State::Live;
  slot.executing = true;  // the body runs at once, up to its first wait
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

void Scheduler::Suspended(std::uint32_t index) {
  slots_[index].executing = false;
}

void Scheduler::Finished(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.executing = false;
  if (slot.state == State::Live) slot.state = State::Ended;
  pendingFree_.push_back(index);
}

void Scheduler::Forget(std::uint32_t index) {
  Slot& slot = slots_[index];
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
  slot.state = State::Ended;
  pendingFree_.push_back(index);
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

void Scheduler::RunDue() {
  const std::int64_t now = clock_.gameMicros();
  const std::int64_t frame = clock_.frame();
  while (!due_.empty()) {
    const DueEntry top = due_.front();
    // Entries after one begun this frame are of this frame too (same due time, later order).
    if (top.dueMicros > now || top.frame >= frame) break;
    std::pop_heap(due_.begin(), due_.end(), Later{});
    due_.pop_back();
    Slot& slot = slots_[top.slot];
    if (slot.generation != top.generation || slot.waitToken != top.waitToken ||
        slot.state != State::Live)
      continue;
    slot.executing = true;
    slot.handle.resume();
    // slots_ may have grown while it ran; look the slot up again.
    if (slots_[top.slot].state == State::Ended) FreeIfDone(top.slot);
  }
}

void Scheduler::EndInactiveOwners() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.state == State::Live && (slot.owner->removed() || !slot.owner->activeInHierarchy()))
      End(i);
  }
  for (std::uint32_t i = 0; i < slots_.size(); ++i) FreeIfDone(i);
}

void Scheduler::EndAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) End(i);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) FreeIfDone(i);
  due_.clear();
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
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == State::Live; }));
}

}  // namespace tarmac
