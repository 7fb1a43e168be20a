#pragma once
// Timed sequences: C++20 coroutines written as member functions of a component.
//
//   Task MainMenio::LoadingScene() {
//     LoadingPanel->SetActive(true);
//     co_await Wait(2.0);
//     game().ads().ShowInterstitial();
//     ...
//   }
//
// Calling the member starts the sequence and runs it up to its first wait. It belongs to the
// component's object: when that object becomes inactive (itself or through a parent), is removed,
// or its scene is replaced, the sequence ends without running another step. Disabling only the
// component does not end it. Waits count scaled game time.
//
// A sequence can wait for another one it started, so a flow reads top to bottom:
//
//   Task Player::Op() {
//     co_await Wait(1.5);
//     ...
//     co_await AdvertBreak(*this, loooading, Banner::KeepUp);
//     ShowWinPanel(YouWinPanel, true);
//   }
//
// The child runs at once to its first wait, as any sequence does; `co_await` then suspends the
// parent until the child ends, and yields true when the child ran to its end, false when it was
// ended early. How each way of ending plays out (the scheduler enforces it, EngineSequenceTest
// pins it):
//
//   the child runs to its end in a step   the parent resumes right after that step, in the same
//                                         frame, before the next due sequence; yields true
//   the child throws in a step            the parent resumes as above and the co_await rethrows
//                                         the error (uncaught, it goes on as any step's error)
//   the child throws before its first     the error leaves the call that started it, in the
//   wait                                  parent's own step
//   the child was already over when       the parent goes on at once; yields whether it ran to
//   awaited                               its end
//   the child's owner (another object)    the child ends alone and the parent resumes, yielding
//   is hidden or removed, or the child    false: right after the step that ended it, when that
//   is stopped                            was another sequence's step; otherwise at the frame's
//                                         next pass over due sequences (this frame's when it has
//                                         not run yet, else the next frame's)
//   the parent's owner is hidden or       the parent ends, and with it a child of the same owner;
//   removed, or the parent is stopped     a child of another owner runs on by its own owner's rule
//   the scene is replaced                 both end; neither runs a further step
//
// One sequence is awaited by at most one other.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace tarmac {

class Component;
class Scheduler;

// A handle to one running sequence; copies refer to the same sequence. Stop() ends it early.
class Task {
 public:
  Task() = default;
  Task(Scheduler* scheduler, std::uint32_t slot, std::uint32_t generation)
      : scheduler_(scheduler), slot_(slot), generation_(generation) {}
  // Ends the sequence without running another step; nothing happens once it has ended.
  void Stop() const;
  // Still waiting to run further steps.
  bool Running() const;

  struct promise_type;
  struct Awaiter;
  // co_await task: waits for the sequence to end (see the table above).
  Awaiter operator co_await() const noexcept;

 private:
  Scheduler* scheduler_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

struct Task::promise_type {
  // Only component members can be sequences: the component names the owning object.
  template <class Self, class... Args>
  requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self& self,
                                                                                Args&...)
      : owner(&self) {}

  // Frames come from the owning game's pool, so starting a sequence allocates nothing once the
  // pool holds enough blocks.
  template <class Self, class... Args>
  requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
  static void* operator new(std::size_t size, Self& self, Args&...) {
    return AllocateFrame(self, size);
  }
  static void operator delete(void* frame) noexcept;
  static void* AllocateFrame(Component& owner, std::size_t size);

  Task get_return_object();
  // Runs the body at once unless the owner is inactive (then the sequence never starts).
  struct StartGate {
    bool run;
    bool await_ready() const noexcept { return run; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  StartGate initial_suspend();
  struct Finish {
    promise_type* promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type>) const noexcept;
    void await_resume() const noexcept {}
  };
  Finish final_suspend() noexcept { return {this}; }
  void return_void() {}
  // A step that throws ends its sequence, and the error goes to the sequence awaiting it, or else
  // on to whoever started or resumed it (the game loop passes it to its caller), as an error in
  // any other callback would.
  void unhandled_exception();

  Component* owner;
  Scheduler* scheduler = nullptr;
  std::uint32_t slot = 0;
  // Waited at least once: the call that started it has returned.
  bool suspended = false;
  // Ended by an error that the awaiting sequence took over.
  bool failed = false;
  // How the sequence this one awaited ended: set before this one resumes.
  bool childRanToEnd = false;
  std::exception_ptr childError;
};

struct Task::Awaiter {
  Task child;
  promise_type* parent = nullptr;
  bool await_ready() const noexcept { return false; }
  // False (go on at once) when the child is already over.
  bool await_suspend(std::coroutine_handle<promise_type> handle);
  // True when the child ran to its end; rethrows its error.
  bool await_resume();
};

inline Task::Awaiter Task::operator co_await() const noexcept {
  return Awaiter{*this};
}

// co_await Wait(2.0): resume once 2 s of scaled game time have passed, never sooner than the next
// frame. At time scale 0 it does not end.
struct Wait {
  explicit Wait(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> handle) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> handle) const;
  void await_resume() const noexcept {}
};

}  // namespace tarmac
