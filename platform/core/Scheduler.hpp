#pragma once
// Runs the timed sequences of one game; see Sequence.hpp for how a sequence is written.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <vector>

#include "platform/core/FramePool.hpp"
#include "platform/core/Sequence.hpp"

namespace tarmac {

class Clock;
class GameObject;
class Component;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Resumes every sequence whose wait has ended, in the order the waits became due (ties: the
  // order the waits began). A wait begun during this frame never ends in it. A sequence whose
  // awaited sequence has ended goes first: at once after the step in which that one ended, or,
  // when it ended outside this pass, before any wait due in it.
  void RunDue();
  // Ends the sequences whose owner is no longer active in the hierarchy or was removed. Given
  // the object just hidden, only its subtree can hold such owners: when none of them owns a
  // live sequence, nothing is looked at.
  void EndInactiveOwners(const GameObject* hidden = nullptr);
  // Ends every sequence (the scene is being replaced).
  void EndAll();
  // Frees the frames of sequences that finished or were ended.
  void Reap();
  // Sequences still waiting to run further steps.
  std::size_t LiveCount() const;

  // Where the frames of this game's sequences live.
  FramePool& frames() { return frames_; }

  // Used by the coroutine machinery.
  std::uint32_t Register(std::coroutine_handle<Task::promise_type> handle, Component* owner);
  std::uint32_t Generation(std::uint32_t slot) const { return slots_[slot].generation; }
  void WaitMicros(std::uint32_t slot, std::int64_t micros);
  // Ends a sequence that never started; its frame is freed at the next reap.
  void Abandon(std::uint32_t slot);
  // ranToEnd: it left its body normally, not by an error.
  void Finished(std::uint32_t slot, bool ranToEnd);
  // Suspends parent until child ends. False (the parent goes on at once) when child is over.
  bool AwaitChild(std::uint32_t parent, std::uint32_t child, std::uint32_t childGeneration);
  // The sequence ran its body to the end (it has not been reaped since).
  bool RanToEnd(std::uint32_t slot, std::uint32_t generation) const;
  // Hands a failing sequence's error to the live sequence awaiting it; false when none awaits.
  bool PassErrorToAwaiter(std::uint32_t slot, std::exception_ptr error);
  // Releases the slot of a sequence whose frame its starting call destroys (it failed before its
  // first wait).
  void Forget(std::uint32_t slot);
  void Stop(std::uint32_t slot, std::uint32_t generation);
  bool Running(std::uint32_t slot, std::uint32_t generation) const;

 private:
  enum class State { Free, Live, Ended };
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
  struct Link {
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;
  };
  struct Slot {
    std::coroutine_handle<Task::promise_type> handle;
    GameObject* owner = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t waitToken = 0;
    State state = State::Free;
    std::uint32_t livePosition = 0;  // its place in live_ while Live
    bool executing = false;          // on the call stack right now: its frame cannot be freed yet
    bool ranToEnd = false;
    Link awaiter;  // the sequence waiting for this one to end
    Link awaited;  // the sequence this one waits for
  };
  struct Wakeup {
    std::uint32_t slot;
    std::uint32_t generation;
    std::uint32_t waitToken;
  };
  struct DueEntry {
    std::int64_t dueMicros;
    std::uint64_t order;
    std::int64_t frame;
    std::uint32_t slot;
    std::uint32_t generation;
    std::uint32_t waitToken;
  };
  struct Later {
    bool operator()(const DueEntry& a, const DueEntry& b) const {
      return a.dueMicros != b.dueMicros ? a.dueMicros > b.dueMicros : a.order > b.order;
    }
  };
  void End(std::uint32_t slot);
  // A live slot stops being live: it leaves live_.
  void LeaveLive(std::uint32_t slot, State next);
  void FreeIfDone(std::uint32_t slot);
  // Queues the sequence awaiting slot to resume, telling it how slot ended.
  void WakeAwaiter(std::uint32_t slot, bool ranToEnd);
  // Runs the next step of a live sequence whose token still matches.
  void Resume(std::uint32_t slot, std::uint32_t generation, std::uint32_t waitToken);
  Slot* Linked(const Link& link);

  // First, so that it outlives every frame the destructor frees.
  FramePool frames_;
  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> pendingFree_;
  std::vector<std::uint32_t> reapScratch_;
  // The live slots, unordered, so that a hide looks at what runs, not at every slot ever made.
  std::vector<std::uint32_t> live_;
  std::vector<std::uint32_t> endScratch_;
  std::vector<const GameObject*> subtreeScratch_;  // the hidden subtree being looked through
  // Whether an object of the subtree owns a live sequence.
  bool OwnsLiveSequence(const GameObject& root);  // EndInactiveOwners' sequences to end
  std::vector<DueEntry> due_;                     // a heap ordered by Later
  std::deque<Wakeup> wakeups_;  // awaiting sequences whose awaited one ended, first come first
  std::uint64_t nextOrder_ = 0;
};

}  // namespace tarmac
