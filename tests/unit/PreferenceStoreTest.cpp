/*
 * Checks the in-memory and SQLite preference stores through their public calls. The typed suite
 * runs one set of behaviour cases against both: each case writes, usually reopens the store
 * through its Kind, then reads back, so the file store must prove its data reached disk. The
 * SQLite suite then covers what only a file can go through: several connections at once, damaged
 * or foreign files, injected faults, and a file that vanishes while in use. The last suite checks
 * how the default path is picked from the environment. Each test works in its own temporary
 * folder, and refusals are judged by the thrown PreferenceStoreError and its message, often along
 * with proof that the file was left unchanged.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/store/MemoryPreferenceStore.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "tests/unit/support/EnvironmentOverride.hpp"
#include "tests/unit/support/FaultyVfs.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A fresh folder per test, removed afterwards, so that tests running in parallel never share files.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test processes, the counter separates folders within one process,
    // and the random part avoids a folder left behind by an earlier run that had the same process
    // id.
    path_ = fs::temp_directory_path() /
            ("tarmac-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the other object is still
  // using it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode keeps each byte as stored, so two results can be compared for exact equality. A file
// that cannot be opened gives an empty string rather than an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The length comes from the string, so NUL bytes are written like the
// others, and an empty string leaves a file of zero length.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns names in a set, so that comparing two snapshots does not depend on the order in which
// the folder is listed. It shows up side files, such as a journal, that a refused open would have
// left behind.
std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Builds a database the way another program (or a damaged or newer store) would have left it.
void MakeDatabase(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied and the database closed before the result is asserted, because a failing
  // ASSERT returns at once and would leave both behind. It returns only from this helper, so the
  // calling test carries on.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Lets the same cases run against both stores; Reopen is where the file store must prove that
// what it wrote was on disk, while the memory store simply keeps its instance.
struct MemoryKind {
  static std::unique_ptr<PreferenceStore> Reopen(const fs::path&,
                                                 std::unique_ptr<PreferenceStore> previous) {
    // The first call comes from the fixture's constructor with a null pointer and makes the store.
    // Later calls hand the same instance back with its values.
    return previous ? std::move(previous) : std::make_unique<MemoryPreferenceStore>();
  }
};

struct SqliteKind {
  static std::unique_ptr<PreferenceStore> Reopen(const fs::path& file,
                                                 std::unique_ptr<PreferenceStore> previous) {
    // The old connection must be closed before the new one opens. Otherwise the reopened store
    // could see state that the first connection still holds, and the test would not prove that the
    // file alone is enough.
    previous.reset();
    return std::make_unique<SqlitePreferenceStore>(file.string());
  }
};

// Holds one store of the given Kind, and Reopen passes ownership of it through the Kind and takes
// back the result. Member order matters: file_ is built from dir_, and store_ is destroyed first,
// so the database is closed before its folder is removed.
template <typename Kind>
class PreferenceSemanticsTest : public ::testing::Test {
 protected:
  PreferenceSemanticsTest() : file_(dir_.path() / "prefs.sqlite3") { Reopen(); }
  void Reopen() { store_ = Kind::Reopen(file_, std::move(store_)); }
  PreferenceStore& store() { return *store_; }

 private:
  TempDir dir_;
  fs::path file_;
  std::unique_ptr<PreferenceStore> store_;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(PreferenceSemanticsTest, StoreKinds);

// Find is the only call here that can tell a missing key from a stored zero or empty text. GetInt
// and GetString fold absence into their defaults.
TYPED_TEST(PreferenceSemanticsTest, AbsentKeysReadAsZeroAndEmpty) {
  EXPECT_EQ(this->store().GetInt("never.written"), 0);
  EXPECT_EQ(this->store().GetString("never.written"), "");
  EXPECT_EQ(this->store().Find("never.written"), std::nullopt);
  EXPECT_TRUE(this->store().List().empty());
}

// Writes all the cases before reopening and reads them back afterwards, so keys that were confused
// with one another would show up as wrong values or as a short list. Keys and texts holding
// quotes, SQL or NUL bytes must come back unchanged.
TYPED_TEST(PreferenceSemanticsTest, ValuesRoundTripLiterallyAcrossReopen) {
  struct Case {
    const char* name;
    std::string key;
    PreferenceValue value;
  };
  const std::vector<Case> cases = {
      {"int", "credits", 1250},
      {"int max", "best", kMax},
      {"int min", "offset", kMin},
      {"zero is present, not absent", "zero", 0},
      {"text", "player.name", std::string("Ana")},
      {"empty text is present, not absent", "empty", std::string()},
      {"hostile key", "a'; DROP TABLE prefs; --", std::string("kept")},
      {"hostile text", "quote", std::string("it's\"; DELETE FROM prefs; --")},
      {"empty key", "", 7},
      {"utf-8", "名前", std::string("ñandú")},
      {"embedded NUL", std::string("nul\0key", 7), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    if (const auto* number = std::get_if<std::int32_t>(&c.value)) {
      this->store().SetInt(c.key, *number);
    } else {
      this->store().SetString(c.key, std::get<std::string>(c.value));
    }
  }
  this->Reopen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* number = std::get_if<std::int32_t>(&c.value);
    const auto* text = std::get_if<std::string>(&c.value);
    EXPECT_EQ(this->store().Find(c.key), c.value);
    // Reading a value as the other type gives that type's default and no conversion: GetInt on the
    // text "Ana" gives 0, and GetString on 1250 gives "".
    EXPECT_EQ(this->store().GetInt(c.key), number != nullptr ? *number : 0);
    EXPECT_EQ(this->store().GetString(c.key), text != nullptr ? *text : "");
  }
  // The count shows that no key was dropped or merged, for example by cutting "nul\0key" off at
  // its NUL, and that no extra entry appeared.
  EXPECT_EQ(this->store().List().size(), cases.size());
}

// A default string_view has a null data pointer, which must still mean "empty", not "absent".
TYPED_TEST(PreferenceSemanticsTest, DefaultViewsAreEmptyKeysAndTexts) {
  this->store().SetString(std::string_view(), std::string_view());
  this->Reopen();
  EXPECT_EQ(this->store().Find(""), PreferenceValue(std::string()));
  // The empty key holds a text at this point. AddInt counts it as zero, so 0 + 4 gives 4, and the
  // entry becomes an int under the same key.
  EXPECT_EQ(this->store().AddInt(std::string_view(), 4), 4);
  EXPECT_EQ(this->store().Find(""), PreferenceValue(4));
}

// A key holds one value of one type. After 42 and then "forty-two", Find must give the text alone,
// with nothing left of the int, and the key must still count once in the list.
TYPED_TEST(PreferenceSemanticsTest, LastWriteWinsEvenAcrossTypes) {
  struct Case {
    const char* name;
    PreferenceValue first;
    PreferenceValue second;
  };
  const std::vector<Case> cases = {
      {"int then text", 42, std::string("forty-two")},
      {"text then int", std::string("forty-two"), 42},
      {"int then int", 1, 2},
      {"text then text", std::string("a"), std::string("b")},
  };
  auto write = [this](const std::string& key, const PreferenceValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      this->store().SetInt(key, *number);
    } else {
      this->store().SetString(key, std::get<std::string>(value));
    }
  };
  for (const Case& c : cases) {
    write(c.name, c.first);
    write(c.name, c.second);
  }
  this->Reopen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(this->store().Find(c.name), c.second);
  }
  EXPECT_EQ(this->store().List().size(), cases.size());
}

// Each case optionally stores a starting value, adds the delta and compares the returned sum. For
// example, kMax - 1 plus 5 stops at kMax, while kMax plus kMin is exactly -1 and must not be
// clamped. The text "12" is not parsed, so adding 3 gives 3 and not 15.
TYPED_TEST(PreferenceSemanticsTest, AddIntSaturatesInsteadOfWrapping) {
  struct Case {
    const char* name;
    std::optional<PreferenceValue> initial;
    std::int32_t delta;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {"absent counts as zero", std::nullopt, 5, 5},
      {"normal spend", 100, -30, 70},
      {"clamps at the top", kMax - 1, 5, kMax},
      {"clamps at the bottom", kMin + 1, -5, kMin},
      {"extremes cancel without false saturation", kMax, kMin, -1},
      {"text counts as zero and becomes an int", std::string("12"), 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.initial && std::holds_alternative<std::int32_t>(*c.initial)) {
      this->store().SetInt(c.name, std::get<std::int32_t>(*c.initial));
    } else if (c.initial) {
      this->store().SetString(c.name, std::get<std::string>(*c.initial));
    }
    EXPECT_EQ(this->store().AddInt(c.name, c.delta), c.expected);
  }
  // Checks that the clamped sum was also what got stored, since AddInt could return the right
  // number and still save another.
  this->Reopen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(this->store().Find(c.name), PreferenceValue(c.expected));
  }
}

// The cases share one balance and run in order, so each starts from what the previous one left:
// 1500, then 500, then 0. Spend returns the remaining balance on success and nullopt on refusal,
// so a result of 0 means paid in full, not failure.
TYPED_TEST(PreferenceSemanticsTest, SpendTakesOnlyWhatTheBalanceCovers) {
  this->store().SetInt("TotalCash", 1500);
  struct Case {
    std::int32_t amount;
    std::optional<std::int32_t> result;
    std::int32_t balance;
  };
  const Case cases[] = {
      {1501, std::nullopt, 1500},  // short by one: nothing taken
      {1000, 500, 500},
      {500, 0, 0},  // exactly covered
      {0, 0, 0},
      {-5, std::nullopt, 0},  // a negative price would pay the player
  };
  for (const Case& c : cases) {
    EXPECT_EQ(this->store().Spend("TotalCash", c.amount), c.result) << c.amount;
    EXPECT_EQ(this->store().GetInt("TotalCash"), c.balance) << c.amount;
  }
  // A refused spend on a missing key must not create the key with a zero balance.
  EXPECT_EQ(this->store().Spend("Absent", 1), std::nullopt);
  EXPECT_FALSE(this->store().Find("Absent").has_value());
}

// Order follows the byte values, not a language's alphabet: "B" (0x42) comes before "a" (0x61),
// "a" before the longer "ab", and the UTF-8 key, which starts with 0xC3, comes last.
TYPED_TEST(PreferenceSemanticsTest, ListIsSortedByKeyBytes) {
  this->store().SetInt("b", 1);
  this->store().SetString("\xC3\xA9t\xC3\xA9", "summer");
  this->store().SetString("a", "x");
  this->store().SetInt("B", 2);
  this->store().SetInt("ab", 3);
  this->Reopen();
  const std::vector<std::pair<std::string, PreferenceValue>> expected = {
      {"B", 2},
      {"a", std::string("x")},
      {"ab", 3},
      {"b", 1},
      {"\xC3\xA9t\xC3\xA9", std::string("summer")}};
  EXPECT_EQ(this->store().List(), expected);
}

// Claim returns the value the key holds after the call, so a caller learns whether it won by
// comparing that with its own text. A key holding an int counts as taken too, and the int is
// returned unchanged.
TYPED_TEST(PreferenceSemanticsTest, ClaimWritesOnlyAnAbsentKeyAndTellsWhatItHolds) {
  EXPECT_EQ(this->store().Claim("owner", "ada"), PreferenceValue(std::string("ada")));
  EXPECT_EQ(this->store().Claim("owner", "bo"), PreferenceValue(std::string("ada")));
  this->store().SetInt("count", 3);
  EXPECT_EQ(this->store().Claim("count", "bo"), PreferenceValue(3));
  this->Reopen();
  EXPECT_EQ(this->store().GetString("owner"), "ada");
}

TYPED_TEST(PreferenceSemanticsTest, ListPrefixListsOnlyItsKeysInOrder) {
  // The neighbours probe both ends of the range. "p" is shorter than the prefix, and "p0" is the
  // very next key after everything starting with "p/", because '0' (0x30) follows '/' (0x2F). An
  // off-by-one upper bound would let it in.
  for (const char* key : {"p/b", "p", "p/a", "q/a", "p0", "o/z"}) this->store().SetInt(key, 1);
  const std::vector<std::pair<std::string, PreferenceValue>> expected = {{"p/a", 1}, {"p/b", 1}};
  EXPECT_EQ(this->store().ListPrefix("p/"), expected);
  EXPECT_TRUE(this->store().ListPrefix("z/").empty());
  EXPECT_EQ(this->store().ListPrefix("").size(), 6u);
}

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path file_ = dir_.path() / "prefs.sqlite3";
};

TEST_F(SqlitePreferenceStoreTest, TwoOpenInstancesSeeEachOthersWrites) {
  SqlitePreferenceStore first(file_.string());
  SqlitePreferenceStore second(file_.string());
  first.SetInt("credits", 10);
  // The sum of 15 is only possible if the second connection reads the stored 10 at the moment it
  // adds, instead of using a value of its own.
  EXPECT_EQ(second.AddInt("credits", 5), 15);
  EXPECT_EQ(first.GetInt("credits"), 15);
  second.SetString("name", "Bo");
  EXPECT_EQ(first.GetString("name"), "Bo");
}

TEST_F(SqlitePreferenceStoreTest, MakesMissingFoldersOnlyWhenAskedAndAdoptsAnEmptyFile) {
  const fs::path nested = dir_.path() / "deep" / "er" / "prefs.sqlite3";
  try {
    SqlitePreferenceStore store(nested.string());
    ADD_FAILURE() << "opened a store in a folder that does not exist";
  } catch (const PreferenceStoreError& error) {
    EXPECT_NE(std::string(error.what()).find("does not exist"), std::string::npos) << error.what();
  }
  // The refused open must not have made even the first of the missing folders.
  EXPECT_FALSE(fs::exists(dir_.path() / "deep"));

  // The temporary store is destroyed at the end of the statement, so the next line opens the file
  // anew, this time without asking for folders to be made.
  SqlitePreferenceStore(nested.string(), SqlitePreferenceStore::Folder::Create).SetInt("k", 1);
  EXPECT_EQ(SqlitePreferenceStore(nested.string()).GetInt("k"), 1);

  // A file of zero length holds no data of another program, so it is taken over as a new store
  // instead of being refused.
  WriteBytes(file_, "");
  SqlitePreferenceStore(file_.string()).SetString("k", "v");
  EXPECT_EQ(SqlitePreferenceStore(file_.string()).GetString("k"), "v");
}

TEST_F(SqlitePreferenceStoreTest, RefusesADamagedFileBeforeAnythingIsReadOrWritten) {
  {
    // The inner scope closes the store, so that the bytes read below are those of a finished file
    // that no connection is still writing.
    SqlitePreferenceStore store(file_.string());
    store.SetInt("TotalCash", 500);
    // Enough rows for several pages, so the damage lies away from the key in use.
    for (int i = 0; i < 300; ++i)
      store.SetString("filler" + std::to_string(i), std::string(100, 'x'));
  }
  std::string bytes = ReadBytes(file_);
  constexpr std::size_t kPage = 4096;
  // Guarantees that the last page is well away from the first one. The 300 fillers of 100 bytes
  // hold at least 30000 bytes, more than the 16384 required here.
  ASSERT_GE(bytes.size(), 4 * kPage);
  bytes[bytes.size() - kPage] = '\x7f';  // the last page's type byte: no b-tree page has it
  WriteBytes(file_, bytes);
  const auto entries = FolderEntries(dir_.path());

  try {
    SqlitePreferenceStore store(file_.string());
    ADD_FAILURE() << "read a damaged store: TotalCash = " << store.GetInt("TotalCash");
  } catch (const PreferenceStoreError& error) {
    EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos) << error.what();
  }
  // Refusing must also leave the evidence alone: the damaged bytes stay as they were, and no side
  // file appears in the folder.
  EXPECT_EQ(ReadBytes(file_), bytes);
  EXPECT_EQ(FolderEntries(dir_.path()), entries);
}

TEST_F(SqlitePreferenceStoreTest, FailuresAfterOpeningNameTheFileSayWhatToDoAndKeepTheValue) {
  // This reference is the live fault setting, so assigning to it changes how later file operations
  // behave. Only stores opened with FaultyVfs::kName are meant to meet the faults; the set-up and
  // the final check use the default file access.
  testing::FaultyVfs::Faults& faults = testing::FaultyVfs::Install();
  SqlitePreferenceStore(file_.string()).SetInt("TotalCash", 500);
  struct Case {
    const char* name;
    testing::FaultyVfs::Faults faults;
    bool fromTheOpen;
    const char* advice;
  };
  const std::vector<Case> cases = {
      // A full disk fails only when the credit is written.
      {"full disk", {false, 0}, false, "disk is full"},
      // A read-only folder already fails at the open: no log can be made beside the file.
      {"read-only folder", {true, -1}, true, "writable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The point at which faults are switched on decides which step fails. A case marked
    // fromTheOpen sets them before the constructor, while the other opens normally and sets them
    // just before AddInt.
    if (c.fromTheOpen) faults = c.faults;
    try {
      SqlitePreferenceStore store(file_.string(), SqlitePreferenceStore::Folder::MustExist,
                                  testing::FaultyVfs::kName);
      faults = c.faults;
      store.AddInt("TotalCash", 100);
      ADD_FAILURE() << "the write reported success";
    } catch (const PreferenceStoreError& error) {
      EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.advice), std::string::npos) << error.what();
    }
    // The faults are shared by all cases and must be cleared before the next one. The balance must
    // then still read 500, not 600 or 0, so a failed credit leaves no partial effect.
    faults = {};
    EXPECT_EQ(SqlitePreferenceStore(file_.string()).GetInt("TotalCash"), 500);
  }
}

TEST_F(SqlitePreferenceStoreTest, FourWritersCreditingAtOnceCountEveryCredit) {
  constexpr int kWriters = 4;
  constexpr int kCredits = 250;
  SqlitePreferenceStore(file_.string()).SetInt("TotalCash", 0);
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (int w = 0; w < kWriters; ++w) {
    // The writer's index is captured by value because the loop variable changes while the threads
    // run. The rest is shared by reference and outlives the threads, which are joined below.
    writers.emplace_back([&, w] {
      try {
        // Each game has its own connection, as two processes would; one also writes other keys
        // back to back, as a game changing settings does.
        SqlitePreferenceStore store(file_.string());
        for (int i = 0; i < kCredits; ++i) {
          store.AddInt("TotalCash", 2);
          if (w == 0) store.SetInt("music", i % 2);
          store.GetInt("TotalCash");
        }
      } catch (const std::exception& error) {
        // An exception leaving a thread's function would end the whole program, so it is turned
        // into a recorded failure here.
        ADD_FAILURE() << error.what();
        ++failures;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  // 4 writers times 250 credits of 2 make 2000. A lower total would mean that two writers had read
  // the same balance and one had overwritten the other's credit.
  EXPECT_EQ(SqlitePreferenceStore(file_.string()).GetInt("TotalCash"), kWriters * kCredits * 2);
}

// The balance of 15000 covers exactly 10 purchases of 1500, while the buyers make 200 attempts. If
// checking and taking were separate steps, two buyers could pass the check on the same last 1500
// and the count would exceed 10.
TEST_F(SqlitePreferenceStoreTest, TwoGamesBuyingAtOnceCannotSpendOneBalanceTwice) {
  constexpr int kBuyers = 4;
  constexpr int kTries = 50;
  SqlitePreferenceStore(file_.string()).SetInt("TotalCash", 1500 * 10);
  std::atomic<int> bought{0};
  std::vector<std::thread> buyers;
  for (int b = 0; b < kBuyers; ++b)
    buyers.emplace_back([&] {
      SqlitePreferenceStore store(file_.string());
      for (int i = 0; i < kTries; ++i)
        if (store.Spend("TotalCash", 1500)) ++bought;
    });
  for (std::thread& buyer : buyers) buyer.join();
  EXPECT_EQ(bought.load(), 10);
  EXPECT_EQ(SqlitePreferenceStore(file_.string()).GetInt("TotalCash"), 0);
}

TEST_F(SqlitePreferenceStoreTest, RefusesFilesThatAreNotOurStoreWithoutTouchingThem) {
  // The application id is what marks a database as this store's. The cases combine it with right
  // and wrong tables, to show that neither the mark nor a matching table is enough alone.
  const std::string mark =
      "PRAGMA application_id = " + std::to_string(SqlitePreferenceStore::kApplicationId) + ";";
  const std::string our_table =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);";
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());

  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // Raw file content, or else built by sql.
    std::string sql;
    const char* reason;
  };
  // Each later case gets one step further before it is refused. The marked databases set
  // user_version to 1 so that the table is the cause, while the last one has the right table and
  // fails on format 2 alone.
  const std::vector<Case> cases = {
      {"random bytes", noise, "", "not an SQLite database"},
      {"short text file", std::string("coins=5\n"), "", "not an SQLite database"},
      {"another program's database", std::nullopt,
       "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);",
       "another program"},
      {"unmarked database with a table like ours", std::nullopt,
       our_table + "INSERT INTO prefs VALUES('k', 1, NULL);", "another program"},
      {"marked database without the table", std::nullopt,
       mark + "PRAGMA user_version = 1; CREATE TABLE other(x);", "no prefs table"},
      {"marked database with another table shape", std::nullopt,
       mark + "PRAGMA user_version = 1; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);",
       "unexpected shape"},
      {"store of a newer format", std::nullopt, mark + "PRAGMA user_version = 2;" + our_table,
       "format 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    if (c.bytes) {
      WriteBytes(file, *c.bytes);
    } else {
      MakeDatabase(file, c.sql);
    }
    // The snapshots are taken before the open, because the open itself must not change the file or
    // add anything beside it.
    const std::string before = ReadBytes(file);
    const auto entries_before = FolderEntries(dir.path());
    try {
      SqlitePreferenceStore store(file.string());
      ADD_FAILURE() << "opened a file that is not our store";
    } catch (const PreferenceStoreError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FolderEntries(dir.path()), entries_before);
  }
}

// A store deleted or replaced under a running game: SQLite would write on into the unlinked
// file, and every credit since would be lost at the next start.
TEST_F(SqlitePreferenceStoreTest, RefusesToWriteOnAFileDeletedOrReplacedWhileInUse) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& file);
  };
  const Case cases[] = {
      {"deleted", [](const fs::path& file) { fs::remove(file); }},
      {"moved away", [](const fs::path& file) { fs::rename(file, file.string() + ".moved"); }},
      {"replaced",
       [](const fs::path& file) {
         // The open store keeps its handle on the renamed file while a different, valid store
         // takes over the path. Checking merely that some file exists there would therefore not
         // notice the change.
         fs::rename(file, file.string() + ".old");
         SqlitePreferenceStore(file.string()).SetInt("other", 1);
       }},
  };
  for (const Case& c : cases) {
    // Declared before the store, so that the store closes before the folder is removed.
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    SqlitePreferenceStore store(file.string());
    store.SetInt("TotalCash", 500);
    c.change(file);
    // The five kinds of write go to the same open store one after another, so the refusal has to
    // hold for each of them and not only for the first attempt.
    for (auto write : std::initializer_list<void (*)(PreferenceStore&)>{
             [](PreferenceStore& s) { s.SetInt("TotalCash", 1); },
             [](PreferenceStore& s) { s.AddInt("TotalCash", 500); },
             [](PreferenceStore& s) { s.Spend("TotalCash", 5); },
             [](PreferenceStore& s) { s.SetString("AvtarName", "Ada"); },
             [](PreferenceStore& s) { s.Claim("owner", "ada"); }}) {
      try {
        write(store);
        ADD_FAILURE() << "wrote on a store file that was " << c.what;
      } catch (const PreferenceStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("deleted or replaced while in use"),
                  std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
      }
    }
  }
}

TEST_F(SqlitePreferenceStoreTest, RefusesAFolderInPlaceOfTheFile) {
  // Makes a folder at the very path where the store expects its file.
  fs::create_directories(file_);
  try {
    SqlitePreferenceStore store(file_.string());
    ADD_FAILURE() << "opened a folder";
  } catch (const PreferenceStoreError& error) {
    EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos) << error.what();
  }
}

using testing::EnvironmentOverride;

// The order is TARMAC_PREFS, then XDG_DATA_HOME, then HOME. The first is used as the complete file
// path, while the other two are base folders to which the rest of the path is added. An empty or
// relative value is passed over in the cases that show it, and the next variable decides.
TEST(SqlitePreferenceStoreDefaultPathTest, FollowsTheEnvironmentInOrder) {
  struct Case {
    const char* name;
    const char* prefs;
    const char* data_home;
    const char* home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"explicit file wins", "/srv/t/p.db", "/data", "/home/u", "/srv/t/p.db"},
      {"empty explicit file is ignored", "", "/data", "/home/u", "/data/tarmac/prefs.sqlite3"},
      {"data home", nullptr, "/data", "/home/u", "/data/tarmac/prefs.sqlite3"},
      {"relative data home is ignored", nullptr, "rel/data", "/home/u",
       "/home/u/.local/share/tarmac/prefs.sqlite3"},
      {"home fallback", nullptr, nullptr, "/home/u", "/home/u/.local/share/tarmac/prefs.sqlite3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvironmentOverride environment;
    environment.Set("TARMAC_PREFS", c.prefs);
    environment.Set("XDG_DATA_HOME", c.data_home);
    environment.Set("HOME", c.home);
    EXPECT_EQ(SqlitePreferenceStore::DefaultPath(), c.expected);
  }
}

// With none of the three variables to go by, the call must throw rather than fall back to some
// place such as the working folder.
TEST(SqlitePreferenceStoreDefaultPathTest, FailsWithoutAnyPlace) {
  EnvironmentOverride environment;
  environment.Set("TARMAC_PREFS", nullptr);
  environment.Set("XDG_DATA_HOME", nullptr);
  environment.Set("HOME", nullptr);
  EXPECT_THROW(SqlitePreferenceStore::DefaultPath(), PreferenceStoreError);
}

}  // namespace
}  // namespace tarmac
