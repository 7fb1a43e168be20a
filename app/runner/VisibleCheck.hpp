#pragma once
// What the player sees of a body: where it projects in the scene's main camera, as the browser
// draws that camera. The runner's `expect visible` asks it, so a camera that loses the car (or
// the walker) fails a scenario instead of a playtest.
#include <optional>
#include <string>

namespace tarmac {

class GameObject;
class Scene;

// How far from the camera a body may be and still count as seen, metres.
inline constexpr double kVisibleRange = 30;
// The share of the view, about its centre, inside which a body counts as seen.
inline constexpr double kVisibleShare = 0.6;
// The width of the view over its height: the narrower of the browser's two viewports
// (1280x720; a phone's 844x390 is wider, so it sees at least as much).
inline constexpr double kVisibleAspect = 16.0 / 9.0;

// Empty when the body's position lies in front of the main camera, within kVisibleRange, inside
// the central kVisibleShare of its view; else "expected ..., found ..." saying where it lies.
std::optional<std::string> CheckVisible(const Scene& scene, const GameObject& body);

}  // namespace tarmac
