#include "presentation/AutoTypeText.hpp"

#include <cstddef>

#include "platform/components/Text.hpp"
#include "platform/core/Game.hpp"

namespace tarmac {

namespace {

// The byte length of the UTF-8 character that starts at text[at]: a character is typed whole,
// never as half a letter. A stray byte counts as a character of its own.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0)
    length = 2;
  else if ((lead & 0xF0) == 0xE0)
    length = 3;
  else if ((lead & 0xF8) == 0xF0)
    length = 4;
  if (at + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

void AutoTypeText::Describe(Schema<AutoTypeText>& s) {
  s.Float("letterPause", &AutoTypeText::letterPause);
  s.String("word", &AutoTypeText::word);
}

Text* AutoTypeText::Label() const {
  return gameObject().GetComponent<Text>();
}

void AutoTypeText::Start() {
  Text* label = Label();
  if (!label) {
    game().Warn(gameObject().TraceName() + " has no text label to type");
    return;
  }
  word = label->text();
  typed_.reserve(word.size());
  label->SetText("");
  typing_ = TypeText();
}

Task AutoTypeText::TypeText() {
  for (std::size_t at = 0; at < word.size();) {
    std::size_t length = CharacterLength(word, at);
    if (Text* label = Label()) {
      // The label as it stands plus the next character, in a buffer kept for the typing.
      typed_.assign(label->text());
      typed_.append(word, at, length);
      label->SetText(typed_);
    }
    at += length;
    co_await Wait(letterPause);
  }
}

void AutoTypeText::OnDisable() {
  if (Text* label = Label()) label->SetText("");
  // Also when only this component is disabled: the typing ends with the text, rather than
  // going on from the middle of the word into the emptied label.
  typing_.Stop();
}

}  // namespace tarmac
