/*
 * Turns the text of a script into a list of commands ready to run. Each line is checked for UTF-8,
 * split into tokens, matched to an entry of the command table by its first one or two words, and
 * handed to that entry's parse function, which reads the remaining words. Any error is thrown as a
 * ScenarioError with file and line, so a script is either parsed whole or not at all. The number
 * and UTF-8 helpers stand apart from this path and report failure by their return value instead.
 */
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

// Writes the escapes that Tokenize reads back: a text of a"b becomes "a\"b". Other characters,
// tabs included, go through unchanged, so a new escape has to be added in both places.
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
  // The fail callback has to throw: after each call the code goes on as if the text had been good.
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
      // The flag keeps an empty text "" as a token of its own and lets ParseLine tell a quoted
      // text from a command word.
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
          // A backslash at the very end of the line gives '\0' here and leaves closed false, so it
          // is reported as an unterminated text rather than as an unknown escape.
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
      // Without this check "a"b would quietly become two tokens.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        fail("a space must follow a closing \"");
    } else {
      // A double quote inside a bare word is an ordinary character: only one at the start of a
      // token opens a text.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        token.text += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Steps from one sequence to the next by its length; a length of 0 returns before the step, so the
// loop cannot stand still.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0, length = 0; i < text.size(); i += length)
    if ((length = Utf8Length(text, i)) == 0) return false;
  return true;
}

// Needs at least one token; ParseScenario skips blank and comment lines before calling.
Command ParseLine(std::vector<Token> tokens, const std::string& file, int line) {
  Command c;
  c.file = file;
  c.line = line;
  std::string where = file + ":" + std::to_string(line);
  if (tokens[0].quoted) throw ScenarioError(where + ": a command must start with a word");
  std::string verb = tokens[0].text;
  std::size_t words = 1;
  const CommandSpec* spec = nullptr;
  // The two-word verb is tried first, so it wins over a one-word verb with the same start. For
  // `touch begin 400 300`, words becomes 2 and the reader gets only 400 and 300.
  if (tokens.size() >= 2 && !tokens[1].quoted)
    if ((spec = FindCommand(verb + " " + tokens[1].text))) {
      verb += " " + tokens[1].text;
      words = 2;
    }
  // Handled before the one-word lookup so that the message names the expectation that was not
  // found instead of calling "expect" an unknown command.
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
  LineReader reader({tokens.begin() + static_cast<long>(words), tokens.end()}, verb, file, line);
  spec->parse(reader, c);
  reader.End();
  return c;
}

}  // namespace

// The high bits of the first byte give the length, and each further byte adds six bits. For C3 A9,
// C3 means two bytes and leaves 3, then (3 << 6) | 0x29 is 0xE9, which is at least 0x80, so the
// result is 2.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  auto byte = static_cast<unsigned char>(text[i]);
  std::size_t length = byte < 0x80           ? 1
                       : (byte >> 5) == 0x6  ? 2
                       : (byte >> 4) == 0xE  ? 3
                       : (byte >> 3) == 0x1E ? 4
                                             : 0;
  // Also refuses a sequence cut off by the end of the text, which keeps the loop below within
  // bounds.
  if (length == 0 || i + length > text.size()) return 0;
  std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next >> 6) != 0x2) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // kLeast is indexed by length and holds the smallest code that needs that many bytes: C0 80
  // decodes to 0, below 0x80, and is refused as overlong.
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The characters are checked first because a stream would stop at the first one it cannot use and
// still succeed. ".5", "5." and "+5" pass; "", "-", "1e5" and "1.2.3" do not.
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
  // The classic locale keeps the point as the decimal sign whatever the program's global locale
  // is.
  in.imbue(std::locale::classic());
  in >> out;
  // Reached with well-formed digits, so a failure here means a number too large for a double.
  return !in.fail();
}

bool ParseInt32(const std::string& text, std::int32_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // Reading must have used up the whole text: "12x" stops at the x and is refused, and 2147483648
  // is refused as out of range.
  return ec == std::errc() && ptr == end && begin != end;
}

Scenario ParseScenario(const std::string& text, const std::string& file) {
  Scenario scenario;
  scenario.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the numbers in messages match the file.
    ++number;
    // Left in place, the mark would become part of the first word and make its command unknown.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 mark
    // Texts are compared byte for byte with the game's UTF-8 ones: a file in another encoding
    // would fail every text expectation with a look-alike.
    if (!IsUtf8(line)) throw ScenarioError(AtLine(file, number, "the line is not UTF-8 text"));
    std::vector<Token> tokens = Tokenize(line, [&](const std::string& message) {
      throw ScenarioError(AtLine(file, number, message));
    });
    if (tokens.empty()) continue;
    Command command = ParseLine(std::move(tokens), file, number);
    // Sets the flag for the whole script wherever the line stands; the command itself stays in the
    // list too.
    if (command.verb == "allow warnings") scenario.allowWarnings = true;
    scenario.commands.push_back(std::move(command));
  }
  return scenario;
}

Scenario LoadScenarioFile(const std::string& path) {
  // Binary mode hands the bytes over unchanged; the \r of a Windows line ending is then skipped by
  // Tokenize as a space.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScenarioError(path + ": cannot read the scenario file");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScenario(text.str(), path);
}

}  // namespace tarmac
