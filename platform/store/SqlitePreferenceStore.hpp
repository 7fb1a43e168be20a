#pragma once
// The preference store kept in one SQLite file, so that credits and settings survive a crash.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/PreferenceStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tarmac {

// Not for use from several threads at once: the kept statements are shared by every call. Several
// instances (threads or processes) may use one file at once: each operation is one short
// transaction, and a write waits for another instance's write to end.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Written into the file header so that another program's SQLite database is never taken for ours.
  static constexpr std::int32_t kApplicationId = 0x546d6163;
  // The table layout this build reads and writes; a file of another layout is refused, not
  // migrated.
  static constexpr std::int32_t kFormatVersion = 1;

  // Whether a missing folder of the store's path is made: only for the game's own default place,
  // since a mistyped explicit path should be an error, not a new tree of folders.
  enum class Folder { MustExist, Create };

  // Opens the store at path, creating the file when missing or empty; throws
  // PreferenceStoreError, leaving the file untouched, when the file is not a sound store of ours
  // (another program's file, another layout, or a damaged one).
  // vfs names a registered SQLite file layer (tests inject disk faults with one); null: the
  // default.
  explicit SqlitePreferenceStore(std::string path, Folder folder = Folder::MustExist,
                                 const char* vfs = nullptr);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Where the game keeps its preferences: TARMAC_PREFS, else under XDG_DATA_HOME, else under HOME.
  static std::string DefaultPath();

  // The file this store was opened on.
  const std::string& path() const { return path_; }

  // The PreferenceStore operations, each committed to the file before it returns.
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

  // How long a write waits for another instance's write before it fails with the store's
  // message. A server of many games waits briefly, so that one held lock fails one game's write
  // instead of freezing every game.
  void SetBusyTimeout(std::chrono::milliseconds wait);

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const noexcept;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  [[noreturn]] void Fail(std::string_view reason) const;
  [[noreturn]] void FailSqlite(std::string_view doing) const;
  [[noreturn]] void FailSqlite(std::string_view doing, int code) const;
  void RefuseDamagedFile();
  void UseWriteAheadLog();
  void RefuseForeignHeader() const;
  void RefuseForeignMarks(std::int32_t application_id, std::int32_t version) const;
  void OpenDatabase(const char* vfs);
  void InitialiseOrValidate();
  void ValidateSchema();
  void Exec(const char* sql, std::string_view doing);
  std::int32_t QueryInt(const char* sql);
  Statement Prepare(const char* sql);
  void StepDone(sqlite3_stmt* statement, std::string_view doing);
  void Write(std::string_view key, std::int32_t value);
  void Write(std::string_view key, std::string_view value);
  void StepWrite(sqlite3_stmt* statement);
  void RollbackQuietly() noexcept;
  void RememberFile();
  void RefuseLostFile() const;

  std::string path_;
  // Declared before the statements so that they are finalised before the connection closes.
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement find_;
  Statement write_;
  Statement list_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement listPrefix_;
  // The file opened, by device and inode: a store deleted or moved while in use is refused
  // rather than written on into a file nobody will read again.
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

}  // namespace tarmac
