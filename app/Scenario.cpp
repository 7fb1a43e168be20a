#include "app/Scenario.hpp"

#include <charconv>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

namespace tarmac {

std::string AtLine(const std::string& file, int line, const std::string& message) {
  return file + ":" + std::to_string(line) + ": " + message;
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
                                                  "timescale"};
  return events;
}

namespace {

constexpr int kLongestRunSeconds = 86400;
// A day at the highest --fps.
constexpr int kLongestRunFrames = kLongestRunSeconds * 1000;
// Fingers on a phone's screen.
constexpr int kMostTouches = 10;

struct Token {
  std::string text;
  bool quoted = false;
};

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
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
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

// Decimal numbers only: digits with an optional sign and fraction, no exponents, hex or inf.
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

// Whether text is well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Reads one line's tokens; every error names the file and line.
class LineReader {
 public:
  LineReader(std::vector<Token> tokens, std::string verb, std::string where)
      : tokens_(std::move(tokens)), verb_(std::move(verb)), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw ScenarioError(where_ + ": " + message);
  }
  bool AtEnd() const { return pos_ >= tokens_.size(); }
  std::size_t Left() const { return tokens_.size() - pos_; }
  const Token& Peek() const { return tokens_[pos_]; }
  bool PeekWord(const char* word) const {
    return !AtEnd() && !Peek().quoted && Peek().text == word;
  }
  const Token& Next(const char* what) {
    if (AtEnd()) Fail(verb_ + ": missing " + what);
    return tokens_[pos_++];
  }
  // A path, key, class or scene: a word, or a quoted text for names with spaces.
  std::string Name(const char* what) { return Next(what).text; }
  std::string Word(const char* what) {
    const Token& t = Next(what);
    if (t.quoted) Fail(verb_ + ": expected " + std::string(what) + ", found \"" + t.text + "\"");
    return t.text;
  }
  std::string Quoted(const char* what) {
    const Token& t = Next(what);
    if (!t.quoted)
      Fail(verb_ + ": expected " + std::string(what) + " in double quotes, found " + t.text);
    return t.text;
  }
  double Number(const char* what) {
    const Token& t = Next(what);
    double value = 0;
    if (t.quoted || !ParseDecimal(t.text, value))
      Fail("bad number \"" + t.text + "\" for " + what + " of " + verb_);
    return value;
  }
  double NonNegative(const char* what) {
    double value = Number(what);
    if (value < 0) Fail(verb_ + ": " + std::string(what) + " must not be negative");
    return value;
  }
  // Seconds of play that one command may run: beyond a day it is a typo, not a test.
  double Duration(const char* what) {
    double value = NonNegative(what);
    if (value > kLongestRunSeconds)
      Fail(verb_ + ": " + std::string(what) + " must be at most " +
           std::to_string(kLongestRunSeconds) + " (a day of play)");
    return value;
  }
  std::int32_t Int(const char* what) {
    const Token& t = Next(what);
    std::int32_t value = 0;
    if (t.quoted || !ParseInt32(t.text, value))
      Fail("bad number \"" + t.text + "\" for " + what + " of " + verb_ +
           " (a whole number is needed)");
    return value;
  }
  // An integer or a quoted text.
  ActionArg IntOrText(const char* what) {
    const Token& t = Next(what);
    if (t.quoted) return t.text;
    std::int32_t value = 0;
    if (!ParseInt32(t.text, value))
      Fail("bad number \"" + t.text + "\" for " + what + " of " + verb_ +
           " (a whole number, or a text in double quotes)");
    return value;
  }
  // "[of BODY]" and the like: the body after the keyword, or "" when the line ends.
  std::string OptionalBody(const char* keyword) {
    if (AtEnd()) return {};
    if (!PeekWord(keyword))
      Fail(verb_ + ": expected \"" + keyword + " BODY\", found " + Peek().text);
    ++pos_;
    return Name("the body");
  }
  std::string OptionalName() { return AtEnd() ? std::string() : Name("the body"); }
  void End() const {
    if (!AtEnd()) Fail(verb_ + ": unexpected \"" + tokens_[pos_].text + "\"");
  }
  // The tokens not read yet, which count as read from now on.
  std::vector<Token> TakeRest() {
    std::vector<Token> rest(tokens_.begin() + static_cast<long>(pos_), tokens_.end());
    pos_ = tokens_.size();
    return rest;
  }
  const std::string& where() const { return where_; }

