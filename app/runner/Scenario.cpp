#include "app/runner/Scenario.hpp"

#include <charconv>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "app/runner/ScenarioCommands.hpp"
#include "app/runner/ScenarioReader.hpp"

namespace tarmac {

std::string AtLine(const std::string& file, int line, const std::string& message) {
  return file + ":" + std::to_string(line) + ": " + message;
}

std::string QuoteText(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      quoted += std::string("\\") + c;
    else if (c == '\n')
      quoted += "\\n";
    else
      quoted += c;
  }
  return quoted + "\"";
}

std::string Command::where() const {
  return file + ":" + std::to_string(line);
}

const std::vector<std::string>& CountableEvents() {
  static const std::vector<std::string> events = {"banner bottom-left",
                                                  "banner top-left",
                                                  "banner top-right",
                                                  "hide bottom-left",
                                                  "interstitial",
                                                  "rewarded",
                                                  "vibrate",
                                                  "quit",
                                                  "load",
                                                  "refused",
                                                  "play",
                                                  "stop",
                                                  "show",
                                                  "hide",
                                                  "press",
                                                  "log",
                                                  "warn",
                                                  "analytics",
                                                  "open",
                                                  "text",
                                                  "pref",
                                                  "timescale",
                                                  "touch"};
  return events;
}

namespace {

// Splits a line into words and double-quoted texts; a '#' that starts a word starts a comment,
// so paths such as "Panel/#0" keep theirs.
std::vector<Token> Tokenize(const std::string& line, const std::function<void(std::string)>& fail) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\') {
          // \n, \" and \\ only: any other backslash is a typo a text would keep unseen.
          char next = i < line.size() ? line[i++] : '\0';
          if (next == 'n')
            q = '\n';
          else if (next == '"' || next == '\\')
            q = next;
          else if (next == '\0')
            break;
          else
            fail(std::string("unknown escape \\") + next +
                 " in a text (\\n, \\\" and \\\\ are known)");
        }
        token.text += q;
      }
      if (!closed) fail("unterminated text (a \" is missing)");
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        fail("a space must follow a closing \"");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        token.text += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool IsCountable(const std::string& kind) {
  for (const std::string& e : CountableEvents())
    if (e == kind) return true;
  return false;
}

bool TakesEventArgument(const std::string& kind) {
  return kind == "load" || kind == "refused" || kind == "play" || kind == "stop" ||
         kind == "show" || kind == "hide" || kind == "press" || kind == "log" || kind == "warn" ||
         kind == "analytics" || kind == "open" || kind == "text" || kind == "pref";
}

bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0, length = 0; i < text.size(); i += length)
    if ((length = Utf8Length(text, i)) == 0) return false;
  return true;
}

Command ParseLine(std::vector<Token> tokens, const std::string& file, int line) {
  Command c;
  c.file = file;
  c.line = line;
  std::string where = file + ":" + std::to_string(line);
  if (tokens[0].quoted) throw ScenarioError(where + ": a command must start with a word");
  std::string verb = tokens[0].text;
  std::size_t words = 1;
  const CommandSpec* spec = nullptr;
  if (tokens.size() >= 2 && !tokens[1].quoted)
    if ((spec = FindCommand(verb + " " + tokens[1].text))) {
      verb += " " + tokens[1].text;
      words = 2;
    }
  if (!spec && verb == "expect") {
    if (tokens.size() < 2) throw ScenarioError(where + ": expect: missing what to expect");
    if (tokens[1].quoted)
      throw ScenarioError(where + ": expect: expected what to expect, found \"" + tokens[1].text +
                          "\"");
    throw ScenarioError(where + ": unknown expectation \"expect " + tokens[1].text + "\"");
  }
  if (!spec) spec = FindCommand(verb);
  if (!spec) {
    if (StartsTwoWordVerb(verb) && tokens.size() >= 2)
      throw ScenarioError(where + ": unknown command \"" + verb + " " + tokens[1].text + "\"");
    throw ScenarioError(where + ": unknown command \"" + verb + "\"");
  }
  c.verb = verb;
  LineReader reader({tokens.begin() + static_cast<long>(words), tokens.end()}, verb, where);
  spec->parse(reader, c);
  reader.End();
  return c;
}

}  // namespace

