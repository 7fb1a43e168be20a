// The commands that act on the scene's objects and components as a player or the game would:
// pressing a button, calling an action or an operation, typing, showing and hiding, setting a
// field.
#include "app/runner/Closest.hpp"
#include "app/runner/PathResolver.hpp"
#include "app/runner/ScenarioFields.hpp"
#include "app/runner/ScenarioRun.hpp"
#include "platform/components/Button.hpp"
#include "platform/components/InputField.hpp"
#include "platform/core/ComponentRegistry.hpp"

namespace tarmac {

namespace {

// press PATH
void Press(ScenarioRun& run, const PathArgs& a) {
  GameObject& object = run.Object(a.path);
  // Taken once up front because each failure message below names the object by it.
  std::string name = object.TraceName();
  if (!object.activeInHierarchy())
    run.Fail("cannot press " + name + ": it is not shown, so a player could not press it");
  // The checks run from the object down to its button, so the message gives the outermost reason:
  // a disabled button on a hidden object is reported as not shown. This order also matters for the
  // pointer, since the two checks after this one dereference it and rely on Fail not returning
  // when it is null.
  auto* button = object.GetComponent<Button>();
  if (!button) run.Fail("cannot press " + name + ": it has no Button");
  if (!button->enabled()) run.Fail("cannot press " + name + ": its Button is disabled");
  if (!button->interactable())
    run.Fail("cannot press " + name + ": it is not interactable, so a player could not press it");
  // Reached once all four checks have passed, so a scenario cannot press what a player could not.
  button->Press();
}

// call CLASS.ACTION [ARG]
struct CallArgs {
  std::string target;  // CLASS.ACTION
  // Keeps its default value when the line gives no argument, and Call reads variant index 0 as
  // "none given".
  ActionArg arg;
  // Ties references, not copies, so the tuple is usable only while this CallArgs is alive.
  auto Fields() const { return std::tie(target, arg); }
};

void ParseCall(LineReader& r, CallArgs& a) {
  // Reads the target as one name without looking for the dot; a target such as `Pause` gets
  // through here and is turned down in Call.
  a.target = r.Name("CLASS.ACTION");
  if (!r.AtEnd()) a.arg = r.IntOrText("the argument");
}

// Checks the class, the action and the argument against the registry before looking for a
// component, so a misspelled command is reported as such even in a scene that has no component of
// the class.
void Call(ScenarioRun& run, const CallArgs& a) {
  Game& game = run.SceneGame();
  // The first dot splits the target, so neither half contains it: `MainMenio.levels` gives the
  // class `MainMenio` and the action `levels`. With a second dot, the rest would stay in the
  // action name.
  std::size_t dot = a.target.find('.');
  if (dot == std::string::npos) run.Fail("call: expected CLASS.ACTION, found " + a.target);
  std::string className = a.target.substr(0, dot);
  std::string action = a.target.substr(dot + 1);
  const ComponentType* type = game.registry().Find(className);
  if (!type) {
    // The list of known names is built just on failure, to let ClosestNames add suggestions to the
    // message.
    std::vector<std::string> classes;
    for (const ComponentType* t : game.registry().All()) classes.push_back(t->name);
    run.Fail("call: no component class " + className + ClosestNames(className, classes));
  }
  // A button action, or an operation other components call (a manager's outcomes), so that a
  // manager can be tested apart from the component that drives it.
  const ActionDesc* desc = type->Action(action);
  // Actions are searched first, so an action hides an operation of the same name in the same
  // class.
  if (!desc) desc = type->Operation(action);
  if (!desc) {
    std::vector<std::string> names;
    for (const ActionDesc& d : type->actions) names.push_back(d.name);
    for (const ActionDesc& o : type->operations) names.push_back(o.name);
    run.Fail("call: " + className + " has no action or operation " + action +
             ClosestNames(action, names));
  }
  // Pairs the declared kind with the variant's index: 0 is no argument, 1 a whole number, 2 a
  // text. Nothing is converted, so an action declared with ArgKind::Int refuses "3" in quotes, and
  // one declared with None refuses any argument. Reordering the alternatives of ActionArg would
  // break this test.
  bool fits = (desc->arg == ArgKind::None && a.arg.index() == 0) ||
              (desc->arg == ArgKind::Int && a.arg.index() == 1) ||
              (desc->arg == ArgKind::String && a.arg.index() == 2);
  if (!fits) {
    const char* needs = desc->arg == ArgKind::None  ? "no argument"
                        : desc->arg == ArgKind::Int ? "a whole number"
                                                    : "a text in double quotes";
    run.Fail("call: " + a.target + " takes " + needs);
  }
  // May return a component on an inactive object when no active one exists. Unlike Press, this
  // command does not ask whether the object is shown or the component enabled, so a scenario can
  // call into hidden managers.
  Component* component = FirstComponent(game, className);
  if (!component)
    run.Fail("call: no " + className + " in scene \"" + game.ActiveSceneName() + "\"");
  // The descriptor is handed an argument whose kind was matched above, and a component of the
  // class it was looked up in.
  desc->invoke(*component, a.arg);
}

// type PATH "TEXT"
void Type(ScenarioRun& run, const PathTextArgs& a) {
  GameObject& object = run.Object(a.path);
  std::string name = object.TraceName();
  if (!object.activeInHierarchy()) run.Fail("cannot type into " + name + ": it is not shown");
  auto& field = run.Need<InputField>(object, "InputField");
  // Follows the same order as Press, visibility first and then the component's own switch, so that
  // the text reaches the field only if a player could have typed it.
  if (!field.enabled()) run.Fail("cannot type into " + name + ": its InputField is disabled");
  field.Type(a.text);
}

// show PATH, hide PATH
void Show(ScenarioRun& run, const PathArgs& a) {
  run.Object(a.path).SetActive(true);
}
void Hide(ScenarioRun& run, const PathArgs& a) {
  run.Object(a.path).SetActive(false);
}

// set CLASS.FIELD[i] VALUE
struct SetArgs {
  FieldName field;
  FieldValue value;
  auto Fields() const {
    // Lists the parts of the field name one by one next to the value, as references into this
    // object; a part added to FieldName has to be added here to be included.
    return std::tie(field.path, field.type, field.property, field.index, value);
  }
};

void ParseSet(LineReader& r, SetArgs& a) {
  // The name has to be read before the value, since both come from the same reader in the order
  // they stand on the line.
  a.field = ReadFieldName(r, false);
  a.value = ReadFieldValue(r);
}

void Set(ScenarioRun& run, const SetArgs& a) {
  Game& game = run.SceneGame();
  const ComponentType* type = game.registry().Find(a.field.type);
  if (!type) run.Fail("set: no component class " + a.field.type);
  // Falls back to a component on an inactive object, so a fixture can prepare a panel before it is
  // shown.
  Component* component = FirstComponent(game, type->name);
  if (!component)
    run.Fail("set: no " + type->name + " in scene \"" + game.ActiveSceneName() + "\"");
  std::string error;
  // Tested before the declared fields, so for this command `enabled` always means the component's
  // switch, even if a class declared a field of that name. An index is refused too: `set
  // Light.enabled[0] true` fails.
  if (a.field.property == "enabled") {
    // Through the engine, so that the component's OnEnable or OnDisable runs as in play.
    if (!std::holds_alternative<bool>(a.value) || a.field.index)
      error = type->name + ".enabled takes true or false";
    else
      component->SetEnabled(std::get<bool>(a.value));
  } else {
    // The writer reports a problem as text, and an empty string means the value was accepted.
    error = WriteComponentField(*component, a.field.property, a.field.index, a.value);
  }
  // Both branches leave their reason in error, so that each failure gets the same prefix with the
  // field as the scenario wrote it.
  if (!error.empty()) run.Fail("set " + a.field.Text() + ": " + error);
}

}  // namespace

std::vector<CommandSpec> ObjectCommands() {
  using G = CommandGroup;
  // Each entry ties an argument struct to the parser that fills it and the function that runs it,
  // so the three must agree on the type. The Needs texts restate the checks made in those
  // functions; a check added or dropped there should be reflected here.
  return {
      Act<PathArgs>(
          "press", G::Acting, {"press PATH"},
          "press the button at PATH, running its bound actions with their arguments. If it is not "
          "shown, has no enabled Button or is not interactable, a player could not press it: the "
          "scenario fails saying which. `press MainMenio.LevelBtn[2]`",
          ParsePath, Press)
          .Needs("the object shown, with an enabled Button that is interactable"),
      Act<CallArgs>(
          "call", G::Acting, {"call CLASS.ACTION [ARG]"},
          "run a button action, or an operation that other components call (a manager's "
          "outcomes: `describe` lists them apart), of the first component of that class (on an "
          "active object first): `call GameManager.Pause`, `call MainMenio.levels 3`, "
          "`call Splash_1.Ad \"https://example.org\"`, `call Gamemanager_racing.complete1`",
          ParseCall, Call)
          .Needs("a component of CLASS in the scene, ACTION one of its class's actions or "
                 "operations, and the argument it takes (none, a whole number or a text)"),
      Act<PathTextArgs>("type", G::Acting, {"type PATH \"TEXT\""},
                        "type into a shown text input field: `type profilee.NameField \"Ada\"`",
                        ParsePathAndText, Type)
          .Needs("the object shown, with an enabled InputField"),
      Act<PathArgs>(
          "show", G::Acting, {"show PATH"},
          "make the object active, as the game shows a panel (for fixtures): `show Canvas/Panel`",
          ParsePath, Show),
      Act<PathArgs>("hide", G::Acting, {"hide PATH"},
                    "make the object inactive, as the game hides a panel: `hide tag:pedestrian`",
                    ParsePath, Hide),
      Act<SetArgs>("set", G::Acting, {"set CLASS.FIELD VALUE", "set CLASS.FIELD[i] VALUE"},
                   "write a declared value field of the first component of CLASS (on an active "
                   "object first), for fixtures a scene cannot reach; the value is written as "
                   "`expect field` reads it, and `enabled` switches the component as the game "
                   "would: `set GameManager.check 2`, `set Vehicalselection.VehiclePrice[1] 500`, "
                   "`set Light.enabled false`",
                   ParseSet, Set)
          .Needs("a component of CLASS in the scene, FIELD a value field its class declares (or "
                 "`enabled`), and a value of the field's kind"),
  };
}

}  // namespace tarmac
