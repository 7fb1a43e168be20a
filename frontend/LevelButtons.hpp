#pragma once
// The unlocking every level list shares (the career list of the menu and the three selection
// screens): element n of a list is the button of the level after level n, so winning level n,
// which writes prefix + n, opens it. An unlocked element gets its button interactable and its
// first child, the lock image, hidden; an element whose key is not 1 stays as the scene built it.
#include <vector>

#include "platform/components/Button.hpp"
#include "platform/core/Component.hpp"

namespace tarmac {

void UnlockLevelButtons(const Component& owner, const std::vector<ComponentRef<Button>>& buttons,
                        const char* keyPrefix, const char* field);

}  // namespace tarmac