std::size_t Utf8Length(const std::string& text, std::size_t i) {
  auto byte = static_cast<unsigned char>(text[i]);
  std::size_t length = byte < 0x80           ? 1
                       : (byte >> 5) == 0x6  ? 2
                       : (byte >> 4) == 0xE  ? 3
                       : (byte >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || i + length > text.size()) return 0;
  std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next >> 6) != 0x2) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool ParseDecimal(const std::string& text, double& out) {
  std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  bool digits = false, dot = false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9')
      digits = true;
    else if (text[j] == '.' && !dot)
      dot = true;
    else
      return false;
  }
  if (!digits) return false;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail();
}

bool ParseInt32(const std::string& text, std::int32_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && begin != end;
}

bool ParseComparison(LineReader& r, Command& c, const char* what);

void ParseCount(LineReader& r, Command& c) {
  std::vector<Token> rest = r.TakeRest();
  if (rest.empty()) r.Fail("expect count: missing the event");
  std::size_t used = 1;
  std::string kind = rest[0].text;
  if (rest.size() >= 2 && !rest[0].quoted && !rest[1].quoted &&
      IsCountable(kind + " " + rest[1].text)) {
    kind += " " + rest[1].text;
    used = 2;
  }
  if (rest[0].quoted || !IsCountable(kind)) r.Fail("expect count: unknown event \"" + kind + "\"");
  c.target = kind;
  if (rest.size() < used + 1) r.Fail("expect count " + kind + ": missing the number of events");
  if (rest.size() > used + 2)
    r.Fail("expect count " + kind + ": unexpected \"" + rest.back().text + "\"");
  if (rest.size() == used + 2) {
    if (!TakesEventArgument(kind)) r.Fail("expect count " + kind + " takes no argument");
    c.eventArg = rest[used].text;
    c.eventArgQuoted = rest[used].quoted;
  }
  const Token& n = rest.back();
  std::int32_t count = 0;
  if (n.quoted || !ParseInt32(n.text, count) || count < 0)
    r.Fail("bad number \"" + n.text + "\" for the count of expect count " + kind);
  c.number = count;
}

void ParsePath(LineReader& r, Command& c) {
  c.target = r.Name("the path");
}
void ParseBodyOnly(LineReader& r, Command& c) {
  c.body = r.OptionalName();
}

void ParsePathAndText(LineReader& r, Command& c) {
  c.target = r.Name("the path");
  c.value = r.Quoted("the text");
}

void ParseSpeedOfBody(LineReader& r, Command& c) {
  if (!ParseComparison(r, c, "the speed")) c.number = r.Number("the speed");
  c.body = r.OptionalBody("of");
}

// A car is set moving forward; a vehicle controller takes no negative cruise speed.
void ParseSetSpeed(LineReader& r, Command& c) {
  c.number = r.NonNegative("the speed");
  c.body = r.OptionalBody("of");
}

// `input THROTTLE BRAKE STEER [HANDBRAKE]`: the throttle -1..1 (below 0 reverses), the brake and
// handbrake 0..1, the wheel -1..1.
void ParseDrivingInput(LineReader& r, Command& c) {
  auto within = [&](const char* what, double low, double high) {
    double value = r.Number(what);
    if (value < low || value > high)
      r.Fail("input: " + std::string(what) + " must be " + (low < 0 ? "-1" : "0") + " to 1");
    return value;
  };
  c.number = within("the throttle", -1, 1);
  c.number2 = within("the brake", 0, 1);
  c.number3 = within("the steer", -1, 1);
  if (!r.AtEnd()) c.number4 = within("the handbrake", 0, 1);
}

