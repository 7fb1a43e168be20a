#include "platform/store/PostgresPreferenceStore.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <regex>
#include <utility>

namespace tarmac {

namespace {

// One table of the same shape as the SQLite store's. Keys compare by their bytes ("C"), so that
// listings come in the same order from either store.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS tarmac_prefs(key TEXT COLLATE \"C\" PRIMARY KEY NOT NULL, "
    "int_value INTEGER, text_value TEXT, CHECK ((int_value IS NULL) <> (text_value IS NULL)))";
// Two servers starting at once on a new database must not both create the table.
constexpr const char* kCreateLock = "SELECT pg_advisory_xact_lock(5461093)";

struct StatementText {
  const char* name;
  const char* sql;
};
// Each operation is one statement, so a failure in the middle leaves nothing half done, and the
// row lock of INSERT ... ON CONFLICT DO UPDATE orders two credits of one key from any server.
constexpr StatementText kStatements[] = {
    {"find", "SELECT int_value, text_value FROM tarmac_prefs WHERE key = $1"},
    {"set_int",
     "INSERT INTO tarmac_prefs(key, int_value, text_value) VALUES($1, $2::integer, NULL) "
     "ON CONFLICT (key) DO UPDATE SET int_value = EXCLUDED.int_value, text_value = NULL"},
    {"set_text",
     "INSERT INTO tarmac_prefs(key, int_value, text_value) VALUES($1, NULL, $2) "
     "ON CONFLICT (key) DO UPDATE SET int_value = NULL, text_value = EXCLUDED.text_value"},
    {"add",
     "INSERT INTO tarmac_prefs AS p(key, int_value, text_value) "
     "VALUES($1, LEAST(GREATEST($2::bigint, -2147483648), 2147483647), NULL) "
     "ON CONFLICT (key) DO UPDATE SET int_value = LEAST(GREATEST(COALESCE(p.int_value, 0)::bigint "
     "+ $2::bigint, -2147483648), 2147483647), text_value = NULL RETURNING p.int_value"},
    {"spend",
     "UPDATE tarmac_prefs SET int_value = int_value - $2::integer WHERE key = $1 AND int_value >= "
     "$2::integer RETURNING int_value"},
    {"list_prefix",
     "SELECT key, int_value, text_value FROM tarmac_prefs WHERE key >= $1 AND "
     "left(key, length($1)) = $1 ORDER BY key"},
    {"claim",
     "INSERT INTO tarmac_prefs(key, int_value, text_value) VALUES($1, NULL, $2) "
     "ON CONFLICT (key) DO NOTHING"},
};

std::int32_t ParseInt(const char* text) {
  std::int64_t value = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), value);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// What to do, by the failure's SQLSTATE class or code.
std::string Advice(const char* state, bool connected) {
  std::string code = state ? state : "";
  if (!connected)
    return "; the database cannot be reached: check that it runs and the address, then try again";
  if (code == "55P03" || code == "40P01" || code == "40001")
    return "; another program holds the store: try again";
  if (code == "57014") return "; the database is too slow to answer: check its load";
  if (code.starts_with("28") || code == "42501")
    return "; the role may not use the store: check the address's user and its rights";
  if (code.starts_with("53")) return "; the database is out of room: free some space";
  if (code.starts_with("42"))
    return "; the table tarmac_prefs is not this program's: give the store a database of its own";
  return "";
}

}  // namespace

class PostgresPreferenceStore::Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int rows() const { return PQntuples(result_); }
  bool null(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::string text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  std::int32_t number(int row, int column) const {
    return ParseInt(PQgetvalue(result_, row, column));
  }
  PreferenceValue value(int row, int intColumn, int textColumn) const {
    if (!null(row, intColumn)) return number(row, intColumn);
    return text(row, textColumn);
  }

 private:
  PGresult* result_;
};

void PostgresPreferenceStore::ConnectionCloser::operator()(pg_conn* connection) const noexcept {
  PQfinish(connection);
}

std::string AddressWithoutPassword(std::string_view address) {
  std::string shown(address);
  // postgresql://user:secret@host/db -> postgresql://user@host/db
  static const std::regex uriPassword(R"(^(postgres(?:ql)?://[^:/@?]*):[^@/?]*@)");
  shown = std::regex_replace(shown, uriPassword, "$1@");
  // password=secret in a query string or key=value words
  static const std::regex setting(R"((password=)[^&\s]*)", std::regex::icase);
  return std::regex_replace(shown, setting, "$1...");
}

PostgresPreferenceStore::PostgresPreferenceStore(const std::string& address,
                                                 std::chrono::milliseconds writeWait)
    : shown_(AddressWithoutPassword(address)), writeWait_(writeWait) {
  connection_.reset(PQconnectdb(address.c_str()));
  if (!connection_) Fail("cannot connect: out of memory");
  // The server's notices ("already exists, skipping") are not the players' business.
  PQsetNoticeProcessor(
      connection_.get(), [](void*, const char*) {}, nullptr);
  if (PQstatus(connection_.get()) != CONNECTION_OK) {
    std::string message = PQerrorMessage(connection_.get());
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    Fail("cannot connect: " + message +
         "; check that the database runs, the address, and the user's password (PGPASSWORD or "
         "~/.pgpass keep it out of the address)");
  }
  Execute("BEGIN", "starting a transaction");
  try {
    Execute(kCreateLock, "locking the table's creation");
    Execute(kCreateTable, "creating the table");
    Execute("COMMIT", "committing");
  } catch (...) {
    PQclear(PQexec(connection_.get(), "ROLLBACK"));
    throw;
  }
  StartSession();
}

