/*
 * Checks how a scene's buttons and laid-out panels would appear on screen and returns the
 * complaints as lines of text. CheckSceneContent walks the scene's objects once: a button is
 * tested for a label, and an object with a Layout goes on to CheckLayout. That turns the layout
 * into a box on the reference screen with Place, then compares the box with the screen edges, the
 * advert corners and the smallest button size. The helpers only read the scene; the error list is
 * what they add to.
 */
#include "app/tools/SceneContent.hpp"

#include <cstdio>

#include "platform/components/Button.hpp"
#include "platform/components/Camera.hpp"
#include "platform/components/Image.hpp"
#include "platform/components/InputField.hpp"
#include "platform/components/Layout.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/MinimapRenderer.hpp"

namespace tarmac {

namespace {

// A view inset counts too: a camera that renders into a view of its own (a mirror) or the
// minimap's renderer.
bool DrawsItself(const GameObject& object) {
  const auto* camera = object.GetComponent<Camera>();
  return object.GetComponent<Text>() || object.GetComponent<Image>() ||
         object.GetComponent<Button>() || object.GetComponent<InputField>() ||
         (camera && !camera->rendersToScreen()) || object.GetComponent<MinimapRenderer>();
}

// Searches the subtree depth first and stops at the first hit. Whether an object is active is not
// asked, so a child that is switched off still counts as something to draw.
bool DrawsSomething(const GameObject& object) {
  if (DrawsItself(object)) return true;
  for (const GameObject* child : object.children())
    if (DrawsSomething(*child)) return true;
  return false;
}

bool HasButton(const GameObject& object) {
  if (object.GetComponent<Button>()) return true;
  for (const GameObject* child : object.children())
    if (HasButton(*child)) return true;
  return false;
}

// A label, an icon, or a text or picture on the button or one of its children.
bool Labelled(const GameObject& object, const Button& button) {
  if (!button.label.empty() || !button.icon.empty()) return true;
  if (object.GetComponent<Text>() || object.GetComponent<Image>()) return true;
  // Looks one level down only, unlike HasButton: a text on a grandchild does not label the button.
  for (const GameObject* child : object.children())
    if (child->GetComponent<Text>() || child->GetComponent<Image>()) return true;
  return false;
}

// Where a layout puts its box on the reference screen: from its anchor, the offset reaching
// towards the screen's middle.
ScreenRect Place(const Layout& layout) {
  // The anchor is read by the words in it. A 200x100 box at bottom-right with offset (20, 30) gets
  // x = 1280 - 20 - 200 = 1060 and y = 720 - 30 - 100 = 590. A direction the anchor does not name
  // is centred, with the offset added.
  const std::string& a = layout.anchor;
  const double w = layout.size.x, h = layout.size.y;
  const bool left = a.find("left") != std::string::npos;
  const bool right = a.find("right") != std::string::npos;
  const bool top = a.rfind("top", 0) == 0;
  const bool bottom = a.rfind("bottom", 0) == 0;
  const double x = left    ? layout.offset.x
                   : right ? kReferenceWidth - layout.offset.x - w
                           : (kReferenceWidth - w) / 2 + layout.offset.x;
  const double y = top      ? layout.offset.y
                   : bottom ? kReferenceHeight - layout.offset.y - h
                            : (kReferenceHeight - h) / 2 + layout.offset.y;
  return {x, y, w, h};
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  // The strict comparisons let boxes share an edge: a box starting at x 320 does not meet the
  // top-left banner, which ends there.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

std::string Describe(const ScreenRect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%gx%g at (%g, %g)", r.width, r.height, r.left, r.top);
  return text;
}

// CheckLayout's message spells these names out again and Place reads the words in them, so a new
// anchor has to be added in all three.
constexpr const char* kAnchors[] = {"top-left", "top",    "top-right",   "left",        "center",
                                    "right",    "bottom", "bottom-left", "bottom-right"};

bool KnownAnchor(const std::string& anchor) {
  for (const char* known : kAnchors)
    if (anchor == known) return true;
  return false;
}

void CheckLayout(const GameObject& object, const Layout& layout, std::vector<std::string>& errors) {
  const std::string path = object.Path();
  // Place would centre a name it does not know, and the box errors after that would mislead, so
  // the check ends here.
  if (!KnownAnchor(layout.anchor)) {
    errors.push_back(path + ": the layout's anchor \"" + layout.anchor +
                     "\" is none of top-left, "
                     "top, top-right, left, center, right, bottom-left, bottom, bottom-right");
    return;
  }
  if (!DrawsSomething(object)) {
    errors.push_back(path +
                     ": a panel the scene can show has nothing to draw (no text, image "
                     "or button)");
    return;
  }
  if (!HasButton(object)) return;
  const bool isButton = object.GetComponent<Button>() != nullptr;
  // Without a size there is no box to test. Only the button itself is reported; a panel without a
  // size that merely holds a button is passed over.
  if (layout.size.x <= 0 || layout.size.y <= 0) {
    if (isButton) errors.push_back(path + ": a laid-out button needs a size");
    return;
  }
  const ScreenRect box = Place(layout);
  if (box.left < 0 || box.top < 0 || box.left + box.width > kReferenceWidth ||
      box.top + box.height > kReferenceHeight)
    errors.push_back(path + ": its layout puts a button outside the 1280x720 screen (" +
                     Describe(box) + ")");
  // Each corner is tested, so a bar 1280 wide along the top gets two lines, one for each top
  // banner.
  for (const ScreenRect& corner : kAdvertCorners)
    if (Overlap(box, corner))
      errors.push_back(path + ": its layout puts a button under an advert corner (" +
                       Describe(box) + " meets the banner " + Describe(corner) + ")");
  // Only a button's own box is measured, since a panel's size says nothing about the buttons
  // inside it. The limit comes from 44 * 720 / 390, about 81.2, rounded up to 82.
  if (isButton && (box.width < kSmallestButton || box.height < kSmallestButton))
    errors.push_back(path + ": a button of " + Describe(box) + " is under 44 px on a phone");
}

}  // namespace

std::vector<std::string> CheckSceneContent(const Scene& scene) {
  std::vector<std::string> errors;
  // A button without a Layout of its own is checked for its label only; its place counts just
  // through the box of a parent that has one.
  for (const GameObject* object : scene.Order()) {
    if (auto* button = object->GetComponent<Button>(); button && !Labelled(*object, *button))
      errors.push_back(object->Path() + ": a button with no label (give it a label or an icon)");
    if (auto* layout = object->GetComponent<Layout>()) CheckLayout(*object, *layout, errors);
  }
  return errors;
}

}  // namespace tarmac