void ParseVolumeByBody(LineReader& r, Command& c) {
  c.target = r.Name("the volume");
  c.body = r.OptionalBody("by");
}

void ParseKeyAndValue(LineReader& r, Command& c) {
  c.target = r.Name("CLASS.NAME");
  c.number = r.Int("the value");
}

void ParseEnabled(LineReader& r, Command& c) {
  std::string spec = r.Name("PATH:TYPE");
  std::size_t colon = spec.rfind(':');
  // "tag:TAG" alone has its colon in the path, not before a type.
  if (colon == std::string::npos || colon + 1 == spec.size() ||
      (spec.rfind("tag:", 0) == 0 && colon == 3))
    r.Fail(c.verb + ": expected PATH:TYPE, found " + spec);
  c.target = spec.substr(0, colon);
  c.componentType = spec.substr(colon + 1);
}

void ParsePrefExpectation(LineReader& r, Command& c) {
  c.target = r.Name("the key");
  if (r.PeekWord("absent")) {
    r.Next("absent");
    return;
  }
  c.value = r.IntOrText("the value");
}

void ParseNothing(LineReader&, Command&) {}

void ParseXY(LineReader& r, Command& c) {
  c.number = r.Number("X");
  c.number2 = r.Number("Y");
}

void ParseDrive(LineReader& r, Command& c) {
  if (!r.PeekWord("to")) r.Fail("drive: expected \"drive to VOLUME at KMH\"");
  r.Next("to");
  c.target = r.Name("the volume");
  if (!r.PeekWord("at")) r.Fail("drive: expected \"at KMH\" after the volume");
  r.Next("at");
  c.number = r.NonNegative("the speed");
  c.body = r.OptionalBody("by");
}

namespace {

// "NAME" or "NAME[i]": the name, and the index when there is one.
void SplitIndex(LineReader& r, const std::string& spec, std::string& name,
                std::optional<std::size_t>& index) {
  std::size_t open = spec.find('[');
  name = spec.substr(0, open);
  if (open == std::string::npos) return;
  std::int32_t i = -1;
  if (spec.back() != ']' || !ParseInt32(spec.substr(open + 1, spec.size() - open - 2), i) || i < 0)
    r.Fail("bad index in \"" + spec + "\" (a whole number in [ ], [0] the first)");
  index = static_cast<std::size_t>(i);
}

// CLASS.FIELD[i] or PATH:TYPE.PROPERTY[i].
void ParseFieldName(LineReader& r, Command& c, bool pathAllowed) {
  std::string spec = r.Name(pathAllowed ? "CLASS.FIELD or PATH:TYPE.PROPERTY" : "CLASS.FIELD");
  std::size_t colon = spec.rfind(':');
  // "tag:TAG" has its colon in the path, not before a type.
  if (colon != std::string::npos && !(spec.rfind("tag:", 0) == 0 && colon == 3)) {
    if (!pathAllowed) r.Fail(c.verb + ": expected CLASS.FIELD, found " + spec);
    c.target = spec.substr(0, colon);
    if (c.target.empty()) r.Fail(c.verb + ": the path before \":\" is missing in " + spec);
    spec = spec.substr(colon + 1);
  }
  std::size_t dot = spec.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size())
    r.Fail(c.verb + ": expected " + (c.target.empty() ? "CLASS.FIELD" : "PATH:TYPE.PROPERTY") +
           ", found " + spec);
  c.componentType = spec.substr(0, dot);
  SplitIndex(r, spec.substr(dot + 1), c.property, c.index);
}

