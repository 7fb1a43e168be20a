// Every player's save inside one store: the views keep each player's keys apart, the local
// player keeps the store's own keys, and the tools read and write one player's save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/store/MemoryPreferenceStore.hpp"
#include "platform/store/PlayerPreferenceStore.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "tests/unit/support/ProgramRun.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunProgram;

const std::string kAda = "0123456789abcdef0123456789abcdef";
const std::string kBo = "fedcba9876543210fedcba9876543210";

TEST(PlayerSavesTest, PlayersNeverSeeEachOthersKeysAndTheLocalPlayerKeepsTheStoresOwn) {
  MemoryPreferenceStore shared;
  shared.SetInt("TotalCash", 700);  // a save from before there were players
  auto ada = OpenPlayerSave(shared, kAda, true);
  auto bo = OpenPlayerSave(shared, kBo, true);
  EXPECT_EQ(ada->GetInt("TotalCash"), 700) << "the first player did not get the store's own save";
  EXPECT_EQ(bo->GetInt("TotalCash"), 0);
  bo->AddInt("TotalCash", 500);
  bo->SetString("AvtarName", "Bo");
  ada->SetInt("Levels0", 1);
  EXPECT_EQ(ada->GetInt("TotalCash"), 700);
  EXPECT_EQ(ada->GetString("AvtarName"), "");
  EXPECT_EQ(bo->Spend("TotalCash", 600), std::nullopt);
  EXPECT_EQ(bo->Spend("TotalCash", 200), 300);
  const std::vector<std::pair<std::string, PreferenceValue>> adaKeys = {{"Levels0", 1},
                                                                        {"TotalCash", 700}};
  EXPECT_EQ(ada->List(), adaKeys);
  const std::vector<std::pair<std::string, PreferenceValue>> boKeys = {
      {"AvtarName", std::string("Bo")}, {"TotalCash", 300}};
  EXPECT_EQ(bo->List(), boKeys);
  // Reopened, each comes back to the same save.
  EXPECT_EQ(OpenPlayerSave(shared, kAda, true)->GetInt("Levels0"), 1);
  EXPECT_EQ(OpenPlayerSave(shared, kBo, false)->GetInt("TotalCash"), 300);
  // No write of the local player's game reaches the bookkeeping or another save.
  EXPECT_THROW(ada->SetInt("players/save/" + kBo + "/TotalCash", 9), PreferenceStoreError);
  EXPECT_EQ(bo->GetInt("TotalCash"), 300);
}

TEST(PlayerSavesTest, OnlyAServerOfThisMachineGivesTheStoresOwnKeys) {
  MemoryPreferenceStore shared;
  shared.SetInt("TotalCash", 700);
  EXPECT_EQ(OpenPlayerSave(shared, kAda, false)->GetInt("TotalCash"), 0);
  EXPECT_EQ(OpenPlayerSave(shared, kBo, true)->GetInt("TotalCash"), 700);
  EXPECT_EQ(OpenPlayerSave(shared, kAda, true)->GetInt("TotalCash"), 0);
}

TEST(PlayerSavesTest, OnlyPlayerIdsAreTaken) {
  for (const std::string& id : {kAda, kBo}) EXPECT_TRUE(IsPlayerId(id));
  for (const std::string& bad :
       std::vector<std::string>{"", "0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF",
                                kAda + "0", "0123456789abcdef0123456789abcde/",
                                "../../0123456789abcdef0123456789", kAda.substr(1)}) {
    EXPECT_FALSE(IsPlayerId(bad)) << bad;
    MemoryPreferenceStore shared;
    EXPECT_THROW(OpenPlayerSave(shared, bad, true), PreferenceStoreError) << bad;
    EXPECT_TRUE(shared.List().empty());
  }
}

TEST(PlayerSavesTest, ThePlayersAreListedWithTheirLastPlay) {
  MemoryPreferenceStore shared;
  OpenPlayerSave(shared, kBo, true);
  NotePlay(shared, kAda, "2027-01-02 10:00:00 UTC");
  NotePlay(shared, kAda, "2027-01-03 11:00:00 UTC");
  std::vector<PlayerEntry> players = ListPlayers(shared);
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].id, kAda);
  EXPECT_EQ(players[0].lastPlay, "2027-01-03 11:00:00 UTC");
  EXPECT_FALSE(players[0].local);
  EXPECT_EQ(players[1].id, kBo);  // local before plays were noted
  EXPECT_TRUE(players[1].local);
}

class PlayerPrefsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarmac-players-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.sqlite3").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(PlayerPrefsCommand, ReadsAndWritesOnePlayersSave) {
  {
    SqlitePreferenceStore store(path_);
    store.SetInt("TotalCash", 700);
    OpenPlayerSave(store, kAda, true);
    NotePlay(store, kAda, "2027-01-03 11:00:00 UTC");
    NotePlay(store, kBo, "2027-01-03 12:00:00 UTC");
  }
  EXPECT_EQ(RunProgram({"prefs", "--prefs", path_, "--player", kBo, "set", "TotalCash", "40"}).out,
            "TotalCash = 40\n");
  EXPECT_EQ(RunProgram({"prefs", "--prefs", path_, "--player", kBo, "get", "TotalCash"}).out,
            "40\n");
  EXPECT_EQ(RunProgram({"prefs", "--prefs", path_, "--player", kBo, "list"}).out,
            "TotalCash = 40\n");
  // The store's own keys are the local player's, and hold nobody else's.
  EXPECT_EQ(RunProgram({"prefs", "--prefs", path_, "--player", kAda, "list"}).out,
            "TotalCash = 700\n");
  EXPECT_EQ(RunProgram({"prefs", "--prefs", path_, "list"}).out, "TotalCash = 700\n");
  ProgramRun players = RunProgram({"prefs", "--prefs", path_, "players"});
  EXPECT_EQ(players.exit, 0);
  EXPECT_EQ(players.out, kAda +
                             "  last play 2027-01-03 11:00:00 UTC  (the local player: the "
                             "store's own keys)\n" +
                             kBo + "  last play 2027-01-03 12:00:00 UTC\n");

  ProgramRun malformed = RunProgram({"prefs", "--prefs", path_, "--player", "../x", "list"});
  EXPECT_EQ(malformed.exit, 2);
  EXPECT_NE(malformed.out.find("32 lowercase hexadecimal digits"), std::string::npos);
  ProgramRun reserved =
      RunProgram({"prefs", "--prefs", path_, "set", "players/save/" + kBo + "/TotalCash", "9"});
  EXPECT_EQ(reserved.exit, 1);
  EXPECT_EQ(RunProgram({"prefs", "--prefs", path_, "--player", kBo, "get", "TotalCash"}).out,
            "40\n");
}

}  // namespace
}  // namespace tarmac
