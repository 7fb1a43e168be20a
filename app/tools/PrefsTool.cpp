/*
 * Lists, reads and writes stored preferences from the command line, and lists the players of a
 * store. The list, get and set commands hand their work as a function to WithStore, which checks
 * the player id, opens the store, picks the save and turns exceptions into a message and exit code
 * 1. PrefsPlayers looks at the whole store rather than one save, so it opens the store itself and
 * repeats that error handling.
 */
#include <charconv>
#include <functional>
#include <memory>

#include "app/Commands.hpp"
#include "app/serve/EscapedText.hpp"
#include "platform/store/OpenStore.hpp"
#include "platform/store/PlayerPreferenceStore.hpp"
#include "state/PrefKeyKinds.hpp"

namespace tarmac {

namespace {

// Opens the store and runs use on it (on one player's save when player is given); any failure of
// the store, at the open or later, ends the command with the store's message (which names the
// store and what to do) and exit code 1.
int WithStore(const std::string& path, const std::string& player, std::ostream& out,
              const std::function<int(PreferenceStore&)>& use) {
  // Checked before the store is opened, so a malformed id never reaches it.
  if (!player.empty() && !IsPlayerId(player)) {
    out << "--player takes a player id, 32 lowercase hexadecimal digits (`tarmac prefs players` "
           "lists them)\n";
    return kUsageError;
  }
  try {
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(path);
    if (player.empty()) {
      // This wrapper refers to the opened store, and both end with this call, so use must not keep
      // the reference it is given.
      PlayerPreferenceStore local(*store, "");
      return use(local);
    }
    return use(*OpenPlayerSave(*store, player, false));
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return 1;
  }
}

std::string Quoted(const std::string& text) {
  return "\"" + EscapedText(text) + "\"";
}

// Integers print bare and text in quotes, so the number 5 and the text "5" can be told apart.
std::string Show(const PreferenceValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return Quoted(std::get<std::string>(value));
}

// Only plain decimal digits with an optional minus: " 5", "+5" and "0x10" are not integers here.
bool ParseInt32(const std::string& text, std::int32_t& out) {
  // from_chars stops at the first character that does not fit, so the end pointer is compared too:
  // "12abc" parses 12 but is refused. 2147483648 is refused through ec as out of range.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

int PrefsList(const std::string& path, std::ostream& out, const std::string& player) {
  return WithStore(path, player, out, [&](PreferenceStore& store) {
    for (const auto& [key, value] : store.List())
      out << EscapedText(key) << " = " << Show(value) << '\n';
    return 0;
  });
}

int PrefsGet(const std::string& path, const std::string& key, std::ostream& out,
             const std::string& player) {
  return WithStore(path, player, out, [&](PreferenceStore& store) {
    std::optional<PreferenceValue> value = store.Find(key);
    // An absent key gives exit code 1, the same as a store failure; the printed text tells them
    // apart.
    if (!value) {
      out << key << " is absent (the game reads 0 or \"\")\n";
      return 1;
    }
    out << Show(*value) << '\n';
    return 0;
  });
}

int PrefsSet(const std::string& path, const std::string& key, const std::string& value, bool asText,
             std::ostream& out, const std::string& player) {
  std::int32_t number = 0;
  const bool isNumber = ParseInt32(value, number);
  // Refused before the store is opened, so nothing is written. For a key that holds an integer
  // "abc" stops here; for another key it is stored as text. "12" becomes an integer under either
  // key unless asText is set.
  if (!asText && !isNumber && keys::HoldsInteger(key)) {
    out << key << " holds an integer, and " << Quoted(value)
        << " is not one: give a whole number from -2147483648 to 2147483647 (or --text to store "
           "text anyway)\n";
    return kUsageError;
  }
  return WithStore(path, player, out, [&](PreferenceStore& store) {
    if (!asText && isNumber)
      store.SetInt(key, number);
    else
      store.SetString(key, value);
    // Reads the value back from the store, so the line shows what it now holds, with quotes if it
    // went in as text.
    out << key << " = " << Show(*store.Find(key)) << '\n';
    return 0;
  });
}

int PrefsPlayers(const std::string& path, std::ostream& out) {
  try {
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(path);
    std::vector<PlayerEntry> players = ListPlayers(*store);
    // A store without players is a normal answer, not a failure: the exit code stays 0.
    if (players.empty()) out << "no player has played on this store yet\n";
    for (const PlayerEntry& player : players)
      out << player.id << "  last play "
          << (player.lastPlay.empty() ? "unknown" : EscapedText(player.lastPlay))
          << (player.local ? "  (the local player: the store's own keys)" : "") << '\n';
    return 0;
  } catch (const std::exception& e) {
    out << e.what() << '\n';
    return 1;
  }
}

}  // namespace tarmac
