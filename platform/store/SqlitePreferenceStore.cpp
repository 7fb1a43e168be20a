#include "platform/store/SqlitePreferenceStore.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace tarmac {
namespace {

namespace fs = std::filesystem;

// Exactly one of the two value columns is set, so a key holds one value of one type.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL)))";

// How long a write waits for other instances' writes. Each of their transactions lasts well under
// a millisecond, so this is only reached when another process holds the file for good.
constexpr int kBusyTimeoutMs = 30000;

// The fixed 100-byte header every SQLite database file starts with.
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

struct ExpectedColumn {
  std::string_view name;
  std::string_view type;
  int not_null;
  int primary_key;
};
constexpr std::array<ExpectedColumn, 3> kColumns{{
    {"key", "TEXT", 1, 1},
    {"int_value", "INTEGER", 0, 0},
    {"text_value", "TEXT", 0, 0},
}};

std::int32_t ReadBigEndian32(const unsigned char* bytes) {
  const std::uint32_t value = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                              (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
  return static_cast<std::int32_t>(value);
}

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string Hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return text;
}

// SQLite binds a null pointer as SQL NULL, which would turn an empty key or text into "absent".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

// Reads the value columns of the current row; a stored integer outside 32 bits (written by hand)
// is clamped rather than wrapped.
PreferenceValue ColumnValue(sqlite3_stmt* statement, int int_column, int text_column) {
  if (sqlite3_column_type(statement, int_column) != SQLITE_NULL) {
    return Saturate(sqlite3_column_int64(statement, int_column));
  }
  return ColumnText(statement, text_column);
}

// Leaves a kept statement ready for its next use however the call ends, so that no read lock
// lingers and no bound view outlives its call.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
  sqlite3_close_v2(db);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, Folder folder, const char* vfs)
    : path_(std::move(path)) {
  if (path_.empty()) Fail("no file name given");
  const fs::path file(path_);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) {
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), error)) {
      if (folder == Folder::MustExist)
        Fail("its folder " + file.parent_path().string() +
             " does not exist: create it first, or choose another path");
      fs::create_directories(file.parent_path(), error);
      if (error) Fail("cannot create its folder: " + error.message());
    }
  } else if (error) {
    Fail("cannot inspect the file: " + error.message());
  } else if (!fs::is_regular_file(status)) {
    Fail("not a regular file");
  } else {
    const auto size = fs::file_size(file, error);
    if (error) Fail("cannot inspect the file: " + error.message());
    // Decided from the raw bytes so that SQLite never opens, and so can never write, a file
    // that belongs to someone else.
    if (size > 0) RefuseForeignHeader();
  }
  OpenDatabase(vfs);
  RefuseDamagedFile();
  InitialiseOrValidate();
  UseWriteAheadLog();
  find_ = Prepare("SELECT int_value, text_value FROM prefs WHERE key = ?1");
  write_ = Prepare("INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)");
  list_ = Prepare("SELECT key, int_value, text_value FROM prefs ORDER BY key");
  begin_ = Prepare("BEGIN IMMEDIATE");
  commit_ = Prepare("COMMIT");
  rollback_ = Prepare("ROLLBACK");
  listPrefix_ = Prepare(
      "SELECT key, int_value, text_value FROM prefs WHERE key >= ?1 AND substr(key, 1, "
      "length(?1)) = ?1 ORDER BY key");
  RememberFile();
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::string SqlitePreferenceStore::DefaultPath() {
  if (const char* explicit_path = std::getenv("TARMAC_PREFS");
      explicit_path != nullptr && *explicit_path != '\0') {
    return explicit_path;
  }
  const fs::path relative = fs::path("tarmac") / "prefs.sqlite3";
  // The XDG base directory rules say a relative XDG_DATA_HOME is to be ignored.
  if (const char* data_home = std::getenv("XDG_DATA_HOME");
      data_home != nullptr && fs::path(data_home).is_absolute()) {
    return (fs::path(data_home) / relative).string();
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    throw PreferenceStoreError(
        "preference store: no place for the file, none of TARMAC_PREFS, XDG_DATA_HOME and HOME "
        "is set");
  }
  return (fs::path(home) / ".local" / "share" / relative).string();
}

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key) {
  const auto value = Find(key);
  const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number != nullptr ? *number : 0;
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  RefuseLostFile();
  Write(key, value);
}

