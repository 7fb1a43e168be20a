/*
 * Changes a label's text and traces it in quotes, doing nothing when the text is the same.
 */
#include "platform/components/Text.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  quoted_.assign(1, '"');
  quoted_ += text_;
  quoted_ += '"';
  game().Emit("text", gameObject().TraceName(), quoted_);
}

}  // namespace tarmac
