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

// Every command that touches the store, against each way a store fails once it is there: the
// command ends with a message naming the file and what to do, exit 1, and the file unchanged.
// A command that only reads still answers on a full disk.
TEST_F(StoreCommands, AStoreThatFailsEndsEveryCommandWithItsFileAndExitOne) {
  {
    SqlitePreferenceStore store(path_);
    store.SetInt("TotalCash", 500);
    // Enough rows for several pages, so a damaged last page lies away from the key in use.
    for (int i = 0; i < 300; ++i)
      store.SetString("filler" + std::to_string(i), std::string(100, 'x'));
  }
  const std::string sound = Bytes();
  constexpr std::size_t kPage = 4096;
  ASSERT_GE(sound.size(), 4 * kPage);
  const std::string scenario = (dir_ / "credit.scn").string();
  std::ofstream(scenario) << "scenes \"" TARMAC_TEST_DATA_DIR
                             "/runner\"\nlaunch\npref TotalCash 700\n";
  testing::FaultyVfs::Faults& faults = testing::FaultyVfs::Install(/*makeDefault=*/true);

  struct Fault {
    const char* name;
    std::size_t damagedByte;  // npos: the file is sound
    testing::FaultyVfs::Faults faults;
    const char* advice;
    bool readsFail;
  };
  const Fault kFaults[] = {
      {"damaged header", 0, {}, "not an SQLite database", true},
      {"damaged data page", sound.size() - kPage, {}, "the file is damaged", true},
      {"read-only folder", std::string::npos, {true, -1}, "writable", true},
      {"full disk", std::string::npos, {false, 0}, "the disk is full", false},
  };
  struct Command {
    std::vector<std::string> args;
    bool writes;
  };
  const Command kCommands[] = {
      {{"prefs", "--prefs", path_, "get", "TotalCash"}, false},
      {{"prefs", "--prefs", path_, "list"}, false},
      {{"prefs", "--prefs", path_, "set", "TotalCash", "700"}, true},
      {{"play-through", "--quiet", "--prefs", path_}, true},
      {{"run", "--quiet", "--prefs", path_, scenario}, true},
  };
  for (const Fault& fault : kFaults) {
    for (const Command& command : kCommands) {
      SCOPED_TRACE(std::string(fault.name) + ": " + ::testing::PrintToString(command.args));
      std::string bytes = sound;
      if (fault.damagedByte != std::string::npos) bytes[fault.damagedByte] = '\x7f';
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
      faults = fault.faults;
      const testing::ProgramRun run = testing::RunProgram(command.args);
      faults = {};
      const std::string printed = run.out + run.err;
      if (command.writes || fault.readsFail) {
        EXPECT_EQ(run.exit, 1) << printed;
        EXPECT_NE(printed.find(path_), std::string::npos) << printed;
        EXPECT_NE(printed.find(fault.advice), std::string::npos) << printed;
      } else {
        EXPECT_EQ(run.exit, 0) << printed;
        EXPECT_NE(printed.find("500"), std::string::npos) << printed;
      }
      EXPECT_EQ(Bytes(), bytes);
    }
  }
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
