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
#include <coroutine>
#include <cstdint>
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
  // A step that throws ends its sequence, and the error goes on to whoever started or resumed it
  // (the game loop passes it to its caller), as an error in any other callback would.
  void unhandled_exception();

  Component* owner;
  Scheduler* scheduler = nullptr;
  std::uint32_t slot = 0;
  // Waited at least once: the call that started it has returned.
  bool suspended = false;
};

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
