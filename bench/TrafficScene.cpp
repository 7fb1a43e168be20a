/*
 * Writes the traffic map as the JSON text of a scene, computed from the constants below with no
 * randomness, so the same car count gives the same map. Buildings stand on a square grid and
 * GapCentre finds the middle of the spaces between them, where both the volumes and the cars'
 * loops are placed. Each car names its route by path, which ties the car objects to the route
 * objects.
 */
#include "bench/TrafficScene.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tarmac::bench {

namespace {

using nlohmann::json;

// The ground's centre is put 0.5 lower, at -1.25, and its half height of 0.5 brings the top back
// to this level.
constexpr double kGroundTop = -0.75;  // a car's box (0.75 m half high) stands on it at y 0
constexpr double kGrid = 150.0;       // metres between buildings
constexpr int kBuildingsPerSide = 10;
// A gap's centre is 75 m from the surrounding building centres along each axis, and the buildings
// reach 10 m towards it, so a 30 m loop stays well clear.
constexpr double kLoopRadius = 30.0;  // a loop lies in the gap between four buildings
constexpr int kWaypoints = 40;
constexpr int kVolumes = 20;
constexpr double kPi = 3.14159265358979323846;

json Vector(double x, double y, double z) {
  return json::array({x, y, z});
}

json Static(const std::string& name, const std::string& kind, json position, json half) {
  return {
      {"name", name},
      {"position", std::move(position)},
      {"components", json::array({{{"type", "StaticCollider"},
                                   {"fields", {{"kind", kind}, {"halfSize", std::move(half)}}}}})}};
}

// The centre of the n-th gap between the buildings, row by row.
void GapCentre(int n, double& x, double& z) {
  // Ten buildings a side leave nine gaps, so 81 in all. The first centre is -150 * 8 / 2 = -600: n
  // = 0 gives (-600, -600), n = 10 gives (-450, -450) and n = 80 gives (600, 600). A larger n
  // would fall outside the grid.
  const double first = -kGrid * (kBuildingsPerSide - 2) / 2;
  x = first + kGrid * (n % (kBuildingsPerSide - 1));
  z = first + kGrid * (n / (kBuildingsPerSide - 1));
}

}  // namespace

std::string TrafficSceneJson(int cars) {
  json objects = json::array();
  // Comes to 800, past the outermost building walls at 675 + 10 = 685.
  const double reach = kGrid * kBuildingsPerSide / 2 + 50;
  objects.push_back(
      Static("Ground", "road", Vector(0, kGroundTop - 0.5, 0), Vector(reach, 0.5, reach)));
  json buildings = json::array();
  // Building centres run from -675 to 675. Their half height of 6 is added to the ground's top so
  // that they stand on it.
  const double first = -kGrid * (kBuildingsPerSide - 1) / 2;
  for (int i = 0; i < kBuildingsPerSide * kBuildingsPerSide; ++i)
    buildings.push_back(Static("Building" + std::to_string(i), "building",
                               Vector(first + kGrid * (i % kBuildingsPerSide), kGroundTop + 6,
                                      first + kGrid * (i / kBuildingsPerSide)),
                               Vector(10, 6, 10)));
  objects.push_back({{"name", "Buildings"}, {"children", buildings}});
  // The volumes stand at the loops' centres, inside them: near the cars, never entered.
  json volumes = json::array();
  // Volumes take gaps 0 to 19 whatever the car count, so with 5 cars only the first 5 have a car
  // circling them.
  for (int i = 0; i < kVolumes; ++i) {
    double x, z;
    GapCentre(i, x, z);
    volumes.push_back(
        {{"name", "Volume" + std::to_string(i)},
         {"tag", "checkpoint"},
         {"position", Vector(x, 0, z)},
         {"components",
          json::array({{{"type", "BoxVolume"}, {"fields", {{"halfSize", Vector(4, 2, 4)}}}}})}});
  }
  objects.push_back({{"name", "Volumes"}, {"children", volumes}});
  json routes = json::array(), carObjects = json::array();
  for (int c = 0; c < cars; ++c) {
    double cx, cz;
    GapCentre(c, cx, cz);
    json waypoints = json::array();
    // Anticlockwise seen from above, starting at the loop's south point, heading east.
    for (int w = 0; w < kWaypoints; ++w) {
      // Waypoint 0 is (cx, cz - 30) and waypoint 10, a quarter of the way round, is (cx + 30, cz).
      double a = 2 * kPi * w / kWaypoints;
      waypoints.push_back({{"name", "W" + std::to_string(w)},
                           {"position", Vector(cx + kLoopRadius * std::sin(a), 0,
                                               cz - kLoopRadius * std::cos(a))}});
    }
    // Has to match the Routes group and the loop's name below, or the driver's route would point
    // at nothing.
    const std::string route = "Routes/Loop" + std::to_string(c);
    routes.push_back({{"name", "Loop" + std::to_string(c)},
                      {"components", json::array({{{"type", "Route"}}})},
                      {"children", waypoints}});
    // The car starts on waypoint 0, turned 90 degrees to face along the loop's first stretch.
    carObjects.push_back(
        {{"name", "Car" + std::to_string(c)},
         {"position", Vector(cx, 0, cz - kLoopRadius)},
         {"rotation", Vector(0, 90, 0)},
         {"components",
          json::array({{{"type", "Rigidbody"}},
                       {{"type", "VehicleController"}},
                       {{"type", "ComputerDriver"},
                        {"fields", {{"route", route}, {"speed", 50.0}, {"loop", true}}}}})}});
  }
  objects.push_back({{"name", "Routes"}, {"children", routes}});
  objects.push_back({{"name", "Cars"}, {"children", carObjects}});
  return json{{"gravity", true}, {"objects", objects}}.dump();
}

}  // namespace tarmac::bench
