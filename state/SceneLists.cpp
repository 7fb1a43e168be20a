#include "state/SceneLists.hpp"

#include "platform/core/GameObject.hpp"

namespace tarmac {

void SetLabel(const ComponentRef<Text>& label, std::string_view text) {
  if (Text* t = label.Resolve()) t->SetText(text);
}

}  // namespace tarmac