std::string SqlitePreferenceStore::GetString(std::string_view key) {
  auto value = Find(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text != nullptr ? std::move(*text) : std::string();
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  RefuseLostFile();
  Write(key, value);
}

std::int32_t SqlitePreferenceStore::AddInt(std::string_view key, std::int32_t delta) {
  // IMMEDIATE takes the write lock before the read, so two instances adding credits at once
  // cannot both read the same old balance.
  RefuseLostFile();
  StepDone(begin_.get(), "starting a transaction");
  try {
    const std::int32_t sum = Saturate(std::int64_t{GetInt(key)} + delta);
    Write(key, sum);
    StepDone(commit_.get(), "committing");
    return sum;
  } catch (...) {
    RollbackQuietly();
    throw;
  }
}

std::optional<std::int32_t> SqlitePreferenceStore::Spend(std::string_view key,
                                                         std::int32_t amount) {
  if (amount < 0) return std::nullopt;
  // The check and the debit under one write lock, as for a credit.
  RefuseLostFile();
  StepDone(begin_.get(), "starting a transaction");
  try {
    const std::int32_t balance = GetInt(key);
    if (balance < amount) {
      StepDone(commit_.get(), "committing");
      return std::nullopt;
    }
    Write(key, balance - amount);
    StepDone(commit_.get(), "committing");
    return balance - amount;
  } catch (...) {
    RollbackQuietly();
    throw;
  }
}

std::optional<PreferenceValue> SqlitePreferenceStore::Find(std::string_view key) {
  sqlite3_stmt* statement = find_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) FailSqlite("reading a key");
  return ColumnValue(statement, 0, 1);
}

std::vector<std::pair<std::string, PreferenceValue>> SqlitePreferenceStore::List() {
  sqlite3_stmt* statement = list_.get();
  StatementUse use(statement);
  std::vector<std::pair<std::string, PreferenceValue>> entries;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    entries.emplace_back(ColumnText(statement, 0), ColumnValue(statement, 1, 2));
  }
  if (rc != SQLITE_DONE) FailSqlite("listing the keys");
  return entries;
}

std::vector<std::pair<std::string, PreferenceValue>> SqlitePreferenceStore::ListPrefix(
    std::string_view prefix) {
  sqlite3_stmt* statement = listPrefix_.get();
  StatementUse use(statement);
  BindText(statement, 1, prefix);
  std::vector<std::pair<std::string, PreferenceValue>> entries;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    entries.emplace_back(ColumnText(statement, 0), ColumnValue(statement, 1, 2));
  }
  if (rc != SQLITE_DONE) FailSqlite("listing the keys");
  return entries;
}

PreferenceValue SqlitePreferenceStore::Claim(std::string_view key, std::string_view value) {
  RefuseLostFile();
  StepDone(begin_.get(), "starting a transaction");
  try {
    std::optional<PreferenceValue> held = Find(key);
    if (!held) Write(key, value);
    StepDone(commit_.get(), "committing");
    return held ? std::move(*held) : PreferenceValue(std::string(value));
  } catch (...) {
    RollbackQuietly();
    throw;
  }
}

void SqlitePreferenceStore::SetBusyTimeout(std::chrono::milliseconds wait) {
  sqlite3_busy_timeout(db_.get(), static_cast<int>(wait.count()));
}

void SqlitePreferenceStore::RememberFile() {
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) Fail("cannot inspect the file after opening it");
  device_ = info.st_dev;
  inode_ = info.st_ino;
}

