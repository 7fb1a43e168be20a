/*
 * Lists, reads and writes the keys of an SQLite preference store. Each command opens the store
 * through OpenStore, which has already printed the reason when it returns null, and prints values
 * through Show, whose quotes tell the text "5" from the integer 5.
 */
#include <charconv>
#include <memory>

#include "app/Commands.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

namespace {

std::unique_ptr<SqlitePreferenceStore> OpenStore(const std::string& path, std::ostream& out) {
  try {
    return std::make_unique<SqlitePreferenceStore>(
        path.empty() ? SqlitePreferenceStore::DefaultPath() : path);
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return nullptr;
  }
}

std::string Show(const PreferenceValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return "\"" + std::get<std::string>(value) + "\"";
}

// The whole text must be a number in range: "12a" stops early, 2147483648 overflows, and "+5"
// fails because from_chars takes no plus sign. PrefsSet stores all three as text.
bool ParseInt32(const std::string& text, std::int32_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

int PrefsList(const std::string& path, std::ostream& out) {
  auto store = OpenStore(path, out);
  if (!store) return 1;
  for (const auto& [key, value] : store->List()) out << key << " = " << Show(value) << '\n';
  return 0;
}

int PrefsGet(const std::string& path, const std::string& key, std::ostream& out) {
  auto store = OpenStore(path, out);
  if (!store) return 1;
  std::optional<PreferenceValue> value = store->Find(key);
  if (!value) {
    out << key << " is absent (the game reads 0 or \"\")\n";
    return 1;
  }
  out << Show(*value) << '\n';
  return 0;
}

int PrefsSet(const std::string& path, const std::string& key, const std::string& value, bool asText,
             std::ostream& out) {
  auto store = OpenStore(path, out);
  if (!store) return 1;
  std::int32_t number = 0;
  if (!asText && ParseInt32(value, number))
    store->SetInt(key, number);
  else
    store->SetString(key, value);
  // Read back from the store, so the line shows the kind that was written.
  out << key << " = " << Show(*store->Find(key)) << '\n';
  return 0;
}

}  // namespace tarmac