 private:
  std::vector<Token> tokens_;
  std::string verb_;
  std::string where_;
  std::size_t pos_ = 0;
};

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

using Parser = std::function<void(LineReader&, Command&)>;

void ParseExpectation(LineReader& r, Command& c);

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

const std::map<std::string, Parser>& ExpectationParsers() {
  static const std::map<std::string, Parser> parsers = {
      {"active", ParsePath},
      {"inactive", ParsePath},
      {"shown", ParsePath},
      {"absent", ParsePath},
      {"enabled", ParseEnabled},
      {"disabled", ParseEnabled},
      {"interactable", ParsePath},
      {"locked", ParsePath},
      {"playing", ParsePath},
      {"silent", ParsePath},
      {"text", ParsePathAndText},
      {"pref", ParsePrefExpectation},
      {"value", ParseKeyAndValue},
      {"scene", [](LineReader& r, Command& c) { c.target = r.Name("the scene"); }},
      {"timescale", [](LineReader& r, Command& c) { c.number = r.NonNegative("the time scale"); }},
      {"volume", [](LineReader& r, Command& c) { c.number = r.NonNegative("the volume"); }},
      {"speed", ParseSpeedOfBody},
      {"drag",
       [](LineReader& r, Command& c) {
         c.number = r.NonNegative("the drag");
         c.body = r.OptionalBody("of");
       }},
      {"kinematic", ParseBodyOnly},
      {"dynamic", ParseBodyOnly},
      {"at",
       [](LineReader& r, Command& c) {
         c.target = r.Name("the path");
         c.body = r.OptionalName();
       }},
      {"count", ParseCount},
  };
  return parsers;
}

void ParseExpectation(LineReader& r, Command& c) {
  std::string what = r.Word("what to expect");
  auto it = ExpectationParsers().find(what);
  if (it == ExpectationParsers().end()) r.Fail("unknown expectation \"expect " + what + "\"");
  c.verb = "expect " + what;
  LineReader inner(r.TakeRest(), c.verb, r.where());
  it->second(inner, c);
  inner.End();
}

void ParseXY(LineReader& r, Command& c) {
  c.number = r.Number("X");
  c.number2 = r.Number("Y");
}

