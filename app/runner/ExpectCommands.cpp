// The expectations on what the game holds now: objects, components, texts, preferences and
// process-wide values, the scene, time and sound, bodies, audio and declared fields. Each returns
// what it found when it does not hold, so that `within` can wait for it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/runner/PathResolver.hpp"
#include "app/runner/ScenarioFields.hpp"
#include "app/runner/ScenarioRun.hpp"
#include "app/runner/VisibleCheck.hpp"
#include "platform/components/AudioSource.hpp"
#include "platform/components/Button.hpp"
#include "platform/components/InputField.hpp"
#include "platform/components/Text.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

namespace {

// How far from an expected position `expect at` still holds, metres.
constexpr double kPositionTolerance = 0.001;
// How far a number read by `expect field` may be from the one expected.
constexpr double kFieldTolerance = 0.001;
// `expect speed` compares what the dashboard would show.
constexpr double kSpeedToleranceKmh = 0.1;

// The slack is relative to the wanted value b above 1 and absolute below it: 1.5e-8 around 15,
// 1e-9 around 0. It lets rounding pass while a difference anyone would write still fails.
bool Near(double a, double b) {
  return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// expect active|inactive PATH
Check ExpectActive(ScenarioRun& run, const PathArgs& a) {
  // One function serves both verbs, and the verb is the sole sign of which was written. Whatever
  // is not exactly "expect active" is read as inactive, so the spelling must match the table in
  // ExpectCommands.
  bool want = run.command().verb == "expect active";
  return run.OnObject(a.path, [&](GameObject& o) -> Check {
    // The object's own flag, whatever its parents are: an object switched on under a hidden parent
    // meets `expect active` but not `expect shown`.
    if (o.activeSelf() == want) return {};
    return Expected(o.TraceName() + (want ? " active" : " inactive"),
                    o.activeSelf() ? "active" : "inactive");
  });
}

// expect shown PATH
Check ExpectShown(ScenarioRun& run, const PathArgs& a) {
  return run.OnObject(a.path, [&](GameObject& o) -> Check {
    if (o.activeInHierarchy()) return {};
    // An own flag that is on while the hierarchy's is off means that some parent is off, so the
    // message points there.
    return Expected(o.TraceName() + " shown",
                    o.activeSelf() ? "hidden (it is active, a parent is not)" : "hidden");
  });
}

// expect absent PATH
Check ExpectAbsent(ScenarioRun& run, const PathArgs& a) {
  // Find hands back either the object or an error text; here the error is the wanted result, so
  // the check takes it itself instead of going through OnObject.
  auto found = run.Find(a.path);
  if (std::holds_alternative<std::string>(found)) return {};
  GameObject* o = std::get<GameObject*>(found);
  return Expected(a.path + " absent", o->TraceName() + " present");
}

// expect enabled|disabled PATH:TYPE
struct EnabledArgs {
  std::string path;
  std::string type;
  auto Fields() const { return std::tie(path, type); }
};

void ParseEnabled(LineReader& r, EnabledArgs& a) {
  std::string spec = r.Name("PATH:TYPE");
  // The last colon splits the two, so that the path may hold colons of its own: `tag:car:Camera`
  // gives the path `tag:car` and the type `Camera`.
  std::size_t colon = spec.rfind(':');
  // "tag:TAG" alone has its colon in the path, not before a type.
  if (colon == std::string::npos || colon + 1 == spec.size() ||
      (spec.rfind("tag:", 0) == 0 && colon == 3))
    r.Fail(r.verb() + ": expected PATH:TYPE, found " + spec);
  a.path = spec.substr(0, colon);
  a.type = spec.substr(colon + 1);
}

Check ExpectEnabled(ScenarioRun& run, const EnabledArgs& a) {
  const std::string& verb = run.command().verb;
  bool want = verb == "expect enabled";
  // An unknown class is a mistake in the scenario that no later frame can mend, so it fails the
  // run instead of returning a result that `within` would go on waiting on.
  if (!run.SceneGame().registry().Find(a.type)) run.Fail(verb + ": no component class " + a.type);
  return run.OnObject(a.path, [&](GameObject& o) -> Check {
    Component* component = o.GetComponent(a.type);
    std::string what = o.TraceName() + ":" + a.type;
    // An object without the component meets neither verb: `expect disabled` also asks for a
    // component that is there.
    if (!component) return Expected(what + (want ? " enabled" : " disabled"), "no such component");
    if (component->enabled() == want) return {};
    return Expected(what + (want ? " enabled" : " disabled"),
                    component->enabled() ? "enabled" : "disabled");
  });
}

// expect interactable|locked PATH
Check ExpectInteractable(ScenarioRun& run, const PathArgs& a) {
  bool want = run.command().verb == "expect interactable";
  return run.OnComponent<Button>(a.path, "Button", [&](GameObject& o, Button& b) -> Check {
    if (b.interactable() == want) return {};
    return Expected(o.TraceName() + (want ? " interactable" : " locked"),
                    b.interactable() ? "interactable" : "locked");
  });
}

// expect text PATH "TEXT"
Check ExpectText(ScenarioRun& run, const PathTextArgs& a) {
  return run.OnObject(a.path, [&](GameObject& o) -> Check {
    const std::string* text = nullptr;
    // A Text wins when the object carries both, and the InputField is then not looked at.
    if (auto* label = o.GetComponent<Text>())
      text = &label->text();
    else if (auto* field = o.GetComponent<InputField>())
      text = &field->text();
    if (!text) return Expected(o.TraceName() + " with a Text", "none");
    if (*text == a.text) return {};
    return Expected(o.TraceName() + " text " + QuoteText(a.text), QuoteText(*text));
  });
}

// expect pref KEY INT|"TEXT"|absent
struct PrefExpectArgs {
  std::string key;
  ActionArg value;  // none: absent
  auto Fields() const { return std::tie(key, value); }
};

void ParsePrefExpectation(LineReader& r, PrefExpectArgs& a) {
  a.key = r.Name("the key");
  // No value is read after `absent`; a.value keeps its initial state, which ExpectPref takes as a
  // wish for no stored entry.
  if (r.PeekWord("absent")) {
    r.Next("absent");
    return;
  }
  a.value = r.IntOrText("the value");
}

// Numbers are written bare and texts quoted, so a message tells a stored "1" from a stored 1.
std::string Describe(const PreferenceValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return QuoteText(std::get<std::string>(value));
}

std::string Describe(const ActionArg& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return QuoteText(*s);
  return "absent";
}

Check ExpectPref(ScenarioRun& run, const PrefExpectArgs& a) {
  std::optional<PreferenceValue> stored = run.game().prefs().store().Find(a.key);
  std::string found = stored ? Describe(*stored) : "absent";
  bool holds = false;
  // Type and value both have to match: a stored text "1" does not meet `expect pref KEY 1`, and a
  // missing key meets neither a number nor a text.
  if (auto* i = std::get_if<int>(&a.value))
    holds = stored && std::holds_alternative<std::int32_t>(*stored) &&
            std::get<std::int32_t>(*stored) == *i;
  else if (auto* s = std::get_if<std::string>(&a.value))
    holds = stored && std::holds_alternative<std::string>(*stored) &&
            std::get<std::string>(*stored) == *s;
  else
    holds = !stored;
  if (holds) return {};
  return Expected("pref " + a.key + " " + Describe(a.value), found);
}

// expect value CLASS.NAME N
struct ValueExpectArgs {
  std::string name;
  int value = 0;
  auto Fields() const { return std::tie(name, value); }
};

Check ExpectValue(ScenarioRun& run, const ValueExpectArgs& a) {
  std::int32_t found = run.ProcessValue(a.name);
  if (found == a.value) return {};
  return Expected(a.name + " " + Number(a.value), std::to_string(found));
}

// expect scene NAME
struct SceneExpectArgs {
  std::string scene;
  auto Fields() const { return std::tie(scene); }
};

Check ExpectScene(ScenarioRun& run, const SceneExpectArgs& a) {
  const std::string& found = run.game().ActiveSceneName();
  if (found == a.scene) return {};
  // An empty name means that no scene is active, and the message says so instead of ending in a
  // blank.
  return Expected("scene " + a.scene, found.empty() ? "no scene" : "scene " + found);
}

// expect timescale X, expect volume X
struct AmountArgs {
  double amount = 0;
  auto Fields() const { return std::tie(amount); }
};

Check ExpectTimeScale(ScenarioRun& run, const AmountArgs& a) {
  double found = run.game().timeScale();
  // Near instead of ==, so that a scale the game computed, such as 0.1 + 0.2 for 0.3, still
  // matches.
  if (Near(found, a.amount)) return {};
  return Expected("time scale " + Number(a.amount), Number(found));
}

Check ExpectVolume(ScenarioRun& run, const AmountArgs& a) {
  double found = run.game().listener().volume();
  if (Near(found, a.amount)) return {};
  return Expected("listener volume " + Number(a.amount), Number(found));
}

// expect speed [above|below] KMH [of BODY]
struct SpeedExpectArgs {
  // Stays Equal unless `above` or `below` was written; it chooses both the test and the wording of
  // the message in ExpectSpeed.
  Compare compare = Compare::Equal;
  double kmh = 0;
  std::string body;  // empty: the player's car
  auto Fields() const { return std::tie(compare, kmh, body); }
};

Check ExpectSpeed(ScenarioRun& run, const SpeedExpectArgs& a) {
  return run.OnObject(ScenarioRun::BodyPath(a.body), [&](GameObject& o) -> Check {
    double found = 0;
    // The controller's own speed comes first, as `speed` sets it there too. Without one, the
    // length of the body's velocity is turned from m/s into km/h, 10 m/s giving 36; it has no sign
    // and includes sideways and vertical motion.
    if (auto* controller = o.GetComponent<VehicleController>())
      found = controller->speedKmh();
    else if (auto* rb = o.GetComponent<Rigidbody>())
      found = rb->velocity.Length() * 3.6;
    else
      return Expected(o.TraceName() + " with a VehicleController", "none");
    // Above and below are strict and have no slack: exactly 20 is not above 20. Without either
    // word 0.1 km/h is allowed, so 49.95 meets 50 and 49.8 does not.
    bool holds = a.compare == Compare::Above   ? found > a.kmh
                 : a.compare == Compare::Below ? found < a.kmh
                                               : std::abs(found - a.kmh) <= kSpeedToleranceKmh;
    if (holds) return {};
    char text[32];
    // Two decimals show a miss just outside the tolerance, such as 50.15 against 50; snprintf cuts
    // the text to the buffer if it is too long.
    std::snprintf(text, sizeof text, "%.2f km/h", found);
    const char* how = a.compare == Compare::Above   ? " above "
                      : a.compare == Compare::Below ? " below "
                                                    : " at ";
    return Expected(o.TraceName() + how + Number(a.kmh) + " km/h", text);
  });
}

// expect drag X [of BODY]
struct DragArgs {
  double drag = 0;
  std::string body;
  auto Fields() const { return std::tie(drag, body); }
};

Check ExpectDrag(ScenarioRun& run, const DragArgs& a) {
  return run.OnComponent<Rigidbody>(
      ScenarioRun::BodyPath(a.body), "Rigidbody", [&](GameObject& o, Rigidbody& rb) -> Check {
        if (Near(rb.drag(), a.drag)) return {};
        return Expected(o.TraceName() + " drag " + Number(a.drag), Number(rb.drag()));
      });
}

// expect kinematic|dynamic [BODY]
struct BodyArgs {
  std::string body;
  auto Fields() const { return std::tie(body); }
};

void ParseBodyOnly(LineReader& r, BodyArgs& a) {
  // Left out, the name is empty, and ExpectKinematic checks the player's car.
  a.body = r.OptionalName();
}

Check ExpectKinematic(ScenarioRun& run, const BodyArgs& a) {
  bool want = run.command().verb == "expect kinematic";
  return run.OnComponent<Rigidbody>(
      ScenarioRun::BodyPath(a.body), "Rigidbody", [&](GameObject& o, Rigidbody& rb) -> Check {
        if (rb.isKinematic() == want) return {};
        return Expected(o.TraceName() + (want ? " kinematic" : " dynamic"),
                        rb.isKinematic() ? "kinematic" : "dynamic");
      });
}

// expect at PATH [BODY]
struct AtArgs {
  std::string place;
  std::string body;
  auto Fields() const { return std::tie(place, body); }
};

Check ExpectAt(ScenarioRun& run, const AtArgs& a) {
  return run.OnObject(a.place, [&](GameObject& place) -> Check {
    // The body is looked up inside the place's callback because the check needs both objects; its
    // result is passed straight out as the outer one.
    return run.OnObject(ScenarioRun::BodyPath(a.body), [&](GameObject& body) -> Check {
      // World positions, so parents do not matter; rotation is not compared. The distance is taken
      // over all three axes: 0.0005 m off on each makes 0.00087 m and holds, 0.0008 m on two makes
      // 0.00113 m and fails.
      Vec3 d = body.WorldPosition() - place.WorldPosition();
      if (d.Length() <= kPositionTolerance) return {};
      return Expected(body.TraceName() + " at " + place.TraceName(),
                      Number(d.Length()) + " m away");
    });
  });
}

// expect visible BODY
Check ExpectVisible(ScenarioRun& run, const PathArgs& a) {
  return run.OnObject(
      a.path, [&](GameObject& body) { return CheckVisible(*run.SceneGame().scene(), body); });
}

// expect playing|silent PATH
Check ExpectPlaying(ScenarioRun& run, const PathArgs& a) {
  bool want = run.command().verb == "expect playing";
  return run.OnComponent<AudioSource>(
      a.path, "AudioSource", [&](GameObject& o, AudioSource& audio) -> Check {
        if (audio.isPlaying() == want) return {};
        return Expected(o.TraceName() + (want ? " playing" : " silent"),
                        audio.isPlaying() ? "playing" : "silent");
      });
}

// expect field CLASS.FIELD[i] VALUE, expect field PATH:TYPE.PROPERTY[i] VALUE,
// expect field NAME above|below X
struct FieldExpectArgs {
  // The path is empty in the CLASS.FIELD form, which ReadField answers from an engine setting or
  // the scene's first such component.
  FieldName field;
  FieldValue value;
  Compare compare = Compare::Equal;
  double bound = 0;  // of above and below
  // The name's parts are tied one by one. bound is left out because for `above` and `below` value
  // holds the same number.
  auto Fields() const {
    return std::tie(field.path, field.type, field.property, field.index, value, compare);
  }
};

void ParseFieldExpectation(LineReader& r, FieldExpectArgs& a) {
  a.field = ReadFieldName(r, true);
  // Comparison fills compare and bound when `above` or `below` comes next. The bound is also
  // stored as a one-number value, so that ExpectField's test for the kind of value covers it too.
  if (r.Comparison("the bound", a.compare, a.bound))
    a.value = std::vector<double>{a.bound};
  else
    a.value = ReadFieldValue(r);
}

// Tells two failures apart. A class or setting that is not known fails the run at once; an object
// or component that is not there is returned in error, as a later frame may bring it and `within`
// can go on waiting.
FieldRead ReadField(ScenarioRun& run, const FieldName& name) {
  Game& game = run.game();
  const std::string& verb = run.command().verb;
  // Null for an engine setting, for Transform when it is not a registered class, and for a
  // mistyped name; the steps below sort these out in turn.
  const ComponentType* type = game.registry().Find(name.type);
  if (name.path.empty() && !type) {
    // Settings are tried after the registry, so a component class of the same name wins.
    if (std::optional<FieldRead> setting = ReadSetting(game, name.type, name.property, name.index))
      return *setting;
    std::string settings;
    // The list of settings goes into the message, since a mistyped class and a mistyped setting
    // look the same here.
    for (const std::string& setting : SettingNames()) settings += " " + setting;
    run.Fail(verb + ": no component class " + name.type +
             ", nor an engine setting (the settings:" + settings + ")");
  }
  // Transform needs no registered class, as ReadTransform takes it from the object itself. Past
  // this line a null type means Transform with a path: with an empty path, an unknown type has
  // already returned or failed.
  if (!type && name.type != "Transform") run.Fail(verb + ": no component class " + name.type);
  FieldRead missing;
  if (name.path.empty()) {
    Component* component = FirstComponent(run.SceneGame(), type->name);
    if (!component) {
      missing.error = "no " + type->name + " in scene \"" + game.ActiveSceneName() + "\"";
      return missing;
    }
    return ReadComponentProperty(*component, name.property, name.index);
  }
  auto found = run.Find(name.path);
  if (auto* error = std::get_if<std::string>(&found)) {
    missing.error = *error;
    return missing;
  }
  GameObject& object = *std::get<GameObject*>(found);
  if (!type) return ReadTransform(object, name.property, name.index);
  Component* component = object.GetComponent(type->name);
  if (!component) {
    // Expected returns a Check, which holds its text here; value() takes that text out for the
    // error field.
    missing.error = Expected(object.TraceName() + " with a " + type->name, "none").value();
    return missing;
  }
  return ReadComponentProperty(*component, name.property, name.index);
}

// One element reads as "a number"; a vector of any other size, even an empty one, as "numbers".
const char* KindOf(const FieldValue& value) {
  if (std::holds_alternative<bool>(value)) return "true or false";
  if (std::holds_alternative<std::string>(value)) return "a text";
  return std::get<std::vector<double>>(value).size() == 1 ? "a number" : "numbers";
}

Check ExpectField(ScenarioRun& run, const FieldExpectArgs& a) {
  const std::string& verb = run.command().verb;
  std::string name = a.field.Text();
  FieldRead read = ReadField(run, a.field);
  // A malformed name stays wrong however long the game runs, so it fails the run, while a missing
  // value below is returned for `within` to try again.
  if (read.malformed) run.Fail(verb + " " + name + ": " + read.error);
  if (!read.value) return read.error;
  const FieldValue& found = *read.value;
  // Both are variants, and the same index means the same kind. This has to come before the
  // comparisons, as std::get on the wrong kind would throw.
  if (found.index() != a.value.index())
    run.Fail(verb + " " + name + ": it holds " + KindOf(found) + " (" + DescribeValue(found) +
             "), not " + KindOf(a.value));
  if (a.compare != Compare::Equal) {
    const auto& numbers = std::get<std::vector<double>>(found);
    // A vector has no single order, so one element must be picked: `position[2]` passes here,
    // `position` with its three numbers fails the run.
    if (numbers.size() != 1)
      run.Fail(verb + " " + name + ": above and below compare one number; it holds " +
               DescribeValue(found) + " (give one with [i])");
    bool above = a.compare == Compare::Above;
    // Strict and without tolerance, unlike the equality test: a value equal to the bound meets
    // neither word.
    if (above ? numbers[0] > a.bound : numbers[0] < a.bound) return {};
    return Expected(name + (above ? " above " : " below ") + Number(a.bound), DescribeValue(found));
  }
  bool holds = found == a.value;
  if (auto* numbers = std::get_if<std::vector<double>>(&found)) {
    const auto& wanted = std::get<std::vector<double>>(a.value);
    // The sizes are compared first, so the loop cannot read past the end of either list; a list
    // with one extra element fails however close the rest is. The loop ends at the first number
    // more than 0.001 off.
    holds = numbers->size() == wanted.size();
    for (std::size_t i = 0; holds && i < wanted.size(); ++i)
      holds = std::abs((*numbers)[i] - wanted[i]) <= kFieldTolerance;
  }
  if (holds) return {};
  return Expected(name + " " + DescribeValue(a.value), DescribeValue(found));
}

}  // namespace

// Opposite verbs such as active and inactive have entries of their own but share one parser and
// one check, which reads the verb to learn what is wanted. The second of such a pair has an empty
// description. Renaming a verb that a check compares with, such as "expect active", needs the same
// change in the check, or it would be taken for its opposite.
std::vector<CommandSpec> ExpectCommands() {
  return {
      Expect<PathArgs>("expect active", {"expect active PATH"},
                       "the object's own active flag: `expect inactive GameManager.PausePanel`",
                       ParsePath, ExpectActive),
      Expect<PathArgs>("expect inactive", {"expect inactive PATH"}, "", ParsePath, ExpectActive),
      Expect<PathArgs>("expect shown", {"expect shown PATH"},
                       "the object is active with all its parents: "
                       "`expect shown Player.YouWinPanel`",
                       ParsePath, ExpectShown),
      Expect<PathArgs>("expect absent", {"expect absent PATH"},
                       "the path finds nothing (removed, or never there): "
                       "`expect absent tag:pedestrian`",
                       ParsePath, ExpectAbsent),
      Expect<EnabledArgs>("expect enabled", {"expect enabled PATH:TYPE"},
                          "the component's enabled flag, a game class or an engine type: "
                          "`expect disabled \"Main Camera:Camera\"`",
                          ParseEnabled, ExpectEnabled),
      Expect<EnabledArgs>("expect disabled", {"expect disabled PATH:TYPE"}, "", ParseEnabled,
                          ExpectEnabled),
      Expect<PathArgs>("expect interactable", {"expect interactable PATH"},
                       "a button's interactable flag: `expect locked MainMenio.LevelBtn[3]`",
                       ParsePath, ExpectInteractable),
      Expect<PathArgs>("expect locked", {"expect locked PATH"}, "", ParsePath, ExpectInteractable),
      Expect<PathTextArgs>("expect text", {"expect text PATH \"TEXT\""},
                           "a text label (or input field) shows exactly TEXT: "
                           "`expect text MainMenio.coinText \"500\"`",
                           ParsePathAndText, ExpectText),
      Expect<PrefExpectArgs>(
          "expect pref",
          {"expect pref KEY VALUE", "expect pref KEY \"TEXT\"", "expect pref KEY absent"},
          "the stored value, integer or text: `expect pref Levels0 1`", ParsePrefExpectation,
          ExpectPref),
      Expect<ValueExpectArgs>(
          "expect value", {"expect value CLASS.NAME N"},
          "a process-wide value: `expect value MainMenio.levelNo 1`",
          [](LineReader& r, ValueExpectArgs& a) {
            a.name = r.Name("CLASS.NAME");
            a.value = r.Int("the value");
          },
          ExpectValue),
      Expect<SceneExpectArgs>(
          "expect scene", {"expect scene NAME"}, "the active scene: `expect scene GamePlay`",
          [](LineReader& r, SceneExpectArgs& a) { a.scene = r.Name("the scene"); }, ExpectScene),
      Expect<AmountArgs>(
          "expect timescale", {"expect timescale X"}, "`expect timescale 0`",
          [](LineReader& r, AmountArgs& a) { a.amount = r.NonNegative("the time scale"); },
          ExpectTimeScale),
      Expect<AmountArgs>(
          "expect volume", {"expect volume X"}, "the listener volume: `expect volume 1`",
          [](LineReader& r, AmountArgs& a) { a.amount = r.NonNegative("the volume"); },
          ExpectVolume),
      Expect<SpeedExpectArgs>(
          "expect speed",
          {"expect speed KMH [of BODY]", "expect speed above KMH [of BODY]",
           "expect speed below KMH [of BODY]"},
          "the speed its controller reports, within 0.1 km/h, or above or below a speed: "
          "`expect speed 0`, `expect speed above 20 of Truck`",
          [](LineReader& r, SpeedExpectArgs& a) {
            // Comparison returns false when neither `above` nor `below` is next and compare stays
            // Equal; the plain speed is then read here. When it returns true, a.kmh already holds
            // the bound.
            if (!r.Comparison("the speed", a.compare, a.kmh)) a.kmh = r.Number("the speed");
            a.body = r.OptionalBody("of");
          },
          ExpectSpeed),
      Expect<DragArgs>(
          "expect drag", {"expect drag X [of BODY]"}, "the body's linear drag: `expect drag 15`",
          [](LineReader& r, DragArgs& a) {
            a.drag = r.NonNegative("the drag");
            a.body = r.OptionalBody("of");
          },
          ExpectDrag),
      Expect<BodyArgs>("expect kinematic", {"expect kinematic [BODY]"},
                       "the body's kinematic flag: `expect kinematic`", ParseBodyOnly,
                       ExpectKinematic),
      Expect<BodyArgs>("expect dynamic", {"expect dynamic [BODY]"}, "", ParseBodyOnly,
                       ExpectKinematic),
      Expect<AtArgs>(
          "expect at", {"expect at PATH [BODY]"},
          "the body stands at the object's position, within 0.001 m: "
          "`expect at GameManager.EndPoint`",
          [](LineReader& r, AtArgs& a) {
            a.place = r.Name("the path");
            // No `of` here: the body simply follows the path, and left out it is empty, which
            // means the player's car.
            a.body = r.OptionalName();
          },
          ExpectAt),
      Expect<PathArgs>("expect visible", {"expect visible BODY"},
                       "the body (or any object) lies in front of the main camera, at most 30 m "
                       "away, inside the central 60 % of its view (at 16:9): what a player sees. "
                       "`expect visible car`",
                       ParsePath, ExpectVisible),
      Expect<PathArgs>("expect playing", {"expect playing PATH"},
                       "an audio source: `expect playing GameManager.clap`", ParsePath,
                       ExpectPlaying),
      Expect<PathArgs>("expect silent", {"expect silent PATH"}, "", ParsePath, ExpectPlaying),
      Expect<FieldExpectArgs>(
          "expect field",
          {"expect field CLASS.FIELD VALUE", "expect field PATH:TYPE.PROPERTY VALUE",
           "expect field NAME above X", "expect field NAME below X"},
          "a declared field of the first component of CLASS (on an active object first), or a "
          "property of the component TYPE of the object at PATH, by the name scene files give "
          "it (see [Fields](#fields)); `[i]` reads element i of a list or one number of a "
          "vector. A number matches within 0.001, a vector or colour as its numbers, a flag is "
          "`true` or `false`, a text is quoted: "
          "`expect field DriftScoreDisplayL_4.levelScoreThresholds[4] 5000`, "
          "`expect field \"Main Camera:Camera.farClipPlane\" 150`, "
          "`expect field car:Transform.position[2] below 20`",
          ParseFieldExpectation, ExpectField),
  };
}

}  // namespace tarmac
