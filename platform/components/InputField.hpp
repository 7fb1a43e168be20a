#pragma once
// A text input field the player types into.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class InputField : public Component {
 public:
  static void Describe(Schema<InputField>& s) {
    s.String("text", &InputField::text_);
    s.Actions("onEndEdit", &InputField::onEndEdit_);
  }
  const std::string& text() const { return text_; }
  // What the player typed; runs the end-of-edit actions.
  void Type(std::string text);
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
  std::vector<ActionBinding> onEndEdit_;
};

}  // namespace tarmac