void ParseWithin(LineReader& r, Command& c) {
  c.number = r.Duration("the seconds");
  if (!r.PeekWord("expect")) r.Fail("within: expected \"expect ...\" after the seconds");
  r.Next("expect");
  auto inner = std::make_shared<Command>();
  inner->file = c.file;
  inner->line = c.line;
  LineReader rest(r.TakeRest(), "expect", r.where());
  ParseExpectation(rest, *inner);
  c.inner = std::move(inner);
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

// Commands of two words ("device memory", "touch begin") are looked up by both.
const std::map<std::string, Parser>& CommandParsers() {
  static const std::map<std::string, Parser> parsers = {
      {"device memory", [](LineReader& r, Command& c) { c.number = r.Int("the megabytes"); }},
      {"device network",
       [](LineReader& r, Command& c) {
         std::string w = r.Word("on or off");
         if (w != "on" && w != "off") r.Fail("device network: expected on or off, found " + w);
         c.flag = w == "on";
       }},
      {"analytics",
       [](LineReader& r, Command& c) {
         std::string w = r.Word("available or unavailable");
         if (w != "available" && w != "unavailable")
           r.Fail("analytics: expected available or unavailable, found " + w);
         c.flag = w == "available";
       }},
      {"pref",
       [](LineReader& r, Command& c) {
         c.target = r.Name("the key");
         c.value = r.IntOrText("the value");
       }},
      {"value", ParseKeyAndValue},
      {"scenes", [](LineReader& r, Command& c) { c.target = r.Quoted("the scenes folder"); }},
      {"allow warnings", [](LineReader&, Command&) {}},
      {"launch", [](LineReader&, Command&) {}},
      {"load", [](LineReader& r, Command& c) { c.target = r.Name("the scene"); }},
      {"player", ParsePath},
      {"timescale", [](LineReader& r, Command& c) { c.number = r.NonNegative("the time scale"); }},
      {"wait", [](LineReader& r, Command& c) { c.number = r.Duration("the seconds"); }},
      {"frames",
       [](LineReader& r, Command& c) {
         c.number = r.Int("the frame count");
         if (c.number < 0) r.Fail("frames: the frame count must not be negative");
         if (c.number > kLongestRunFrames)
           r.Fail("frames: the frame count must be at most " + std::to_string(kLongestRunFrames) +
                  " (a day of play at the highest frame rate)");
       }},
      {"press", ParsePath},
      {"call",
       [](LineReader& r, Command& c) {
         c.target = r.Name("CLASS.ACTION");
         if (!r.AtEnd()) c.value = r.IntOrText("the argument");
       }},
      {"type", ParsePathAndText},
      {"speed", ParseSetSpeed},
      {"enter", ParseVolumeByBody},
      {"leave", ParseVolumeByBody},
      {"collide",
       [](LineReader& r, Command& c) {
         c.target = r.Name("the body touched");
         c.body = r.OptionalBody("by");
       }},
      {"teleport",
       [](LineReader& r, Command& c) {
         c.target = r.Name("the path");
         c.body = r.OptionalName();
       }},
      {"drive", ParseDrive},
      {"touch begin", ParseXY},
      {"touch move", ParseXY},
      {"touch end", [](LineReader&, Command&) {}},
      {"touch count",
       [](LineReader& r, Command& c) {
         c.number = r.Int("the touch count");
         if (c.number < 0 || c.number > kMostTouches)
           r.Fail("touch count: the count must be 0 to " + std::to_string(kMostTouches));
       }},
      {"mouse down", [](LineReader&, Command&) {}},
      {"mouse up", [](LineReader&, Command&) {}},
      {"mouse move", ParseXY},
      {"mark", [](LineReader&, Command&) {}},
      {"expect", ParseExpectation},
      {"within", ParseWithin},
  };
  return parsers;
}

Command ParseLine(std::vector<Token> tokens, const std::string& file, int line) {
  Command c;
  c.file = file;
  c.line = line;
  std::string where = file + ":" + std::to_string(line);
  if (tokens[0].quoted) throw ScenarioError(where + ": a command must start with a word");
  std::string verb = tokens[0].text;
  std::size_t words = 1;
  if (tokens.size() >= 2 && !tokens[1].quoted &&
      CommandParsers().count(verb + " " + tokens[1].text)) {
    verb += " " + tokens[1].text;
    words = 2;
  } else if (!CommandParsers().count(verb)) {
    bool prefix = false;
    for (auto& [name, parser] : CommandParsers())
      if (name.rfind(verb + " ", 0) == 0) prefix = true;
    if (prefix && tokens.size() >= 2)
      throw ScenarioError(where + ": unknown command \"" + verb + " " + tokens[1].text + "\"");
    throw ScenarioError(where + ": unknown command \"" + verb + "\"");
  }
  c.verb = verb;
  LineReader reader({tokens.begin() + static_cast<long>(words), tokens.end()}, verb, where);
  CommandParsers().at(verb)(reader, c);
  reader.End();
  return c;
}

}  // namespace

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
