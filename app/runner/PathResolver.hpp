#pragma once
// How a scenario names scene objects:
//   CLASS.field, CLASS.field[i]  the object bound to that field of the first CLASS component
//                                 (on an active object first, else the first in scene order);
//   @CLASS                        the object carrying the first CLASS component (likewise);
//   tag:TAG                       the first active object with that tag;
//   NAME                          the first object of that name (an active one first);
//   A/B, PATH/#i                  child B of A, child i of the object;
//   car                           the player's car.
#include <string>

namespace tarmac {

class Game;
class GameObject;
class Component;

struct PathResult {
  GameObject* object = nullptr;
  // Why nothing was found, naming the path and the part of it that found nothing.
  std::string error;
  // The path cannot name anything in any scene (an unknown class field, a bad index): a typo,
  // not an absent object.
  bool malformed = false;
};

PathResult ResolvePath(Game& game, const std::string& path);

// The first component of the registered class typeName: on an active object first, else the
// first in scene order; nullptr when the scene has none.
Component* FirstComponent(Game& game, const std::string& typeName);

}  // namespace tarmac
