/*
 * Reads and writes values by the names a script gives them, and parses those names and values from
 * a script line. ReadFieldName and ReadFieldValue turn words into a FieldName and a FieldValue;
 * the Read functions look a name up in a component, a world transform or the engine-wide settings,
 * and WriteComponentField stores a value in a declared field. Numbers travel as a list of doubles
 * whatever the field's own type, so a single number is a list of one. Reads report through
 * FieldRead, which tells a mistaken name from something not there yet; writes return an error
 * text, empty on success.
 */
#include "app/runner/ScenarioFields.hpp"

#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/components/MeshRenderer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Game.hpp"
#include "platform/packages/VehicleController.hpp"
#include "platform/scene/Schema.hpp"
#include "platform/services/HeadlessServices.hpp"

namespace tarmac {

namespace {

using Numbers = std::vector<double>;

// The error stays empty and malformed stays false, so a value alone marks success.
FieldRead Found(FieldValue value) {
  FieldRead r;
  r.value = std::move(value);
  return r;
}

// For names that waiting cannot mend; compare Missing, which leaves malformed false because a
// later read may succeed.
FieldRead Malformed(std::string why) {
  FieldRead r;
  r.error = std::move(why);
  r.malformed = true;
  return r;
}

FieldRead Missing(std::string why) {
  FieldRead r;
  r.error = std::move(why);
  return r;
}

// Adds the plural "s" except for one: "1 number", "0 elements", "3 numbers".
std::string Count(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// One number of a vector or colour, or all of them.
FieldRead Pick(const std::string& name, Numbers numbers, std::optional<std::size_t> index) {
  if (!index) return Found(std::move(numbers));
  // A vector or colour has a fixed count of numbers, so an index past it is a mistake in the
  // script: [3] on a vector gives "has 3 numbers, no [3]".
  if (*index >= numbers.size())
    return Malformed(name + " has " + Count(numbers.size(), "number") + ", no [" +
                     std::to_string(*index) + "]");
  // One picked number is still wrapped as a list, the same shape a plain number field gives.
  return Found(Numbers{numbers[*index]});
}

// One element of a list, or the whole list; a list may grow, so an element beyond its end is
// not there yet rather than a mistake.
template <class T>
FieldRead PickElement(const std::string& name, const std::vector<T>& list,
                      std::optional<std::size_t> index,
                      const std::function<FieldValue(const T&)>& single,
                      const std::function<std::optional<FieldValue>()>& whole) {
  // whole returns nullopt for a list that has no FieldValue form of its own; the script must then
  // name an element.
  if (!index) {
    if (std::optional<FieldValue> all = whole()) return Found(*all);
    return Malformed(name + " is a list: give an element, [0]");
  }
  if (*index >= list.size())
    return Missing(name + " has " + Count(list.size(), "element") + ", no [" +
                   std::to_string(*index) + "]");
  return Found(single(list[*index]));
}

Numbers Of(const Vec3& v) {
  return {v.x, v.y, v.z};
}
Numbers Of(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// The cast is unchecked, so T must be the type stored for field.kind. A Float field is stored as a
// double, not a float.
template <class T>
const T& At(const FieldDesc& field, Component& component) {
  return *static_cast<const T*>(field.address(component));
}

FieldRead ReadDeclared(Component& component, const FieldDesc& field, const std::string& name,
                       std::optional<std::size_t> index) {
  // For kinds that hold a single value: an index on them is a mistake in the script, even [0].
  auto noIndex = [&](FieldValue value) {
    if (index) return Malformed(name + " is not a list");
    return Found(std::move(value));
  };
  switch (field.kind) {
    case FieldKind::Int:
      return noIndex(Numbers{static_cast<double>(At<int>(field, component))});
    case FieldKind::Float:
      return noIndex(Numbers{At<double>(field, component)});
    case FieldKind::Bool:
      return noIndex(At<bool>(field, component));
    case FieldKind::String:
      return noIndex(At<std::string>(field, component));
    case FieldKind::Vector:
      return Pick(name, Of(At<Vec3>(field, component)), index);
    case FieldKind::Colour:
      return Pick(name, Of(At<Color>(field, component)), index);
    case FieldKind::Ints: {
      const auto& list = At<std::vector<int>>(field, component);
      // The element type is given explicitly because it cannot be deduced from lambdas passed as
      // std::function parameters.
      return PickElement<int>(
          name, list, index, [](const int& i) { return Numbers{static_cast<double>(i)}; },
          [&]() -> std::optional<FieldValue> { return Numbers(list.begin(), list.end()); });
    }
    case FieldKind::Floats: {
      const auto& list = At<std::vector<double>>(field, component);
      return PickElement<double>(
          name, list, index, [](const double& d) { return Numbers{d}; },
          [&]() -> std::optional<FieldValue> { return list; });
    }
    case FieldKind::Strings:
      // FieldValue has no list of texts, so whole gives nothing and reading without an index asks
      // for an element.
      return PickElement<std::string>(
          name, At<std::vector<std::string>>(field, component), index,
          [](const std::string& s) { return s; }, [] { return std::optional<FieldValue>(); });
    // Objects and components are reached through a path, not compared as values; the message adds
    // "[i]" for the kinds that hold several.
    case FieldKind::Object:
    case FieldKind::Objects:
    case FieldKind::Component:
    case FieldKind::Components:
      return Malformed(
          name + " holds objects, not a value: name them as the path " + name +
          (field.kind == FieldKind::Objects || field.kind == FieldKind::Components ? "[i]" : ""));
    case FieldKind::Actions:
      return Malformed(name + " holds button actions, not a value");
  }
  return Malformed(name + " cannot be read");
}

// Engine properties that scene files do not set, so that no schema declares them.
std::optional<FieldRead> ReadExtra(Component& component, const std::string& property,
                                   std::optional<std::size_t> index) {
  std::string name = component.TypeName() + "." + property;
  // The property is matched together with the component's type, so the same property name on
  // another component falls through to the end.
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&component); mesh && property == "textureOffset")
    return Pick(name, {mesh->textureOffset.x, mesh->textureOffset.y}, index);
  if (auto* car = dynamic_cast<VehicleController*>(&component);
      car && property == "sidewaysSpeed") {
    if (index) return Malformed(name + " is not a list");
    return Found(Numbers{car->sidewaysSpeed()});
  }
  // Lets the caller word the error for a name that neither the schema nor this function knows.
  return std::nullopt;
}

// One engine-wide setting: the two halves of its script name and how to read its present value.
// The names are not copied, so they must outlive the table; string literals do.
struct Setting {
  const char* owner;
  const char* property;
  std::function<FieldValue(Game&)> read;
};

// Any style other than TouchButtons reads as "steering wheel", so a new ControlStyle value needs a
// case here.
const char* StyleName(ControlStyle style) {
  return style == ControlStyle::TouchButtons ? "touch buttons" : "steering wheel";
}

// Both ReadSetting and SettingNames work from this table, so an entry added here becomes readable
// and listed at once. Entries of one owner may stand anywhere, since the lookup goes through the
// whole table.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {"RenderSettings", "qualityLevel",
       [](Game& g) { return Numbers{static_cast<double>(g.render().qualityLevel())}; }},
      {"RenderSettings", "shaderLOD",
       [](Game& g) { return Numbers{static_cast<double>(g.render().shaderLOD())}; }},
      {"RenderSettings", "ambientColor", [](Game& g) { return Of(g.render().ambientColor()); }},
      {"RenderSettings", "shadowDistance",
       [](Game& g) { return Numbers{g.render().shadowDistance()}; }},
      {"Device", "targetFrameRate",
       [](Game& g) { return Numbers{static_cast<double>(g.headlessDevice().targetFrameRate())}; }},
      {"Device", "sleepTimeout",
       [](Game& g) { return Numbers{static_cast<double>(g.headlessDevice().sleepTimeout())}; }},
      {"VehicleRegistry", "controlStyle",
       [](Game& g) { return std::string(StyleName(g.vehicles().controlStyle())); }},
      {"VehicleRegistry", "behaviourPreset",
       [](Game& g) { return Numbers{static_cast<double>(g.vehicles().behaviourPreset())}; }},
  };
  return settings;
}

}  // namespace