void SqlitePreferenceStore::RefuseLostFile() const {
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0 || info.st_dev != device_ || info.st_ino != inode_)
    Fail(
        "the file was deleted or replaced while in use, so nothing more is written to it: put "
        "the file back, or restart to open the one now at this path");
}

void SqlitePreferenceStore::Fail(std::string_view reason) const {
  throw PreferenceStoreError("preference store '" + path_ + "': " + std::string(reason));
}

void SqlitePreferenceStore::FailSqlite(std::string_view doing) const {
  FailSqlite(doing, db_ ? sqlite3_extended_errcode(db_.get()) : SQLITE_NOMEM);
}

void SqlitePreferenceStore::FailSqlite(std::string_view doing, int code) const {
  const char* message = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
  std::string advice;
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      advice =
          "; the file is damaged: move it away (the game then starts a new store) or restore "
          "a copy";
      break;
    case SQLITE_FULL:
      advice = "; the disk is full: free some space and try again";
      break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      advice = "; make the file and its folder writable, or choose another store with --prefs";
      break;
    case SQLITE_IOERR:
      advice = "; the disk could not be read or written: check it has space and is writable";
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      advice = "; another program holds the store: close it and try again";
      break;
    default:
      break;
  }
  Fail(std::string(doing) + " failed: " + message + advice);
}

void SqlitePreferenceStore::RefuseDamagedFile() {
  // Before anything is read or written: a damaged page far from the keys in use would otherwise
  // go unnoticed while writes land in a file that is already lost. The file is small, so the
  // check costs little.
  Statement check = Prepare("PRAGMA quick_check");
  int rc = sqlite3_step(check.get());
  if (rc == SQLITE_ROW && ColumnText(check.get(), 0) == "ok") return;
  if (rc != SQLITE_ROW) FailSqlite("checking the file");
  Fail("the file is damaged (" + ColumnText(check.get(), 0) +
       "): move it away (the game then starts a new store) or restore a copy");
}

void SqlitePreferenceStore::UseWriteAheadLog() {
  // With the write-ahead log readers never wait for a writer and writers queue on one lock, so
  // several games on one store all get through; FULL sync keeps every commit across a power cut.
  Statement mode = Prepare("PRAGMA journal_mode = WAL");
  const int rc = sqlite3_step(mode.get());
  if (rc != SQLITE_ROW) FailSqlite("switching to the write-ahead log");
  if (ColumnText(mode.get(), 0) != "wal")
    Fail("cannot use the write-ahead log (journal mode " + ColumnText(mode.get(), 0) +
         "): keep the store on a local disk");
  Exec("PRAGMA synchronous = FULL", "setting the sync mode");
}

void SqlitePreferenceStore::RefuseForeignHeader() const {
  std::ifstream in(path_, std::ios::binary);
  if (!in) Fail("cannot read the file");
  std::array<unsigned char, kHeaderSize> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got < kHeaderSize || std::string_view(reinterpret_cast<const char*>(header.data()),
                                            kSqliteMagic.size()) != kSqliteMagic) {
    Fail("not an SQLite database, refusing to touch it");
  }
  RefuseForeignMarks(ReadBigEndian32(&header[kApplicationIdOffset]),
                     ReadBigEndian32(&header[kUserVersionOffset]));
}

void SqlitePreferenceStore::RefuseForeignMarks(std::int32_t application_id,
                                               std::int32_t version) const {
  if (application_id != kApplicationId) {
    Fail("an SQLite database of another program (application id " + Hex(application_id) +
         "), refusing to touch it");
  }
  if (version != kFormatVersion) {
    Fail("a preference store of format " + std::to_string(version) + ", this build reads format " +
         std::to_string(kFormatVersion));
  }
}

