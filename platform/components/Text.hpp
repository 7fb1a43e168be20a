#pragma once
// A text label.
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Text : public Component {
 public:
  static void Describe(Schema<Text>& s) {
    s.String("text", &Text::text_);
    s.String("icon", &Text::icon);
    s.String("style", &Text::style);
    s.String("live", &Text::live);
  }
  const std::string& text() const { return text_; }
  // Shown at once; recorded in the trace when it changes.
  void SetText(std::string_view text);

  // How front ends draw it; the game never reads them. icon: a picture before the text ("coin"
  // before a balance). style: "heading", "big" or "" (body text). live: a value the front end
  // shows instead of the text, from the game's state ("speed": the player car's km/h as its
  // vehicle controller reports it).
  std::string icon;
  std::string style;
  std::string live;

 private:
  std::string text_;
  std::string quoted_;  // the trace's detail, reused so that a changing label allocates nothing
};

}  // namespace tarmac
