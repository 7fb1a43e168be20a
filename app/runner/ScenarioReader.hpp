#pragma once
// One line of a scenario script as its command's parser reads it: the words and quoted texts
// after the verb, with readers that fail with the file, line and verb.
#include <cstdint>
#include <string>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

constexpr int kLongestRunSeconds = 86400;
// A day at the highest --fps.
constexpr int kLongestRunFrames = kLongestRunSeconds * 1000;

struct Token {
  std::string text;
  bool quoted = false;
};

// Decimal numbers only: digits with an optional sign and fraction, no exponents, hex or inf.
bool ParseDecimal(const std::string& text, double& out);
bool ParseInt32(const std::string& text, std::int32_t& out);

// How an expected number compares: `expect speed above 20`, `expect field ... below 5`.
enum class Compare { Equal, Above, Below };

// Reads one line's tokens; every error names the file and line.
class LineReader {
 public:
  LineReader(std::vector<Token> tokens, std::string verb, std::string file, int line)
      : tokens_(std::move(tokens)),
        verb_(std::move(verb)),
        file_(std::move(file)),
        line_(line),
        where_(file_ + ":" + std::to_string(line_)) {}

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
  // "above X" or "below X": true with the comparison and its number; false when neither word
  // comes next.
  bool Comparison(const char* what, Compare& compare, double& number) {
    if (!PeekWord("above") && !PeekWord("below")) return false;
    compare = Word("above or below") == "above" ? Compare::Above : Compare::Below;
    number = Number(what);
    return true;
  }
  const std::string& verb() const { return verb_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& where() const { return where_; }

 private:
  std::vector<Token> tokens_;
  std::string verb_;
  std::string file_;
  int line_;
  std::string where_;
  std::size_t pos_ = 0;
};

}  // namespace tarmac
