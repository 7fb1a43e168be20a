#include "platform/core/Sequence.hpp"

#include <utility>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scheduler.hpp"

namespace tarmac {

void Task::Stop() const {
  if (scheduler_) scheduler_->Stop(slot_, generation_);
}

bool Task::Running() const {
  return scheduler_ && scheduler_->Running(slot_, generation_);
}

void* Task::promise_type::AllocateFrame(Component& owner, std::size_t size) {
  return owner.engine().scheduler().frames().Allocate(size);
}

void Task::promise_type::operator delete(void* frame) noexcept {
  FramePool::Free(frame);
}

Task Task::promise_type::get_return_object() {
  scheduler = &owner->engine().scheduler();
  slot = scheduler->Register(std::coroutine_handle<promise_type>::from_promise(*this), owner);
  return Task(scheduler, slot, scheduler->Generation(slot));
}

Task::promise_type::StartGate Task::promise_type::initial_suspend() {
  if (owner->gameObject().activeInHierarchy() && !owner->gameObject().removed()) return {true};
  // An inactive object cannot run sequences; the request is dropped, as a player would see nothing.
  owner->Warn("sequence not started: " + owner->gameObject().TraceName() + " is inactive");
  scheduler->Abandon(slot);
  return {false};
}

void Task::promise_type::unhandled_exception() {
  if (suspended && scheduler->PassErrorToAwaiter(slot, std::current_exception())) {
    // The awaiting sequence rethrows it; this one goes on to its end point and ends there.
    failed = true;
    return;
  }
  if (suspended)
    // The frame now counts as suspended at its end; the scheduler frees it at the next reap.
    scheduler->Finished(slot, false);
  else
    // Still inside the call that started it: that call frees the frame as the error leaves it.
    scheduler->Forget(slot);
  throw;
}

void Task::promise_type::Finish::await_suspend(std::coroutine_handle<promise_type>) const noexcept {
  promise->scheduler->Finished(promise->slot, !promise->failed);
}

bool Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> handle) {
  parent = &handle.promise();
  parent->childRanToEnd = false;
  parent->childError = nullptr;
  if (!child.scheduler_) return false;  // an empty handle: nothing to wait for
  if (parent->scheduler->AwaitChild(parent->slot, child.slot_, child.generation_)) {
    parent->suspended = true;
    return true;
  }
  parent->childRanToEnd = parent->scheduler->RanToEnd(child.slot_, child.generation_);
  return false;
}

bool Task::Awaiter::await_resume() {
  if (parent->childError) std::rethrow_exception(std::exchange(parent->childError, nullptr));
  return parent->childRanToEnd;
}

void Wait::await_suspend(std::coroutine_handle<Task::promise_type> handle) const {
  auto& promise = handle.promise();
  promise.suspended = true;
  promise.scheduler->WaitMicros(promise.slot, ToMicros(seconds));
}

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> handle) const {
  auto& promise = handle.promise();
  promise.suspended = true;
  promise.scheduler->WaitMicros(promise.slot, 0);
}

}  // namespace tarmac
