#pragma once
// The durable store of integers and strings under text keys that every screen and mode shares.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarmac {

// A stored value: an integer or a text.
using PreferenceValue = std::variant<std::int32_t, std::string>;

// Raised when a store cannot be opened or used; the message names the file.
class PreferenceStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // The integer under key; 0 when absent or when the key holds a text.
  virtual std::int32_t GetInt(std::string_view key) = 0;
  // Writes an integer; committed before the call returns.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  // The text under key; "" when absent or when the key holds an integer.
  virtual std::string GetString(std::string_view key) = 0;
  // Writes a text; committed before the call returns.
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Reads, adds and writes in one transaction, saturating at the 32-bit limits; returns the new
  // value.
  virtual std::int32_t AddInt(std::string_view key, std::int32_t delta) = 0;
  // Takes amount (>= 0) off the integer under key when it holds at least that much, in the same
  // one transaction as the check, so that two games buying at once cannot both spend one
  // balance; returns the new value, or nothing (and changes nothing) when it holds less.
  virtual std::optional<std::int32_t> Spend(std::string_view key, std::int32_t amount) = 0;
  // The stored value, or nothing when the key is absent (for tools and tests; the game never asks).
  virtual std::optional<PreferenceValue> Find(std::string_view key) = 0;
  // Every key with its value, sorted by key.
  virtual std::vector<std::pair<std::string, PreferenceValue>> List() = 0;
  // The keys starting with prefix, sorted by key (a store of many players' saves lists one).
  virtual std::vector<std::pair<std::string, PreferenceValue>> ListPrefix(std::string_view prefix);
  // Writes the text under key unless the key holds a value already, in one transaction, so that
  // of two writers claiming at once exactly one wins; returns what the key holds afterwards.
  virtual PreferenceValue Claim(std::string_view key, std::string_view value) = 0;
};

}  // namespace tarmac
