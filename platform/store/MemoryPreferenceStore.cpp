/*
 * Keeps numbers and texts in one ordered map, so a key holds one value of either type and a write
 * replaces whatever was there. AddInt and Spend are built on GetInt and SetInt and so treat a
 * missing key as 0. There is no locking here.
 */
#include "platform/store/MemoryPreferenceStore.hpp"

#include <algorithm>
#include <limits>

namespace tarmac {

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return 0;
  // get_if gives null instead of throwing when the key holds text, which then reads as 0.
  const auto* number = std::get_if<std::int32_t>(&found->second);
  return number != nullptr ? *number : 0;
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return {};
  const auto* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : std::string();
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

std::int32_t MemoryPreferenceStore::AddInt(std::string_view key, std::int32_t delta) {
  // Added in 64 bits so the sum cannot overflow before it is clamped: 2147483647 plus 1 stays
  // 2147483647.
  const std::int64_t sum = std::int64_t{GetInt(key)} + delta;
  const auto saturated = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  SetInt(key, saturated);
  return saturated;
}

std::optional<std::int32_t> MemoryPreferenceStore::Spend(std::string_view key,
                                                         std::int32_t amount) {
  const std::int32_t balance = GetInt(key);
  // A negative amount would raise the balance, so it is refused. From 10, spending 10 leaves 0,
  // while 11 returns nothing and writes nothing.
  if (amount < 0 || balance < amount) return std::nullopt;
  SetInt(key, balance - amount);
  return balance - amount;
}

std::optional<PreferenceValue> MemoryPreferenceStore::Find(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::vector<std::pair<std::string, PreferenceValue>> MemoryPreferenceStore::List() {
  return {values_.begin(), values_.end()};
}

PreferenceValue MemoryPreferenceStore::Claim(std::string_view key, std::string_view value) {
  // try_emplace leaves an existing value alone, so the first claim wins and later callers get that
  // value back, even if it is a number.
  return values_.try_emplace(std::string(key), std::string(value)).first->second;
}

}  // namespace tarmac
