#pragma once
// One player's save inside a store that keeps many (a hosted server's): a view that gives the
// game the one preference interface it knows, over keys of that player's own. A player's keys are
// kept as "players/save/ID/KEY". The local player's keys are the store's own unprefixed keys: the
// local player is the first to play from a store on this machine, so a store from before there
// were players stays that player's save, and `tarmac run`, `prefs` and play-through read it as
// they always did.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

class PlayerPreferenceStore final : public PreferenceStore {
 public:
  // Every key of the players' bookkeeping and saves starts with this; the local player's view
  // neither lists nor writes them.
  static constexpr std::string_view kNamespace = "players/";

  // The local player's view (prefix "") or another player's ("players/save/ID/").
  PlayerPreferenceStore(PreferenceStore& shared, std::string prefix);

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
  std::string Stored(std::string_view key) const;
  std::string Written(std::string_view key) const;

  PreferenceStore& shared_;
  std::string prefix_;
};

// Whether text is a player id as the page makes one: 32 lowercase hexadecimal digits, 128 random
// bits. Nothing else is ever put into a key.
bool IsPlayerId(std::string_view text);

// Opens the save of player id, which must be a player id: the store's own keys when id is the
// store's local player, or becomes it (mayBeLocal: the store has none yet and this server plays
// on this machine only), else the player's own keys.
std::unique_ptr<PlayerPreferenceStore> OpenPlayerSave(PreferenceStore& shared,
                                                      const std::string& id, bool mayBeLocal);
// Notes when the player last played (a text such as "2027-01-03 11:16:07 UTC").
void NotePlay(PreferenceStore& shared, const std::string& id, std::string_view when);

struct PlayerEntry {
  std::string id;
  std::string lastPlay;  // "" when never noted
  bool local = false;
};
// Every player the store has seen, by id, the local player marked.
std::vector<PlayerEntry> ListPlayers(PreferenceStore& shared);

}  // namespace tarmac
