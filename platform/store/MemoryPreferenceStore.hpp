#pragma once
// A preference store that lives only as long as the object, for tests and benchmarks that must
// not touch the disk.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  // The PreferenceStore operations, with the same semantics as the file store but nothing kept.
  std::int32_t GetInt(std::string_view key) override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::int32_t AddInt(std::string_view key, std::int32_t delta) override;
  std::optional<std::int32_t> Spend(std::string_view key, std::int32_t amount) override;
  std::optional<PreferenceValue> Find(std::string_view key) override;
  std::vector<std::pair<std::string, PreferenceValue>> List() override;
  PreferenceValue Claim(std::string_view key, std::string_view value) override;

 private:
  // std::less<> so that lookups by string_view need no temporary string.
  std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace tarmac
