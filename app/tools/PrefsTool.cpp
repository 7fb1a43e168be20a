#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/Commands.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "state/PrefKeyKinds.hpp"

namespace tarmac {

namespace {

// Opens the store and runs use on it; any failure of the store, at the open or later, ends the
// command with the store's message (which names the file and what to do) and exit code 1.
int WithStore(const std::string& path, std::ostream& out,
              const std::function<int(SqlitePreferenceStore&)>& use) {
  try {
    std::unique_ptr<SqlitePreferenceStore> store =
        path.empty()
            ? std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::DefaultPath(),
                                                      SqlitePreferenceStore::Folder::Create)
            : std::make_unique<SqlitePreferenceStore>(path);
    return use(*store);
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return 1;
  }
}

// A text with its quotes, backslashes and control characters escaped, so that no
// stored value can forge a line of the listing.
std::string Escaped(const std::string& text) {
  std::string quoted;
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02x", c);
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted;
}

std::string Quoted(const std::string& text) {
  return "\"" + Escaped(text) + "\"";
}

std::string Show(const PreferenceValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return Quoted(std::get<std::string>(value));
}

// Only plain decimal digits with an optional minus: " 5", "+5" and "0x10" are not integers here.
bool ParseInt32(const std::string& text, std::int32_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

int PrefsList(const std::string& path, std::ostream& out) {
  return WithStore(path, out, [&](SqlitePreferenceStore& store) {
    for (const auto& [key, value] : store.List())
      out << Escaped(key) << " = " << Show(value) << '\n';
    return 0;
  });
}

int PrefsGet(const std::string& path, const std::string& key, std::ostream& out) {
  return WithStore(path, out, [&](SqlitePreferenceStore& store) {
    std::optional<PreferenceValue> value = store.Find(key);
    if (!value) {
      out << key << " is absent (the game reads 0 or \"\")\n";
      return 1;
    }
    out << Show(*value) << '\n';
    return 0;
  });
}

int PrefsSet(const std::string& path, const std::string& key, const std::string& value, bool asText,
             std::ostream& out) {
  std::int32_t number = 0;
  const bool isNumber = ParseInt32(value, number);
  if (!asText && !isNumber && keys::HoldsInteger(key)) {
    out << key << " holds an integer, and " << Quoted(value)
        << " is not one: give a whole number from -2147483648 to 2147483647 (or --text to store "
           "text anyway)\n";
    return kUsageError;
  }
  return WithStore(path, out, [&](SqlitePreferenceStore& store) {
    if (!asText && isNumber)
      store.SetInt(key, number);
    else
      store.SetString(key, value);
    out << key << " = " << Show(*store.Find(key)) << '\n';
    return 0;
  });
}

}  // namespace tarmac