// Numbers, true or false, or a text in quotes: the rest of the line.
FieldValue ParseFieldValue(LineReader& r, const std::string& verb) {
  if (r.AtEnd()) r.Fail(verb + ": missing the value");
  const Token& first = r.Peek();
  if (first.quoted) return r.Quoted("the text");
  if (first.text == "true" || first.text == "false") return r.Word("true or false") == "true";
  std::vector<double> numbers;
  while (!r.AtEnd()) {
    double n = 0;
    if (r.Peek().quoted || !ParseDecimal(r.Peek().text, n))
      r.Fail(verb + ": expected " +
             (numbers.empty()
                  ? "a value (numbers, true, false or a " + std::string("text in quotes)")
                  : std::string("a number")) +
             ", found " + r.Peek().text);
    r.Next("a number");
    numbers.push_back(n);
  }
  return numbers;
}

}  // namespace

// above X or below X: the comparison and its number; false when neither word comes next.
bool ParseComparison(LineReader& r, Command& c, const char* what) {
  if (!r.PeekWord("above") && !r.PeekWord("below")) return false;
  c.compare = r.Word("above or below") == "above" ? Compare::Above : Compare::Below;
  c.number = r.Number(what);
  return true;
}

void ParseFieldExpectation(LineReader& r, Command& c) {
  ParseFieldName(r, c, true);
  if (ParseComparison(r, c, "the bound"))
    c.fieldValue = std::vector<double>{c.number};
  else
    c.fieldValue = ParseFieldValue(r, c.verb);
}

void ParseSetField(LineReader& r, Command& c) {
  ParseFieldName(r, c, false);
  c.fieldValue = ParseFieldValue(r, c.verb);
}

void ParsePlace(LineReader& r, Command& c) {
  c.body = r.Name("the body");
  if (!r.PeekWord("at")) r.Fail("place: expected \"place BODY at PATH offset X Y Z\"");
  r.Next("at");
  c.target = r.Name("the path");
  if (r.AtEnd()) return;
  if (!r.PeekWord("offset")) r.Fail("place: expected \"offset X Y Z\", found " + r.Peek().text);
  r.Next("offset");
  c.offset.x = r.Number("X");
  c.offset.y = r.Number("Y");
  c.offset.z = r.Number("Z");
}

void ParseWithin(LineReader& r, Command& c) {
  c.number = r.Duration("the seconds");
  if (!r.PeekWord("expect")) r.Fail("within: expected \"expect ...\" after the seconds");
  r.Next("expect");
  std::vector<Token> rest = r.TakeRest();
  if (rest.empty()) r.Fail("expect: missing what to expect");
  if (rest[0].quoted) r.Fail("expect: expected what to expect, found \"" + rest[0].text + "\"");
  auto inner = std::make_shared<Command>();
  inner->file = c.file;
  inner->line = c.line;
  inner->verb = "expect " + rest[0].text;
  const CommandSpec* spec = FindCommand(inner->verb);
  if (!spec || !spec->check) r.Fail("unknown expectation \"" + inner->verb + "\"");
  LineReader reader({rest.begin() + 1, rest.end()}, inner->verb, r.where());
  spec->parse(reader, *inner);
  reader.End();
  c.inner = std::move(inner);
}

Scenario ParseScenario(const std::string& text, const std::string& file) {
  Scenario scenario;
  scenario.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 mark
    // Texts are compared byte for byte with the game's UTF-8 ones: a file in another encoding
    // would fail every text expectation with a look-alike.
    if (!IsUtf8(line)) throw ScenarioError(AtLine(file, number, "the line is not UTF-8 text"));
    std::vector<Token> tokens = Tokenize(line, [&](const std::string& message) {
      throw ScenarioError(AtLine(file, number, message));
    });
    if (tokens.empty()) continue;
    Command command = ParseLine(std::move(tokens), file, number);
    if (command.verb == "allow warnings") scenario.allowWarnings = true;
    scenario.commands.push_back(std::move(command));
  }
  return scenario;
}

Scenario LoadScenarioFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScenarioError(path + ": cannot read the scenario file");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScenario(text.str(), path);
}

}  // namespace tarmac
