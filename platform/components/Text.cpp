/*
 * Replaces a label's text and traces it in quotes; an equal text does nothing.
 */
#include "platform/components/Text.hpp"

namespace tarmac {

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  quoted_.assign(1, '"');
  quoted_ += text_;
  quoted_ += '"';
  Emit("text", gameObject().TraceName(), quoted_);
}

}  // namespace tarmac
