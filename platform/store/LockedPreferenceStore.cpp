/*
 * Forwards each call to the wrapped store while holding one mutex until the result is ready. Only
 * calls made through this object are serialised, so threads sharing the store must share this
 * wrapper. The wrapped store is held by reference and must outlive it, and must not call back into
 * it, because the mutex is not recursive.
 */
#include "platform/store/LockedPreferenceStore.hpp"

namespace tarmac {

std::int32_t LockedPreferenceStore::GetInt(std::string_view key) {
  std::lock_guard lock(mutex_);
  return store_.GetInt(key);
}

void LockedPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  std::lock_guard lock(mutex_);
  store_.SetInt(key, value);
}

std::string LockedPreferenceStore::GetString(std::string_view key) {
  std::lock_guard lock(mutex_);
  return store_.GetString(key);
}

void LockedPreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  store_.SetString(key, value);
}

// One lock covers the whole read and write. With separate GetInt and SetInt calls, two threads
// could both read 5 and both write 6, losing an addition.
std::int32_t LockedPreferenceStore::AddInt(std::string_view key, std::int32_t delta) {
  std::lock_guard lock(mutex_);
  return store_.AddInt(key, delta);
}

std::optional<std::int32_t> LockedPreferenceStore::Spend(std::string_view key,
                                                         std::int32_t amount) {
  std::lock_guard lock(mutex_);
  return store_.Spend(key, amount);
}

std::optional<PreferenceValue> LockedPreferenceStore::Find(std::string_view key) {
  std::lock_guard lock(mutex_);
  return store_.Find(key);
}

std::vector<std::pair<std::string, PreferenceValue>> LockedPreferenceStore::List() {
  std::lock_guard lock(mutex_);
  return store_.List();
}

std::vector<std::pair<std::string, PreferenceValue>> LockedPreferenceStore::ListPrefix(
    std::string_view prefix) {
  std::lock_guard lock(mutex_);
  return store_.ListPrefix(prefix);
}

PreferenceValue LockedPreferenceStore::Claim(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  return store_.Claim(key, value);
}

}  // namespace tarmac
