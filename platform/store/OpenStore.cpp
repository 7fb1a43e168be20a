#include "platform/store/OpenStore.hpp"

#include "platform/store/PostgresPreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"

namespace tarmac {

bool IsPostgresAddress(std::string_view where) {
  return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& where,
                                                     std::chrono::milliseconds writeWait) {
  if (IsPostgresAddress(where)) return std::make_unique<PostgresPreferenceStore>(where, writeWait);
  // Only the game's own default place gets its folders made: on a fresh machine nothing else
  // creates them, while a mistyped explicit path should be an error, not a new tree of folders.
  auto sqlite = where.empty()
                    ? std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::DefaultPath(),
                                                              SqlitePreferenceStore::Folder::Create)
                    : std::make_unique<SqlitePreferenceStore>(where);
  sqlite->SetBusyTimeout(writeWait);
  return sqlite;
}

}  // namespace tarmac
