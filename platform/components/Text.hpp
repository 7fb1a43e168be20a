#pragma once
// A text label.
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Text : public Component {
 public:
  static void Describe(Schema<Text>& s) { s.String("text", &Text::text_); }
  const std::string& text() const { return text_; }
  // Shown at once; recorded in the trace when it changes.
  void SetText(std::string_view text);

 private:
  std::string text_;
  std::string quoted_;  // the trace's detail, reused so that a changing label allocates nothing
};

}  // namespace tarmac