// The order decides which source wins: `enabled` first, then a field the schema declares, then the
// extras. A declared field named `enabled` would be hidden by the flag, and a declared field hides
// an extra of the same name.
FieldRead ReadComponentProperty(Component& component, const std::string& property,
                                std::optional<std::size_t> index) {
  std::string name = component.TypeName() + "." + property;
  if (property == "enabled") {
    if (index) return Malformed(name + " is not a list");
    return Found(component.enabled());
  }
  if (const FieldDesc* field = component.type().Field(property))
    return ReadDeclared(component, *field, name, index);
  if (std::optional<FieldRead> extra = ReadExtra(component, property, index)) return *extra;
  return Malformed(component.TypeName() + " has no field \"" + property + "\"");
}

// The index picks one axis, so position[1] is the world y.
FieldRead ReadTransform(const GameObject& object, const std::string& property,
                        std::optional<std::size_t> index) {
  if (property == "position") return Pick("Transform.position", Of(object.WorldPosition()), index);
  if (property == "rotation") return Pick("Transform.rotation", Of(object.WorldRotation()), index);
  return Malformed("Transform has no property \"" + property + "\" (position or rotation)");
}

// Has three outcomes: a read for a known setting, a malformed read for a known owner with an
// unknown property, and nullopt for an unknown owner, which leaves the caller free to look for the
// name elsewhere.
std::optional<FieldRead> ReadSetting(Game& game, const std::string& owner,
                                     const std::string& property,
                                     std::optional<std::size_t> index) {
  bool ownerKnown = false;
  for (const Setting& s : Settings()) {
    if (owner != s.owner) continue;
    ownerKnown = true;
    if (property != s.property) continue;
    FieldValue value = s.read(game);
    // Single numbers go through Pick as well, so qualityLevel[0] reads the same as qualityLevel,
    // while qualityLevel[1] is malformed. A text setting takes no index.
    if (auto* numbers = std::get_if<Numbers>(&value))
      return Pick(owner + "." + property, *numbers, index);
    if (index) return Malformed(owner + "." + property + " is not a list");
    return Found(value);
  }
  if (ownerKnown) return Malformed(owner + " has no setting \"" + property + "\"");
  return std::nullopt;
}

