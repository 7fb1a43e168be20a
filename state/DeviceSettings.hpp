#pragma once
// Frame-rate and screen-sleep values the screens and modes hand to the device service.
namespace tarmac {

// The platform's own target frame rate, which the selection screens and the garage go back to.
inline constexpr int kPlatformDefaultFrameRate = -1;
// The sleep timeout that keeps the screen on while a mode or a selection screen runs.
inline constexpr int kNeverSleep = -1;

}  // namespace tarmac
