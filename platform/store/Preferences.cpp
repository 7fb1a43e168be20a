#include "platform/store/Preferences.hpp"

#include "platform/core/Engine.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

std::string Key(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

std::int32_t Preferences::GetInt(std::string_view key) {
  return store_.GetInt(key);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
  store_.SetInt(key, value);
  engine_.Emit("pref", std::string(key), std::to_string(value));
}

std::string Preferences::GetString(std::string_view key) {
  return store_.GetString(key);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  store_.SetString(key, value);
  engine_.Emit("pref", std::string(key), "\"" + std::string(value) + "\"");
}

std::int32_t Preferences::Credit(std::string_view key, std::int32_t amount) {
  std::int32_t balance = store_.AddInt(key, amount);
  engine_.Emit("pref", std::string(key), std::to_string(balance));
  return balance;
}

std::optional<std::int32_t> Preferences::Spend(std::string_view key, std::int32_t amount) {
  std::optional<std::int32_t> balance = store_.Spend(key, amount);
  if (balance) engine_.Emit("pref", std::string(key), std::to_string(*balance));
  return balance;
}

}  // namespace tarmac
