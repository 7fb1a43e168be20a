/*
 * Enters the front-end component classes into the registry, each under a text name. That name
 * repeats the class name letter for letter, unusual spellings included, so renaming a class leaves
 * its registered name unchanged until the string is edited too.
 */
#include "frontend/FrontendComponents.hpp"

#include "frontend/Initialization.hpp"
#include "frontend/LevelSelection.hpp"
#include "frontend/LevelSelection_Openworld.hpp"
#include "frontend/LevelSelection_racing.hpp"
#include "frontend/MainMenio.hpp"
#include "frontend/PanelSwitch.hpp"
#include "frontend/QuaityChange.hpp"
#include "frontend/Splash.hpp"
#include "frontend/Splash_1.hpp"
#include "frontend/Vehicalselection.hpp"
#include "frontend/profilee.hpp"

namespace tarmac {

void RegisterFrontendComponents(ComponentRegistry& registry) {
  registry.Add<Splash>("Splash");
  registry.Add<Splash_1>("Splash_1");
  registry.Add<Initialization>("Initialization");
  registry.Add<QuaityChange>("QuaityChange");
  registry.Add<profilee>("profilee");
  registry.Add<MainMenio>("MainMenio");
  registry.Add<Vehicalselection>("Vehicalselection");
  // The three selection screens are registered, their base LevelSelectionScreen is not: its
  // protected constructor keeps it from being created on its own.
  registry.Add<LevelSelection>("LevelSelection");
  registry.Add<LevelSelection_Openworld>("LevelSelection_Openworld");
  registry.Add<LevelSelection_racing>("LevelSelection_racing");
  registry.Add<PanelSwitch>("PanelSwitch");
}

}  // namespace tarmac
