#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "tests/unit/support/EnvironmentOverride.hpp"
#include "tests/unit/support/FaultyVfs.hpp"
#include "tests/unit/support/ProgramRun.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

class StoreCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarmac-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.sqlite3").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(StoreCommands, SetRefusesWhatAnIntegerKeyCannotHold) {
  std::ostringstream out;
  ASSERT_EQ(PrefsSet(path_, "TotalCash", "500", false, out), 0);
  struct Case {
    const char* key;
    const char* value;
  };
  const Case refused[] = {
      {"TotalCash", "2147483648"}, {"TotalCash", " 5"},        {"TotalCash", "0x10"},
      {"TotalCash", "+5"},         {"TotalCash", ""},          {"Levels3", "yes"},
      {"Vehicle0", "1.0"},         {"control", "-2147483649"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.key) + " = '" + c.value + "'");
    std::ostringstream message;
    EXPECT_EQ(PrefsSet(path_, c.key, c.value, false, message), kUsageError);
    EXPECT_NE(message.str().find("-2147483648 to 2147483647"), std::string::npos) << message.str();
  }
  EXPECT_EQ(SqlitePreferenceStore(path_).GetInt("TotalCash"), 500);
  EXPECT_FALSE(SqlitePreferenceStore(path_).Find("Levels3").has_value());

  // On purpose, and for keys the game reads as text or not at all, text is still written.
  EXPECT_EQ(PrefsSet(path_, "TotalCash", "lots", true, out), 0);
  EXPECT_EQ(PrefsSet(path_, "Levelsx", "yes", false, out), 0);
  EXPECT_EQ(PrefsSet(path_, "AvtarName", "-5", true, out), 0);
  EXPECT_EQ(SqlitePreferenceStore(path_).GetString("TotalCash"), "lots");
}

TEST_F(StoreCommands, ListEscapesTextsSoNoValueForgesALine) {
  {
    SqlitePreferenceStore store(path_);
    store.SetString("AvtarName", "Ada\"\nTotalCash = 999999");
    store.SetString("odd\tkey", "back\\slash\x01");
    store.SetInt("TotalCash", 5);
  }
  std::ostringstream out;
  EXPECT_EQ(PrefsList(path_, out), 0);
  EXPECT_EQ(out.str(),
            "AvtarName = \"Ada\\\"\\nTotalCash = 999999\"\n"
            "TotalCash = 5\n"
            "odd\\tkey = \"back\\\\slash\\x01\"\n");
}

TEST_F(StoreCommands, AStoreThatFailsEndsTheCommandWithItsFileAndExitOne) {
  SqlitePreferenceStore(path_).SetInt("TotalCash", 500);
  testing::FaultyVfs::Faults& faults = testing::FaultyVfs::Install(/*makeDefault=*/true);
  const std::string before = Bytes();
  faults.writeBudget = 0;  // the disk fills up after the store opened
  std::ostringstream out;
  EXPECT_EQ(PrefsSet(path_, "TotalCash", "700", false, out), 1);
  EXPECT_NE(out.str().find(path_), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("disk is full"), std::string::npos) << out.str();
  faults = {};
  EXPECT_EQ(Bytes(), before);
  std::ostringstream got;
  EXPECT_EQ(PrefsGet(path_, "TotalCash", got), 0);
  EXPECT_EQ(got.str(), "500\n");

  std::string damaged = Bytes();
  damaged[0] = 'X';
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
  for (int (*command)(const std::string&, std::ostream&) : {&PrefsList}) {
    std::ostringstream refused;
    EXPECT_EQ(command(path_, refused), 1);
    EXPECT_NE(refused.str().find(path_), std::string::npos) << refused.str();
  }
  EXPECT_EQ(Bytes(), damaged);
}

// On a fresh machine the game's own store has no folder yet: every command that opens it makes
// the folder, while an explicit path's missing folder is an error and nothing is created.
TEST_F(StoreCommands, OnlyTheDefaultStoreGetsItsFolderMade) {
  testing::EnvironmentOverride environment;
  environment.Set("TARMAC_PREFS", nullptr);
  environment.Set("XDG_DATA_HOME", nullptr);
  const std::string missing = (dir_ / "no" / "such" / "p.sqlite3").string();
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* message;  // in what the command printed
  };
  // serve opens the store before it reads the address, so a bad address ends it right after
  // the store opened, without listening.
  const Case cases[] = {
      {{"prefs", "list"}, 0, ""},
      {{"play-through", "--quiet"}, 0, "balance: "},
      {{"serve", "--host", "nowhere", "--port", "0"}, 1, "--host nowhere is not an address"},
      {{"prefs", "--prefs", missing, "list"}, 1, "does not exist"},
      {{"serve", "--prefs", missing, "--host", "nowhere", "--port", "0"}, 1, "does not exist"},
      {{"play-through", "--quiet", "--prefs", missing}, 1, "does not exist"},
  };
  int fresh = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const fs::path home = dir_ / ("home" + std::to_string(++fresh));
    environment.Set("HOME", home.c_str());
    const testing::ProgramRun run = testing::RunProgram(c.args);
    EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
    const bool usesTheDefault = std::find(c.args.begin(), c.args.end(), "--prefs") == c.args.end();
    EXPECT_EQ(fs::exists(home / ".local" / "share" / "tarmac" / "prefs.sqlite3"), usesTheDefault);
    EXPECT_FALSE(fs::exists(dir_ / "no"));
  }
}

}  // namespace
}  // namespace tarmac
