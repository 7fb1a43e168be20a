/*
 * Enters the open world's component classes into the registry, each paired with a type name
 * spelled like the class. Nothing is created here.
 */
#include "openworld/OpenWorldComponents.hpp"

#include "openworld/Gamemanager_Openworld.hpp"
#include "openworld/Man_controller_Script.hpp"
#include "openworld/PlayerStayInRadiusMeters.hpp"
#include "openworld/Player_OpenWorld.hpp"
#include "openworld/Player_controler.hpp"
#include "openworld/SpeedCheckerr.hpp"
#include "openworld/VHXMaintainSpeedMission.hpp"
#include "openworld/mission6_BlueYellowBoxes.hpp"
#include "openworld/mission_2CheckPointTimer.hpp"
#include "openworld/youwins.hpp"
#include "platform/packages/TouchWalk.hpp"

namespace tarmac {

void RegisterOpenWorldComponents(ComponentRegistry& registry) {
  // The same spelling is passed as the type name where Man_controller_Script,
  // PlayerStayInRadiusMeters and Player_OpenWorld describe their manager fields, so renaming it
  // here means changing those strings as well. Each name is a plain string, so the compiler will
  // not notice a mismatch between them.
  registry.Add<Gamemanager_Openworld>("Gamemanager_Openworld");
  registry.Add<Man_controller_Script>("Man_controller_Script");
  registry.Add<Player_controler>("Player_controler");
  registry.Add<Player_OpenWorld>("Player_OpenWorld");
  registry.Add<youwins>("youwins");
  registry.Add<mission_2CheckPointTimer>("mission_2CheckPointTimer");
  registry.Add<mission6_BlueYellowBoxes>("mission6_BlueYellowBoxes");
  registry.Add<VHXMaintainSpeedMission>("VHXMaintainSpeedMission");
  registry.Add<PlayerStayInRadiusMeters>("PlayerStayInRadiusMeters");
  registry.Add<SpeedCheckerr>("SpeedCheckerr");
  // The character package's stick: an engine class, registered here until the engine's own list
  // names it, since only the open world walks.
  registry.Add<TouchWalk>("TouchWalk");
}

}  // namespace tarmac
