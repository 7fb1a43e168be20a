#pragma once
// What `tarmac check-scenes` asks of a scene's screen beside what the game needs: that every
// panel the scene can show has something to draw, that every button says what it does, and that
// every laid-out button lies on the reference screen, clear of the advert corners and big
// enough for a finger on a phone.
#include <string>
#include <vector>

namespace tarmac {

class Scene;

// The reference screen a Layout measures in, and the corners the advert banners cover on it
// (the browser client draws its placeholders at these sizes, scaled as the panels are).
inline constexpr double kReferenceWidth = 1280;
inline constexpr double kReferenceHeight = 720;
struct ScreenRect {
  double left, top, width, height;
};
inline constexpr ScreenRect kAdvertCorners[] = {
    {0, 0, 320, 50},                        // the top-left banner
    {kReferenceWidth - 320, 0, 320, 50},    // the top-right banner
    {0, kReferenceHeight - 250, 300, 250},  // the bottom-left rectangle
};
// 44 CSS pixels, a fingertip, on the smallest screen played (844x390 scales by 390/720).
inline constexpr double kSmallestButton = 82;

// One line per fault, naming the object by its path.
std::vector<std::string> CheckSceneContent(const Scene& scene);

}  // namespace tarmac
