#include "platform/store/PlayerPreferenceStore.hpp"

#include <algorithm>

namespace tarmac {

namespace {

constexpr std::size_t kPlayerIdLength = 32;
const std::string kLocalKey = "players/local";
const std::string kSeenPrefix = "players/seen/";
const std::string kSavePrefix = "players/save/";

bool Reserved(std::string_view key) {
  return key.starts_with(PlayerPreferenceStore::kNamespace);
}

}  // namespace

PlayerPreferenceStore::PlayerPreferenceStore(PreferenceStore& shared, std::string prefix)
    : shared_(shared), prefix_(std::move(prefix)) {}

std::string PlayerPreferenceStore::Stored(std::string_view key) const {
  return prefix_ + std::string(key);
}

// The local player's view shares its keys with the store's bookkeeping; no write of the game
// (which never names such a key) may reach another player's save through it.
std::string PlayerPreferenceStore::Written(std::string_view key) const {
  if (prefix_.empty() && Reserved(key))
    throw PreferenceStoreError("the key \"" + std::string(key) +
                               "\" belongs to the players' saves, not to a game");
  return Stored(key);
}

std::int32_t PlayerPreferenceStore::GetInt(std::string_view key) {
  return shared_.GetInt(Stored(key));
}

void PlayerPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  shared_.SetInt(Written(key), value);
}

std::string PlayerPreferenceStore::GetString(std::string_view key) {
  return shared_.GetString(Stored(key));
}

void PlayerPreferenceStore::SetString(std::string_view key, std::string_view value) {
  shared_.SetString(Written(key), value);
}

std::int32_t PlayerPreferenceStore::AddInt(std::string_view key, std::int32_t delta) {
  return shared_.AddInt(Written(key), delta);
}

std::optional<std::int32_t> PlayerPreferenceStore::Spend(std::string_view key,
                                                         std::int32_t amount) {
  return shared_.Spend(Written(key), amount);
}

std::optional<PreferenceValue> PlayerPreferenceStore::Find(std::string_view key) {
  return shared_.Find(Stored(key));
}

std::vector<std::pair<std::string, PreferenceValue>> PlayerPreferenceStore::List() {
  return ListPrefix("");
}

std::vector<std::pair<std::string, PreferenceValue>> PlayerPreferenceStore::ListPrefix(
    std::string_view prefix) {
  std::vector<std::pair<std::string, PreferenceValue>> entries;
  if (prefix_.empty()) {
    entries = shared_.ListPrefix(prefix);
    std::erase_if(entries, [](const auto& entry) { return Reserved(entry.first); });
    return entries;
  }
  entries = shared_.ListPrefix(Stored(prefix));
  for (auto& entry : entries) entry.first.erase(0, prefix_.size());
  return entries;
}

PreferenceValue PlayerPreferenceStore::Claim(std::string_view key, std::string_view value) {
  return shared_.Claim(Written(key), value);
}

bool IsPlayerId(std::string_view text) {
  return text.size() == kPlayerIdLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::unique_ptr<PlayerPreferenceStore> OpenPlayerSave(PreferenceStore& shared,
                                                      const std::string& id, bool mayBeLocal) {
  if (!IsPlayerId(id)) throw PreferenceStoreError("not a player id");
  // A claim, not a read then a write: of two first players at once only one gets the store's
  // own keys.
  std::optional<PreferenceValue> local =
      mayBeLocal ? std::optional(shared.Claim(kLocalKey, id)) : shared.Find(kLocalKey);
  const auto* localId = local ? std::get_if<std::string>(&*local) : nullptr;
  if (localId && *localId == id) return std::make_unique<PlayerPreferenceStore>(shared, "");
  return std::make_unique<PlayerPreferenceStore>(shared, kSavePrefix + id + "/");
}

void NotePlay(PreferenceStore& shared, const std::string& id, std::string_view when) {
  if (!IsPlayerId(id)) throw PreferenceStoreError("not a player id");
  shared.SetString(kSeenPrefix + id, when);
}

std::vector<PlayerEntry> ListPlayers(PreferenceStore& shared) {
  std::string local = shared.GetString(kLocalKey);
  std::vector<PlayerEntry> players;
  for (auto& [key, value] : shared.ListPrefix(kSeenPrefix)) {
    std::string id = key.substr(kSeenPrefix.size());
    if (!IsPlayerId(id)) continue;
    const auto* when = std::get_if<std::string>(&value);
    players.push_back({id, when ? *when : "", id == local});
  }
  // The local player may have played before plays were noted.
  if (IsPlayerId(local) &&
      std::none_of(players.begin(), players.end(), [](const PlayerEntry& p) { return p.local; }))
    players.push_back({local, "", true});
  return players;
}

}  // namespace tarmac
