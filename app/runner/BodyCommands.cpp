// The commands that move bodies as a driver or the physics would, and the driver's own input:
// holding a speed or a slide, placing a body in, beside or against another, and driving a route.
#include <algorithm>
#include <cmath>

#include "app/DrivingInput.hpp"
#include "app/runner/ScenarioRun.hpp"
#include "platform/packages/Route.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/BoxVolume.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace tarmac {

namespace {

// How long `drive to` may take before the scenario fails.
constexpr double kDriveLimitSeconds = 600;
// A body left outside a volume clears it by this much, metres.
constexpr double kLeaveClearance = 0.1;
// A body placed against another overlaps it by this much, so the next step sees the contact.
constexpr double kContactDepth = 0.05;

// Why the car cannot hold a speed now, or empty: a hidden car, a disabled controller or a
// stopped engine only coasts, so a speed given to it would pass unseen.
std::string CannotDrive(const GameObject& car, const VehicleController& controller) {
  if (!car.activeInHierarchy()) return car.TraceName() + " is inactive";
  if (!controller.enabled()) return "the VehicleController of " + car.TraceName() + " is disabled";
  if (!controller.engineRunning()) return "the engine of " + car.TraceName() + " is off";
  return {};
}

// speed KMH [of BODY], slide MS [of BODY]
struct SpeedArgs {
  double speed = 0;
  std::string body;  // empty: the player's car
  auto Fields() const { return std::tie(speed, body); }
};

void Speed(ScenarioRun& run, const SpeedArgs& a) {
  GameObject& body = run.Body(a.body);
  if (auto* controller = body.GetComponent<VehicleController>()) {
    if (a.speed > 0)
      if (std::string why = CannotDrive(body, *controller); !why.empty())
        run.Fail("speed: " + why + ", so it cannot hold " + Number(a.speed) + " km/h");
    controller->Cruise(a.speed);
    return;
  }
  if (a.speed > 0 && !body.activeInHierarchy())
    run.Fail("speed: " + body.TraceName() + " is inactive, so it cannot hold " + Number(a.speed) +
             " km/h");
  run.Need<Rigidbody>(body, "VehicleController or Rigidbody").velocity =
      body.forward() * (a.speed / 3.6);
}

void Slide(ScenarioRun& run, const SpeedArgs& a) {
  GameObject& body = run.Body(a.body);
  if (auto* controller = body.GetComponent<VehicleController>()) {
    controller->Slide(a.speed);
    return;
  }
  auto& rb = run.Need<Rigidbody>(body, "VehicleController or Rigidbody");
  Vec3 right = ForwardOf({0, body.WorldRotation().y + 90, 0});
  rb.velocity += right * (a.speed - Dot(rb.velocity, right));
}

// input THROTTLE BRAKE STEER [HANDBRAKE]: the throttle -1..1 (below 0 reverses), the brake and
// handbrake 0..1, the wheel -1..1.
struct InputArgs {
  DrivingInput input;
  auto Fields() const {
    return std::tie(input.throttle, input.brake, input.steer, input.handbrake);
  }
};

void ParseInput(LineReader& r, InputArgs& a) {
  auto within = [&](const char* what, double low, double high) {
    double value = r.Number(what);
    if (value < low || value > high)
      r.Fail("input: " + std::string(what) + " must be " + (low < 0 ? "-1" : "0") + " to 1");
    return value;
  };
  a.input.throttle = within("the throttle", -1, 1);
  a.input.brake = within("the brake", 0, 1);
  a.input.steer = within("the steer", -1, 1);
  if (!r.AtEnd()) a.input.handbrake = within("the handbrake", 0, 1);
}

// Input that no car takes is allowed, as a recorded session carries it (the release it records
// as the driving screen goes, also into a scene without a car): the car holds it if there is
// one, and the timeline says so once, when input starts being ignored.
void TakeInput(ScenarioRun& run, const InputArgs& a) {
  Game& game = run.SceneGame();
  GameObject* car = game.vehicles().playerVehicle();
  auto* controller = car ? car->GetComponent<VehicleController>() : nullptr;
  if (controller) ApplyDrivingInput(*controller, AsPlayerMeansIt(*controller, a.input));
  std::string ignored = !car          ? "the scene has no player's car"
                        : !controller ? car->TraceName() + " has no VehicleController"
                                      : CannotDrive(*car, *controller);
  if (!ignored.empty() && !run.inputIgnored())
    run.RunnerLine(game, "ignored", "input", "no car takes the input: " + ignored);
  run.inputIgnored() = !ignored.empty();
}

// Only active objects with enabled bodies and volumes take part in physics: placing one that
// does not would report nothing, and the scenario would go on as if it had.
void MustTakePart(ScenarioRun& run, const GameObject& object, const Component& part) {
  const std::string& verb = run.command().verb;
  if (!object.activeInHierarchy())
    run.Fail(verb + ": " + object.TraceName() + " is inactive, so no physics step reports it");
  if (!part.enabled())
    run.Fail(verb + ": the " + part.TypeName() + " of " + object.TraceName() +
             " is disabled, so no physics step reports it");
}

// enter VOLUME [by BODY], leave VOLUME [by BODY], collide BODY2 [by BODY]
struct PlaceInArgs {
  std::string place;  // the volume, or the body touched
  std::string body;   // empty: the player's car
  auto Fields() const { return std::tie(place, body); }
};

void ParseVolumeByBody(LineReader& r, PlaceInArgs& a) {
  a.place = r.Name("the volume");
  a.body = r.OptionalBody("by");
}

constexpr const char* kVolumeAndBodyNeeds =
    "a BoxVolume on VOLUME and a Rigidbody on the body, both active and enabled";

// The volume and the body of enter and leave, both taking part in physics.
std::pair<BoxVolume&, Rigidbody&> VolumeAndBody(ScenarioRun& run, const PlaceInArgs& a) {
  GameObject& volumeObject = run.Object(a.place);
  auto& volume = run.Need<BoxVolume>(volumeObject, "BoxVolume");
  GameObject& body = run.Body(a.body);
  auto& rb = run.Need<Rigidbody>(body, "Rigidbody");
  MustTakePart(run, volumeObject, volume);
  MustTakePart(run, body, rb);
  return {volume, rb};
}

void Enter(ScenarioRun& run, const PlaceInArgs& a) {
  auto [volume, rb] = VolumeAndBody(run, a);
  rb.Teleport(volume.worldCenter(), rb.gameObject().WorldRotation());
}

void Leave(ScenarioRun& run, const PlaceInArgs& a) {
  auto [volume, rb] = VolumeAndBody(run, a);
  Vec3 outside = volume.worldCenter();
  outside.x += volume.halfSize().x + rb.halfSize().x + kLeaveClearance;
  rb.Teleport(outside, rb.gameObject().WorldRotation());
}

void Collide(ScenarioRun& run, const PlaceInArgs& a) {
  GameObject& other = run.Object(a.place);
  GameObject& body = run.Body(a.body);
  auto& rb = run.Need<Rigidbody>(body, "Rigidbody");
  Vec3 centre, half;
  if (auto* box = other.GetComponent<BoxVolume>()) {
    MustTakePart(run, other, *box);
    centre = box->worldCenter();
    half = box->halfSize();
  } else {
    auto& otherBody = run.Need<Rigidbody>(other, "Rigidbody or BoxVolume");
    MustTakePart(run, other, otherBody);
    centre = other.WorldPosition();
    half = otherBody.halfSize();
  }
  MustTakePart(run, body, rb);
  // Every collide is one new touch: a touch the two are still in (or left too briefly to have
  // ended) ends here, as if the body had backed off, so the next step reports a new one.
  PhysicsWorld& physics = run.game().physics();
  physics.Forget({PhysicsReport::Kind::Collision, &body, &other});
  physics.Forget({PhysicsReport::Kind::Collision, &other, &body});
  Vec3 touching = centre;
  touching.x += std::max(0.0, half.x + rb.halfSize().x - kContactDepth);
  rb.Teleport(touching, body.rotation);
}

// teleport PATH [BODY]
void Teleport(ScenarioRun& run, const PlaceInArgs& a) {
  GameObject& place = run.Object(a.place);
  GameObject& body = run.Body(a.body);
  if (auto* rb = body.GetComponent<Rigidbody>()) {
    rb->Teleport(place.WorldPosition(), place.WorldRotation());
  } else {
    body.SetWorldPosition(place.WorldPosition());
    body.SetWorldRotation(place.WorldRotation());
  }
}

// place BODY at PATH [offset X Y Z]
struct PlaceArgs {
  std::string body;
  std::string place;
  Vec3 offset;  // world axes
  auto Fields() const { return std::tie(body, place, offset); }
};

void ParsePlace(LineReader& r, PlaceArgs& a) {
  a.body = r.Name("the body");
  if (!r.PeekWord("at")) r.Fail("place: expected \"place BODY at PATH offset X Y Z\"");
  r.Next("at");
  a.place = r.Name("the path");
  if (r.AtEnd()) return;
  if (!r.PeekWord("offset")) r.Fail("place: expected \"offset X Y Z\", found " + r.Peek().text);
  r.Next("offset");
  a.offset.x = r.Number("X");
  a.offset.y = r.Number("Y");
  a.offset.z = r.Number("Z");
}

// Any object may be placed; a body is teleported so that the next physics step sees it where it
// now stands.
void Place(ScenarioRun& run, const PlaceArgs& a) {
  GameObject& place = run.Object(a.place);
  GameObject& body = run.Object(a.body);
  Vec3 at = place.WorldPosition() + a.offset;
  if (auto* rb = body.GetComponent<Rigidbody>())
    rb->Teleport(at, body.WorldRotation());
  else
    body.SetWorldPosition(at);
}

// drive to VOLUME at KMH [by BODY]
struct DriveArgs {
  std::string volume;
  double kmh = 0;
  std::string body;  // empty: the player's car
  auto Fields() const { return std::tie(volume, kmh, body); }
};

void ParseDrive(LineReader& r, DriveArgs& a) {
  if (!r.PeekWord("to")) r.Fail("drive: expected \"drive to VOLUME at KMH\"");
  r.Next("to");
  a.volume = r.Name("the volume");
  if (!r.PeekWord("at")) r.Fail("drive: expected \"at KMH\" after the volume");
  r.Next("at");
  a.kmh = r.NonNegative("the speed");
  a.body = r.OptionalBody("by");
}

GameObject& ActiveRoute(ScenarioRun& run, Game& game) {
  for (GameObject* o : game.scene()->Order())
    if (o->activeInHierarchy() && o->GetComponent<Route>()) return *o;
  run.Fail("drive: no active object carries a Route in scene \"" + game.ActiveSceneName() + "\"");
}

bool Overlaps(const Vec3& a, const Vec3& ha, const Vec3& b, const Vec3& hb) {
  return std::abs(a.x - b.x) <= ha.x + hb.x && std::abs(a.y - b.y) <= ha.y + hb.y &&
         std::abs(a.z - b.z) <= ha.z + hb.z;
}

// The half extents, along the world's axes, of a box turned by euler: a turned car or volume
// reaches as far as its corners do.
Vec3 WorldHalf(const Vec3& half, const Vec3& euler) {
  Mat3 r = RotationOf(euler);
  Vec3 out;
  double* axes[] = {&out.x, &out.y, &out.z};
  for (int i = 0; i < 3; ++i)
    *axes[i] =
        std::abs(r.m[i][0]) * half.x + std::abs(r.m[i][1]) * half.y + std::abs(r.m[i][2]) * half.z;
  return out;
}

enum class Arrival { OnTheWay, Reached, Gone };

// Whether the body has entered the volume. A volume that the game hides or removes as the car
// arrives counts as reached when the car was within a step of it the frame before.
Arrival CheckArrival(GameObject& body, Rigidbody& rb, GameObject* volume, double dt, bool& near) {
  auto* box = volume && volume->activeInHierarchy() ? volume->GetComponent<BoxVolume>() : nullptr;
  if (!box) return near ? Arrival::Reached : Arrival::Gone;
  // The body's box as the physics tests it against triggers: turned with the body.
  Vec3 half = rb.WorldExtent();
  if (Overlaps(body.WorldPosition(), half, box->worldCenter(), box->halfSize()))
    return Arrival::Reached;
  // The physics sees turned boxes: a turned car's corner may set the volume off before the
  // unturned boxes above meet, so nearness counts the corners.
  double margin = rb.velocity.Length() * dt * 2 + 0.5;
  near = Overlaps(body.WorldPosition(),
                  WorldHalf(rb.halfSize(), body.WorldRotation()) + Vec3{margin, margin, margin},
                  box->worldCenter(), WorldHalf(box->halfSize(), volume->WorldRotation()));
  return Arrival::OnTheWay;
}

// At time scale 0 game time stands still; this many frames end the drive all the same.
std::int64_t DriveFrameLimit(std::int64_t framesFor600Seconds) {
  return framesFor600Seconds * 100;
}

void Drive(ScenarioRun& run, const DriveArgs& a) {
  Game& game = run.SceneGame();
  GameObject& volumeObject = run.Object(a.volume);
  run.Need<BoxVolume>(volumeObject, "BoxVolume");
  GameObject& bodyObject = run.Body(a.body);
  auto& controller = run.Need<VehicleController>(bodyObject, "VehicleController");
  run.Need<Rigidbody>(bodyObject, "Rigidbody");
  controller.FollowRoute(ActiveRoute(run, game), a.kmh);
  ObjectRef volumeRef = volumeObject.ref(), bodyRef = bodyObject.ref();
  std::string name = volumeObject.TraceName();
  const Scene* scene = game.scene();
  double start = game.time();
  bool near = false;
  const std::int64_t frameLimit = DriveFrameLimit(run.FramesFor(kDriveLimitSeconds));
  for (std::int64_t frame = 0; game.time() - start < kDriveLimitSeconds && frame < frameLimit;
       ++frame) {
    run.Frame(game);
    if (game.scene() != scene)
      run.Fail("drive: scene \"" + game.ActiveSceneName() + "\" was loaded on the way to " + name);
    GameObject* body = bodyRef.get();
    if (!body) run.Fail("drive: the body was removed on the way to " + name);
    switch (CheckArrival(*body, *body->GetComponent<Rigidbody>(), volumeRef.get(),
                         game.fixedDeltaTime(), near)) {
      case Arrival::Reached:
        return;
      case Arrival::Gone:
        run.Fail("drive: " + name + " went away before the body reached it");
      case Arrival::OnTheWay:
        break;
    }
  }
  Vec3 at = bodyObject.position;
  run.Fail("drive: did not reach " + name + " within " + Number(kDriveLimitSeconds) +
           " s of game time (the body stopped at " + Number(at.x) + ", " + Number(at.y) + ", " +
           Number(at.z) + ")");
}

}  // namespace