PostgresPreferenceStore::~PostgresPreferenceStore() = default;

void PostgresPreferenceStore::Fail(std::string_view reason) const {
  throw PreferenceStoreError("preference store '" + shown_ + "': " + std::string(reason));
}

void PostgresPreferenceStore::Execute(const char* sql, std::string_view doing) {
  Checked(PQexec(connection_.get(), sql), doing);
}

void PostgresPreferenceStore::Prepare() {
  for (const StatementText& statement : kStatements)
    Checked(PQprepare(connection_.get(), statement.name, statement.sql, 0, nullptr),
            "preparing the statements");
}

// After the database went away and came back, the next call starts a new session (the old one's
// settings and statements went with it); the call that found it gone failed, since a write may or
// may not have been committed before the connection broke, and must not be made twice.
void PostgresPreferenceStore::ReconnectWhenLost() {
  if (PQstatus(connection_.get()) == CONNECTION_OK) return;
  PQreset(connection_.get());
  if (PQstatus(connection_.get()) != CONNECTION_OK)
    Fail("the database cannot be reached: check that it runs, then try again");
  StartSession();
}

void PostgresPreferenceStore::StartSession() {
  // A lock held elsewhere fails this write after writeWait instead of holding its game up; a
  // statement the database cannot answer in time fails as well.
  Execute(("SET lock_timeout = " + std::to_string(writeWait_.count())).c_str(),
          "setting the write wait");
  Execute(("SET statement_timeout = " + std::to_string(writeWait_.count() + 5000)).c_str(),
          "setting the statement limit");
  Prepare();
}

PostgresPreferenceStore::Result PostgresPreferenceStore::Run(
    const char* statement, std::initializer_list<std::string_view> parameters,
    std::string_view doing) {
  ReconnectWhenLost();
  std::vector<std::string> values(parameters.begin(), parameters.end());
  std::vector<const char*> pointers;
  for (const std::string& value : values) pointers.push_back(value.c_str());
  return Checked(PQexecPrepared(connection_.get(), statement, static_cast<int>(pointers.size()),
                                pointers.data(), nullptr, nullptr, 0),
                 doing);
}

PostgresPreferenceStore::Result PostgresPreferenceStore::Checked(pg_result* raw,
                                                                 std::string_view doing) {
  Result result(raw);
  const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const bool connected = PQstatus(connection_.get()) == CONNECTION_OK;
  std::string message = raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_.get());
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  Fail(std::string(doing) + " failed: " + message +
       Advice(raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr, connected));
}

std::optional<PreferenceValue> PostgresPreferenceStore::Find(std::string_view key) {
  Result result = Run("find", {key}, "reading a key");
  if (result.rows() == 0) return std::nullopt;
  return result.value(0, 0, 1);
}

std::int32_t PostgresPreferenceStore::GetInt(std::string_view key) {
  const auto value = Find(key);
  const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number != nullptr ? *number : 0;
}

std::string PostgresPreferenceStore::GetString(std::string_view key) {
  auto value = Find(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text != nullptr ? std::move(*text) : std::string();
}

void PostgresPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  Run("set_int", {key, std::to_string(value)}, "writing a key");
}

void PostgresPreferenceStore::SetString(std::string_view key, std::string_view value) {
  Run("set_text", {key, value}, "writing a key");
}

std::int32_t PostgresPreferenceStore::AddInt(std::string_view key, std::int32_t delta) {
  Result result = Run("add", {key, std::to_string(delta)}, "adding to a key");
  return result.number(0, 0);
}

std::optional<std::int32_t> PostgresPreferenceStore::Spend(std::string_view key,
                                                           std::int32_t amount) {
  if (amount < 0) return std::nullopt;
  // Nothing to take: the balance as it stands, written as an integer as the file store does.
  if (amount == 0) return AddInt(key, 0);
  Result result = Run("spend", {key, std::to_string(amount)}, "spending from a key");
  if (result.rows() == 0) return std::nullopt;
  return result.number(0, 0);
}

std::vector<std::pair<std::string, PreferenceValue>> PostgresPreferenceStore::List() {
  return ListPrefix("");
}

std::vector<std::pair<std::string, PreferenceValue>> PostgresPreferenceStore::ListPrefix(
    std::string_view prefix) {
  Result result = Run("list_prefix", {prefix}, "listing the keys");
  std::vector<std::pair<std::string, PreferenceValue>> entries;
  for (int row = 0; row < result.rows(); ++row)
    entries.emplace_back(result.text(row, 0), result.value(row, 1, 2));
  return entries;
}

PreferenceValue PostgresPreferenceStore::Claim(std::string_view key, std::string_view value) {
  Run("claim", {key, value}, "claiming a key");
  std::optional<PreferenceValue> held = Find(key);
  return held ? std::move(*held) : PreferenceValue(std::string(value));
}

}  // namespace tarmac
