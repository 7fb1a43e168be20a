#include "platform/components/Text.hpp"

#include "platform/core/Game.hpp"

namespace tarmac {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  game().Emit("text", gameObject().TraceName(), "\"" + text_ + "\"");
}

}  // namespace tarmac