void SqlitePreferenceStore::OpenDatabase(const char* vfs) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
  // Even a failed open hands back a handle that must be closed.
  db_.reset(raw);
  if (rc != SQLITE_OK) FailSqlite("opening");
  // SQLite quietly falls back to read-only; a store that cannot keep credits is an error now,
  // not at the first win.
  if (sqlite3_db_readonly(raw, "main") == 1) Fail("the file is read-only");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
}

void SqlitePreferenceStore::InitialiseOrValidate() {
  // Under the write lock, so that two instances creating the same new file agree, and a file
  // that changed since its header was checked is judged again before anything is written.
  Exec("BEGIN IMMEDIATE", "starting a transaction");
  try {
    // The write lock has already given a new file its first page, so "new" means no schema and
    // no marks rather than no pages.
    if (QueryInt("SELECT count(*) FROM sqlite_schema") == 0 &&
        QueryInt("PRAGMA application_id") == 0 && QueryInt("PRAGMA user_version") == 0) {
      Exec(kCreateTable, "creating the table");
      Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), "marking");
      Exec(("PRAGMA user_version = " + std::to_string(kFormatVersion)).c_str(), "marking");
    } else {
      ValidateSchema();
    }
    Exec("COMMIT", "committing");
  } catch (...) {
    RollbackQuietly();
    throw;
  }
}

void SqlitePreferenceStore::ValidateSchema() {
  RefuseForeignMarks(QueryInt("PRAGMA application_id"), QueryInt("PRAGMA user_version"));
  Statement columns = Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
  std::size_t count = 0;
  int rc;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const bool matches = count < kColumns.size() &&
                         ColumnText(columns.get(), 0) == kColumns[count].name &&
                         ColumnText(columns.get(), 1) == kColumns[count].type &&
                         sqlite3_column_int(columns.get(), 2) == kColumns[count].not_null &&
                         sqlite3_column_int(columns.get(), 3) == kColumns[count].primary_key;
    if (!matches) Fail("the prefs table has an unexpected shape, refusing to touch it");
    ++count;
  }
  if (rc != SQLITE_DONE) FailSqlite("reading the table shape");
  if (count == 0) Fail("no prefs table in the database, refusing to touch it");
  if (count != kColumns.size())
    Fail("the prefs table has an unexpected shape, refusing to touch it");
}

void SqlitePreferenceStore::Exec(const char* sql, std::string_view doing) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) FailSqlite(doing);
}

std::int32_t SqlitePreferenceStore::QueryInt(const char* sql) {
  Statement statement = Prepare(sql);
  if (sqlite3_step(statement.get()) != SQLITE_ROW) FailSqlite(sql);
  return sqlite3_column_int(statement.get(), 0);
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
      SQLITE_OK) {
    FailSqlite(std::string("preparing ") + sql);
  }
  return Statement(raw);
}

void SqlitePreferenceStore::StepDone(sqlite3_stmt* statement, std::string_view doing) {
  StatementUse use(statement);
  if (sqlite3_step(statement) != SQLITE_DONE) FailSqlite(doing);
}

void SqlitePreferenceStore::Write(std::string_view key, std::int32_t value) {
  sqlite3_stmt* statement = write_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  sqlite3_bind_int(statement, 2, value);
  sqlite3_bind_null(statement, 3);
  StepWrite(statement);
}

void SqlitePreferenceStore::Write(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = write_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  sqlite3_bind_null(statement, 2);
  BindText(statement, 3, value);
  StepWrite(statement);
}

void SqlitePreferenceStore::StepWrite(sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) FailSqlite("writing a key");
}

void SqlitePreferenceStore::RollbackQuietly() noexcept {
  // After some errors SQLite has already rolled back; a second ROLLBACK would only fail.
  if (db_ && sqlite3_get_autocommit(db_.get()) == 0) {
    if (rollback_) {
      sqlite3_step(rollback_.get());
      sqlite3_reset(rollback_.get());
    } else {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
}

}  // namespace tarmac