std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const Setting& s : Settings()) names.push_back(std::string(s.owner) + "." + s.property);
  return names;
}

namespace {

// The value as one number, or the error.
std::string OneNumber(const FieldValue& value, const std::string& name, double& out) {
  // out is assigned on success alone, so callers may pass the field's own storage and keep its old
  // value when the error is not empty.
  auto* numbers = std::get_if<Numbers>(&value);
  if (!numbers || numbers->size() != 1) return name + " takes one number";
  out = numbers->front();
  return {};
}

std::string WriteNumbers(Numbers& target, std::optional<std::size_t> index, const FieldValue& value,
                         const std::string& name) {
  // With an index, one number is replaced and the others stay. Without one, the count must match
  // exactly: three numbers for a vector, four for a colour including its alpha.
  if (index) {
    if (*index >= target.size())
      return name + " has " + Count(target.size(), "number") + ", no [" + std::to_string(*index) +
             "]";
    return OneNumber(value, name + "[" + std::to_string(*index) + "]", target[*index]);
  }
  auto* numbers = std::get_if<Numbers>(&value);
  if (!numbers || numbers->size() != target.size())
    return name + " takes " + Count(target.size(), "number");
  target = *numbers;
  return {};
}

// Changes one existing element and does not grow or replace the list. convert gets a reference to
// the element, stores the new value itself and returns the error, or empty.
template <class T, class Convert>
std::string WriteElement(std::vector<T>& list, std::optional<std::size_t> index,
                         const std::string& name, Convert convert) {
  if (!index) return name + " is a list: set one element, [0]";
  if (*index >= list.size())
    return name + " has " + Count(list.size(), "element") + ", no [" + std::to_string(*index) + "]";
  return convert(list[*index]);
}

// An integer field takes a whole number that an int holds.
std::string ToInt(double number, const std::string& name, int& out) {
  // The range first: casting a double an int cannot hold is undefined.
  if (!(number >= -2147483648.0 && number <= 2147483647.0) || number != std::trunc(number))
    return name + " takes a whole number";
  // NaN fails both comparisons, so the negated range test refuses it as well. 2.5 is refused
  // because it truncates to 2, while 3 passes and is stored.
  out = static_cast<int>(number);
  return {};
}

}  // namespace

