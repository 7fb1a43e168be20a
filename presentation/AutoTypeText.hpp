#pragma once
// Types its object's text label out one character at a time, on scaled time. Hiding the object
// empties the label for good: the typing is not started again when it is shown later, so it suits
// a text shown once per scene.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Text;

class AutoTypeText : public Component {
 public:
  static void Describe(Schema<AutoTypeText>& s);
  void Start() override;
  void OnDisable() override;

  // Seconds of scaled time between two characters, e.g. 0.2.
  double letterPause = 0.2;
  // The whole text, taken from the label at start.
  std::string word;

  // The typing sequence is still running (it ends one pause after the last character).
  bool typing() const { return typing_.Running(); }

 private:
  // Appends the characters of `word` to the label one by one, a pause after each.
  Task TypeText();
  Text* Label() const;

  Task typing_;
  std::string typed_;  // what the label shows next, built without a temporary per character
};

}  // namespace tarmac
