#pragma once
// Sets or clears environment variables for one scope and restores what was there before, so a
// test can point the default store somewhere fresh without leaking into the next test.
#include <stdlib.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace tarmac::testing {

class EnvironmentOverride {
 public:
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_.emplace(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentOverride() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace tarmac::testing
