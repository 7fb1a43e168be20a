/*
 * Parses scenario text into a list of commands, one for each line that is neither blank nor a
 * comment. ParseScenario checks a line's encoding, Tokenize splits it, and ParseLine finds the
 * CommandSpec for its verb and lets that spec's parse function fill the Command from the remaining
 * tokens. The Parse functions taking a LineReader and a Command are such argument parsers, each
 * for one shape of line. The first error throws a ScenarioError that names the file and line, so a
 * scenario is returned complete or not at all.
 */
#include "app/Scenario.hpp"

#include <charconv>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "app/ScenarioCommands.hpp"
#include "app/ScenarioReader.hpp"

namespace tarmac {

std::string AtLine(const std::string& file, int line, const std::string& message) {
  return file + ":" + std::to_string(line) + ": " + message;
}

std::string Command::where() const {
  return file + ":" + std::to_string(line);
}

// A two-word kind is one entry, joined by a single space; ParseCount builds the same form before
// it looks a kind up.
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
    // '\r' counts as a blank, so files with Windows line ends read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only where a token would start; a '#' further inside a word is taken by the loop
    // below.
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
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        token.text += q;
      }
      // fail must not return: ParseScenario passes a function that throws, which keeps a half-read
      // token out of the list.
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

// The kinds that may be narrowed by an argument, as in `expect count load GamePlay 1`. For the
// others, such as "vibrate", ParseCount refuses one.
bool TakesEventArgument(const std::string& kind) {
  return kind == "load" || kind == "refused" || kind == "play" || kind == "stop" ||
         kind == "show" || kind == "hide" || kind == "press" || kind == "log" || kind == "warn" ||
         kind == "analytics" || kind == "open" || kind == "text" || kind == "pref";
}

// Whether text is well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length of the sequence: 0xC3 >> 5 is 6, so two
    // bytes. A continuation byte in this place matches no pattern and gives 0, which is refused.
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the payload bits of the first byte, 0x1F for a length of 2. For C3 A9 that
    // leaves 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the length. C0 80 decodes to 0,
    // which is below 0x80, so it is refused as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Needs at least one token; ParseScenario skips the empty lines before calling it.
Command ParseLine(std::vector<Token> tokens, const std::string& file, int line) {
  Command c;
  c.file = file;
  c.line = line;
  std::string where = file + ":" + std::to_string(line);
  if (tokens[0].quoted) throw ScenarioError(where + ": a command must start with a word");
  std::string verb = tokens[0].text;
  std::size_t words = 1;
  const CommandSpec* spec = nullptr;
  // The two-word verb is tried first, so `allow warnings` is found whole and its second word is
  // not taken for an argument.
  if (tokens.size() >= 2 && !tokens[1].quoted)
    if ((spec = FindCommand(verb + " " + tokens[1].text))) {
      verb += " " + tokens[1].text;
      words = 2;
    }
  // `expect` never falls back to a one-word lookup, so the message can name the expectation that
  // is unknown.
  if (!spec && verb == "expect") {
    if (tokens.size() < 2) throw ScenarioError(where + ": expect: missing what to expect");
    if (tokens[1].quoted)
      throw ScenarioError(where + ": expect: expected what to expect, found \"" + tokens[1].text +
                          "\"");
    throw ScenarioError(where + ": unknown expectation \"expect " + tokens[1].text + "\"");
  }
  if (!spec) spec = FindCommand(verb);
  if (!spec) {
    // When the first word does begin some two-word verb, the mistake is probably in the second, so
    // the message shows both.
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

// The form is checked by hand before the stream reads it, which keeps out "1e5", "0x10" and "inf".
// "5." and ".5" pass, while a lone "-" has no digit and fails.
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
  // The classic locale makes '.' the decimal point whatever the global locale is.
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail();
}

// from_chars takes no plus sign, so a leading one is skipped first; "+" alone then leaves nothing
// and fails. Trailing characters and values beyond 32 bits fail as well.
bool ParseInt32(const std::string& text, std::int32_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && begin != end;
}

// Reads EVENT [ARGUMENT] NUMBER, telling the parts apart by how many tokens there are. `banner
// top-left 2` uses two tokens for the event and leaves just the number; `load GamePlay 1` uses one
// and leaves an argument and the number.
void ParseCount(LineReader& r, Command& c) {
  std::vector<Token> rest = r.TakeRest();
  if (rest.empty()) r.Fail("expect count: missing the event");
  std::size_t used = 1;
  std::string kind = rest[0].text;
  // A two-word kind wins over a one-word kind with an argument: `hide bottom-left 1` counts the
  // event "hide bottom-left", while `hide "bottom-left" 1` counts "hide" with that argument.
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
  // The checks above leave one or two tokens after the event, so the last is the number. 0 is
  // accepted and expects that the event never happened.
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
  c.number = r.Number("the speed");
  c.body = r.OptionalBody("of");
}

// A car is set moving forward; a vehicle controller takes no negative cruise speed.
void ParseSetSpeed(LineReader& r, Command& c) {
  c.number = r.NonNegative("the speed");
  c.body = r.OptionalBody("of");
}

void ParseVolumeByBody(LineReader& r, Command& c) {
  c.target = r.Name("the volume");
  c.body = r.OptionalBody("by");
}

void ParseKeyAndValue(LineReader& r, Command& c) {
  c.target = r.Name("CLASS.NAME");
  c.number = r.Int("the value");
}

// Splits at the last colon, since the path may hold one itself: "tag:Player:Light" gives the path
// "tag:Player" and the type "Light".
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

// `absent` ends the parse with c.value untouched; otherwise a value must follow the key.
void ParsePrefExpectation(LineReader& r, Command& c) {
  c.target = r.Name("the key");
  if (r.PeekWord("absent")) {
    r.Next("absent");
    return;
  }
  c.value = r.IntOrText("the value");
}

// Gives commands without arguments a parse function, as ParseLine calls the spec's one
// unconditionally.
void ParseNothing(LineReader&, Command&) {}

void ParseXY(LineReader& r, Command& c) {
  c.number = r.Number("X");
  c.number2 = r.Number("Y");
}

// Each keyword is peeked at before it is taken, so a line without it gets a message showing the
// expected form. `drive to tag:finish at 40` gives the target "tag:finish" and the number 40.
void ParseDrive(LineReader& r, Command& c) {
  if (!r.PeekWord("to")) r.Fail("drive: expected \"drive to VOLUME at KMH\"");
  r.Next("to");
  c.target = r.Name("the volume");
  if (!r.PeekWord("at")) r.Fail("drive: expected \"at KMH\" after the volume");
  r.Next("at");
  c.number = r.NonNegative("the speed");
  c.body = r.OptionalBody("by");
}

// Parses the rest of the line as a command of its own and hangs it on c.inner. `within 3.1 expect
// shown X` gives the number 3.1 and an inner command with the verb "expect shown", which carries
// the same file and line so that its errors point to the same place.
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
  // A spec without a check is refused too, because what follows the seconds must be something that
  // can be tested.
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
    // Blank and comment lines count too, so the numbers in messages match those in an editor.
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
    // Holds for the whole scenario wherever the line stands; the command is also kept in the list.
    if (command.verb == "allow warnings") scenario.allowWarnings = true;
    scenario.commands.push_back(std::move(command));
  }
  return scenario;
}

// The path becomes the scenario's file name and so the start of every message about it. An empty
// file gives a scenario without commands, not an error.
Scenario LoadScenarioFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScenarioError(path + ": cannot read the scenario file");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScenario(text.str(), path);
}

}  // namespace tarmac