std::vector<CommandSpec> BodyCommands() {
  using G = CommandGroup;
  return {
      Act<SpeedArgs>(
          "speed", G::Acting, {"speed KMH [of BODY]"},
          "the body (default: the player's car) holds that speed along its heading, as "
          "its vehicle controller reports it, until changed; drag set by the game "
          "slows it as the vehicle model does. `speed 50`, `speed 0 of Truck`",
          // A car is set moving forward; a controller takes no negative cruise speed.
          [](LineReader& r, SpeedArgs& a) {
            a.speed = r.NonNegative("the speed");
            a.body = r.OptionalBody("of");
          },
          Speed)
          .Needs("a VehicleController or a Rigidbody on the body; above 0 also an active body, "
                 "and a car's VehicleController enabled with its engine running (a car that "
                 "cannot drive only coasts)"),
      Act<SpeedArgs>(
          "slide", G::Acting, {"slide MS [of BODY]"},
          "the body also moves sideways at MS metres per second (positive to the right of its "
          "heading), held until changed, while `speed` sets the forward part; drag slows both. A "
          "drift score reads it as the car's sideways velocity. `slide 2`, `slide 0 of Truck`",
          [](LineReader& r, SpeedArgs& a) {
            a.speed = r.Number("the sideways speed");
            a.body = r.OptionalBody("of");
          },
          Slide)
          .Needs("a VehicleController or a Rigidbody on the body"),
      Act<InputArgs>(
          "input", G::Acting, {"input THROTTLE BRAKE STEER [HANDBRAKE]"},
          "the player's driving input, held until the next: the throttle -1 (full reverse) to 1, "
          "the brake and handbrake 0 to 1, the wheel -1 (left) to 1 (right), as a browser "
          "session records it; the brake alone given at a standstill (or while reversing) "
          "reverses, as the browser's brake pedal does. `input 1 0 -0.5`, `input -1 0 0`, "
          "`input 0 0 0 1`",
          ParseInput, TakeInput)
          .Needs("a loaded scene. No car has to take it, as a recorded session carries such "
                 "input: with no player's car, or one that cannot drive (inactive, its "
                 "VehicleController disabled, its engine off), the car holds it if there is one, "
                 "and the timeline says so once, in an `ignored` line, when input starts being "
                 "ignored"),
      Act<PlaceInArgs>("enter", G::Acting, {"enter VOLUME [by BODY]"},
                       "place the body at the trigger volume's centre; the next physics step "
                       "reports the enter, and every later step a stay while it rests there. "
                       "`enter tag:finishL2`",
                       ParseVolumeByBody, Enter)
          .Needs(kVolumeAndBodyNeeds),
      Act<PlaceInArgs>("leave", G::Acting, {"leave VOLUME [by BODY]"},
                       "place the body just outside the volume (beside it along x); the next step "
                       "reports the leave. `leave tag:stopzone`",
                       ParseVolumeByBody, Leave)
          .Needs(kVolumeAndBodyNeeds),
      Act<PlaceInArgs>(
          "collide", G::Acting, {"collide BODY2 [by BODY]"},
          "place the body touching BODY2 (a solid box or another body); the next "
          "step reports one new collision: a touch the two are still in ends first, "
          "as if the body had backed off. `collide tag:barrier`",
          [](LineReader& r, PlaceInArgs& a) {
            a.place = r.Name("the body touched");
            a.body = r.OptionalBody("by");
          },
          Collide)
          .Needs("a Rigidbody on the body and a BoxVolume or a Rigidbody on BODY2, all active "
                 "and enabled"),
      Act<PlaceInArgs>(
          "teleport", G::Acting, {"teleport PATH [BODY]"},
          "the body takes the position and rotation of the object at PATH: "
          "`teleport GameManager.StartPoints[1]`",
          [](LineReader& r, PlaceInArgs& a) {
            a.place = r.Name("the path");
            a.body = r.OptionalName();
          },
          Teleport),
      Act<PlaceArgs>("place", G::Acting, {"place BODY at PATH [offset X Y Z]"},
                     "the body (or any object, with or without a body) stands exactly at the "
                     "object's position plus the offset in metres along the world's axes, keeping "
                     "its own rotation; a body's next physics step sees it there. `place car at "
                     "@PlayerStayInRadiusMeters offset 0 0 49.5`",
                     ParsePlace, Place),
      Act<DriveArgs>("drive", G::Acting, {"drive to VOLUME at KMH [by BODY]"},
                     "follow the active route (the first active object carrying a `Route`, its "
                     "children the waypoints) at that cruise speed until the body enters VOLUME; "
                     "fails after 600 s of game time. The car keeps following the route "
                     "afterwards. `drive to tag:finishL1 at 40`",
                     ParseDrive, Drive)
          .Needs("a VehicleController and a Rigidbody on the body, a BoxVolume on VOLUME and an "
                 "active object carrying a `Route`")
          .PlaysFor<DriveArgs>([](const DriveArgs&, int fps) {
            return static_cast<double>(DriveFrameLimit(std::llround(kDriveLimitSeconds * fps))) /
                   fps;
          }),
  };
}

}  // namespace tarmac