// Looks in the schema alone, so `enabled` and the extras that reads accept cannot be set here
// unless they are declared. Each case checks the value before storing it, so a returned error
// means the field was left as it was.
std::string WriteComponentField(Component& component, const std::string& fieldName,
                                std::optional<std::size_t> index, const FieldValue& value) {
  std::string name = component.TypeName() + "." + fieldName;
  const FieldDesc* field = component.type().Field(fieldName);
  if (!field) return component.TypeName() + " has no field \"" + fieldName + "\"";
  // The value kinds below dereference this address, so their fields must have an address function;
  // the object and action kinds end in the default case without using it.
  void* address = field->address ? field->address(component) : nullptr;
  auto scalarOnly = [&]() -> std::string { return index ? name + " is not a list" : ""; };
  switch (field->kind) {
    case FieldKind::Int: {
      double number = 0;
      // The checks run in a chain where the first error stops the rest: index, then a single
      // number, then a whole number in range. The field is written by the last step.
      std::string error = scalarOnly();
      if (error.empty()) error = OneNumber(value, name, number);
      if (error.empty()) error = ToInt(number, name, *static_cast<int*>(address));
      return error;
    }
    case FieldKind::Float: {
      std::string error = scalarOnly();
      return error.empty() ? OneNumber(value, name, *static_cast<double*>(address)) : error;
    }
    case FieldKind::Bool:
      // The kind of value is tested before std::get, which would throw on a mismatch.
      if (!std::holds_alternative<bool>(value)) return name + " takes true or false";
      if (index) return name + " is not a list";
      *static_cast<bool*>(address) = std::get<bool>(value);
      return {};
    case FieldKind::String:
      if (!std::holds_alternative<std::string>(value)) return name + " takes a text in quotes";
      if (index) return name + " is not a list";
      *static_cast<std::string*>(address) = std::get<std::string>(value);
      return {};
    case FieldKind::Vector: {
      auto& vector = *static_cast<Vec3*>(address);
      // The numbers are changed in a copy and put back when there is no error. Setting [1] of 1 2
      // 3 to 5 gives 1 5 3. WriteNumbers keeps the count, so the fixed subscripts stay in range.
      Numbers numbers = Of(vector);
      std::string error = WriteNumbers(numbers, index, value, name);
      if (error.empty()) vector = {numbers[0], numbers[1], numbers[2]};
      return error;
    }
    case FieldKind::Colour: {
      auto& colour = *static_cast<Color*>(address);
      Numbers numbers = Of(colour);
      std::string error = WriteNumbers(numbers, index, value, name);
      if (error.empty()) colour = {numbers[0], numbers[1], numbers[2], numbers[3]};
      return error;
    }
    case FieldKind::Ints:
      // Converts through a local double, since the value carries doubles and the slot is an int;
      // ToInt fills the slot if the number is whole and in range.
      return WriteElement(*static_cast<std::vector<int>*>(address), index, name, [&](int& slot) {
        double number = 0;
        std::string error = OneNumber(value, name, number);
        return error.empty() ? ToInt(number, name, slot) : error;
      });
    case FieldKind::Floats:
      return WriteElement(*static_cast<std::vector<double>*>(address), index, name,
                          [&](double& slot) { return OneNumber(value, name, slot); });
    case FieldKind::Strings:
      return WriteElement(*static_cast<std::vector<std::string>*>(address), index, name,
                          [&](std::string& slot) -> std::string {
                            if (!std::holds_alternative<std::string>(value))
                              return name + " takes a text in quotes";
                            slot = std::get<std::string>(value);
                            return {};
                          });
    // Takes in the object, component and action kinds; a new kind also lands here until it gets
    // its own case.
    default:
      return name + " holds objects or actions, which set cannot write";
  }
}

