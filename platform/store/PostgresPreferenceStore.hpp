#pragma once
// The preference store kept in a PostgreSQL database, which several servers may share: every
// operation is one statement (or one short transaction) on the server, so a credit is one atomic
// addition whichever server makes it, and a failed write changes nothing.
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PreferenceStore.hpp"

struct pg_conn;
struct pg_result;

namespace tarmac {

// Not for use from several threads at once: one connection serves every call.
class PostgresPreferenceStore final : public PreferenceStore {
 public:
  // Connects to the database at address (a "postgresql://" URI or key=value words) and makes the
  // table when missing; writeWait: how long a write waits for another's row lock before it fails.
  // Throws PreferenceStoreError naming the store (without its password) and what to do.
  explicit PostgresPreferenceStore(const std::string& address,
                                   std::chrono::milliseconds writeWait = std::chrono::seconds(30));
  ~PostgresPreferenceStore() override;
  PostgresPreferenceStore(const PostgresPreferenceStore&) = delete;
  PostgresPreferenceStore& operator=(const PostgresPreferenceStore&) = delete;

  // The address as messages show it: any password left out.
  const std::string& shownAddress() const { return shown_; }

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
  struct ConnectionCloser {
    void operator()(pg_conn* connection) const noexcept;
  };
  class Result;

  [[noreturn]] void Fail(std::string_view reason) const;
  // Runs a prepared statement; throws naming what it was doing, the database's message and what
  // to do.
  Result Run(const char* statement, std::initializer_list<std::string_view> parameters,
             std::string_view doing);
  Result Checked(pg_result* raw, std::string_view doing);
  void Execute(const char* sql, std::string_view doing);
  void Prepare();
  void StartSession();
  void ReconnectWhenLost();

  std::string shown_;
  std::chrono::milliseconds writeWait_;
  std::unique_ptr<pg_conn, ConnectionCloser> connection_;
};

// The address with its password (in the URI's user part or a password= setting) left out.
std::string AddressWithoutPassword(std::string_view address);

}  // namespace tarmac
