#pragma once
// Opens the store a command names: a PostgreSQL address ("postgresql://..." or "postgres://...")
// or the path of an SQLite file; empty, the game's own file (its folders made when missing).
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

// How long a write waits for another writer to end before it fails with the store's message.
// One game alone may wait long; a server of many games waits briefly, so that a lock held
// elsewhere fails one game's write instead of freezing every game.
inline constexpr std::chrono::milliseconds kLongWriteWait{30000};
inline constexpr std::chrono::milliseconds kServerWriteWait{20};

// Whether where names a PostgreSQL database rather than a file.
bool IsPostgresAddress(std::string_view where);

// Throws PreferenceStoreError naming the store and what to do when it cannot be opened.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(
    const std::string& where, std::chrono::milliseconds writeWait = kLongWriteWait);

}  // namespace tarmac
