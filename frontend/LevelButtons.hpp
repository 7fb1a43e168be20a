#pragma once
// The unlocking every level list shares (the career list of the menu and the three selection
// screens): element n of a list is the button of the level after level n, so winning level n,
// which writes prefix + n, opens it. An unlocked element gets its button interactable and its
// first child, the lock image, hidden; an element whose key is not 1 stays as the scene built it.
#include "platform/components/Button.hpp"
#include "platform/core/ObjectRef.hpp"

namespace tarmac {

class Game;

// A removed element whose key is 1 is skipped with the warning "WHERE[n] has been removed".
void UnlockLevelButtons(Game& game, const ComponentRefList<Button>& buttons, const char* keyPrefix);

}  // namespace tarmac
