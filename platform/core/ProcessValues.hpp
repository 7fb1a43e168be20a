#pragma once
// The process-wide values: integers that carry the player's selections across scene loads. The
// game declares them in its registry as "Class.name", each owned by the class named; they start
// at 0, are never saved under their own names, and live in the game instance.
//
// The set is fixed when the game is created, so a reference returned by Get or Find stays valid
// for the game's whole life: code that reads a value every frame resolves it once and keeps the
// reference, never looking it up by name per frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

class ProcessValues {
 public:
  explicit ProcessValues(const std::vector<std::string>& qualifiedNames);
  ProcessValues(const ProcessValues&) = delete;
  ProcessValues& operator=(const ProcessValues&) = delete;
  // The value "Class.name"; nullptr when the game declared no such value.
  std::int32_t* Find(std::string_view qualifiedName);
  // The value "Class.name", which the game must have declared.
  std::int32_t& Get(std::string_view qualifiedName);
  // Every declared name, sorted.
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::string name;
    std::int32_t value = 0;
  };
  std::vector<Entry> entries_;  // sorted by name; never resized after construction
};

}  // namespace tarmac
