#pragma once
// One preference store shared by several games that may run on different threads (the browser
// server plays one game per connection): every call goes through one lock, so that two games
// writing at once never interleave inside the store's kept statements.
#include <mutex>

#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

class LockedPreferenceStore final : public PreferenceStore {
 public:
  explicit LockedPreferenceStore(PreferenceStore& store) : store_(store) {}

  std::int32_t GetInt(std::string_view key) override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::int32_t AddInt(std::string_view key, std::int32_t delta) override;
  std::optional<std::int32_t> Spend(std::string_view key, std::int32_t amount) override;
  std::optional<PreferenceValue> Find(std::string_view key) override;
  std::vector<std::pair<std::string, PreferenceValue>> List() override;
  std::vector<std::pair<std::string, PreferenceValue>> ListPrefix(std::string_view prefix) override;
  PreferenceValue Claim(std::string_view key, std::string_view value) override;

 private:
  PreferenceStore& store_;
  std::mutex mutex_;
};

}  // namespace tarmac
