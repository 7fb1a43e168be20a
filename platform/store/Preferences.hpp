#pragma once
// What the game logic sees of the preference store: the four operations, the coin credit, and
// the key composition. Every write is recorded in the trace.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarmac {

class PreferenceStore;
class Engine;

// An indexed key: the prefix followed by the decimal index ("Levels" + 3 gives "Levels3").
std::string Key(std::string_view prefix, int index);

class Preferences {
 public:
  Preferences(PreferenceStore& store, Engine& engine) : store_(store), engine_(engine) {}
  // The stored integer, 0 when absent.
  std::int32_t GetInt(std::string_view key);
  void SetInt(std::string_view key, std::int32_t value);
  // The stored text, "" when absent.
  std::string GetString(std::string_view key);
  void SetString(std::string_view key, std::string_view value);
  // Read, add, write in one step, saturating at the 32-bit limits; returns the new balance.
  std::int32_t Credit(std::string_view key, std::int32_t amount);
  // Takes amount off the balance under key only when it covers it (a purchase), checked and
  // written at once; the new balance, or nothing when it does not cover it.
  std::optional<std::int32_t> Spend(std::string_view key, std::int32_t amount);
  PreferenceStore& store() { return store_; }

 private:
  PreferenceStore& store_;
  Engine& engine_;
};

}  // namespace tarmac