// Numbers show six significant digits, so two values that differ further on look alike in a
// message. An empty list gets words of its own, as it would otherwise leave a gap in the text.
std::string DescribeValue(const FieldValue& value) {
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* s = std::get_if<std::string>(&value)) return QuoteText(*s);
  std::string text;
  for (double n : std::get<Numbers>(value)) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", n);
    text += (text.empty() ? "" : " ") + std::string(number);
  }
  return text.empty() ? "(an empty list)" : text;
}

namespace {

// "NAME" or "NAME[i]": the name, and the index when there is one.
void SplitIndex(LineReader& r, const std::string& spec, std::string& name,
                std::optional<std::size_t>& index) {
  // Without a bracket, open is npos and substr takes the whole text as the name.
  std::size_t open = spec.find('[');
  name = spec.substr(0, open);
  if (open == std::string::npos) return;
  std::int32_t i = -1;
  // For "size[12]" open is 4, and 8 - 4 - 2 leaves the two characters "12". The test for the
  // closing bracket must come first: for "size[" the subtraction would wrap below zero. Empty
  // brackets, other text and negative numbers are refused.
  if (spec.back() != ']' || !ParseInt32(spec.substr(open + 1, spec.size() - open - 2), i) || i < 0)
    r.Fail("bad index in \"" + spec + "\" (a whole number in [ ], [0] the first)");
  index = static_cast<std::size_t>(i);
}

}  // namespace

// Puts the parts back in the order ReadFieldName takes them apart, leaving out an empty path and
// an absent index: "Truck:Light.color[0]" or "Light.color".
std::string FieldName::Text() const {
  return (path.empty() ? "" : path + ":") + type + "." + property +
         (index ? "[" + std::to_string(*index) + "]" : "");
}

FieldName ReadFieldName(LineReader& r, bool pathAllowed) {
  FieldName name;
  std::string spec = r.Name(pathAllowed ? "CLASS.FIELD or PATH:TYPE.PROPERTY" : "CLASS.FIELD");
  // The last colon splits, since a path may hold one itself: "tag:Truck:Light.color[0]" gives the
  // path "tag:Truck", the type "Light", the property "color" and the index 0.
  std::size_t colon = spec.rfind(':');
  // "tag:TAG" has its colon in the path, not before a type.
  if (colon != std::string::npos && !(spec.rfind("tag:", 0) == 0 && colon == 3)) {
    if (!pathAllowed) r.Fail(r.verb() + ": expected CLASS.FIELD, found " + spec);
    name.path = spec.substr(0, colon);
    if (name.path.empty()) r.Fail(r.verb() + ": the path before \":\" is missing in " + spec);
    spec = spec.substr(colon + 1);
  }
  // The search starts after the path has been cut off, so dots in a path do no harm. The first dot
  // ends the type, and later ones stay in the property. A missing type or property is refused.
  std::size_t dot = spec.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size())
    r.Fail(r.verb() + ": expected " + (name.path.empty() ? "CLASS.FIELD" : "PATH:TYPE.PROPERTY") +
           ", found " + spec);
  name.type = spec.substr(0, dot);
  SplitIndex(r, spec.substr(dot + 1), name.property, name.index);
  return name;
}

// The first token decides the kind of value. Quotes are looked at before the words, so "true" in
// quotes is a text and bare true is a flag.
FieldValue ReadFieldValue(LineReader& r) {
  if (r.AtEnd()) r.Fail(r.verb() + ": missing the value");
  const Token& first = r.Peek();
  if (first.quoted) return r.Quoted("the text");
  if (first.text == "true" || first.text == "false") return r.Word("true or false") == "true";
  std::vector<double> numbers;
  // Numbers run to the end of the line: `1 0.5 2` gives three and `5` a list of one, the shape
  // OneNumber expects. Each token is checked by Peek before Next consumes it, so the error can
  // still quote it. A quoted number is refused.
  while (!r.AtEnd()) {
    double n = 0;
    if (r.Peek().quoted || !ParseDecimal(r.Peek().text, n))
      r.Fail(r.verb() + ": expected " +
             (numbers.empty()
                  ? "a value (numbers, true, false or a " + std::string("text in quotes)")
                  : std::string("a number")) +
             ", found " + r.Peek().text);
    r.Next("a number");
    numbers.push_back(n);
  }
  return numbers;
}

}  // namespace tarmac
