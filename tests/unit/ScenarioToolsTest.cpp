/*
 * Exercises the command-line tools mostly in process: a test writes small scenario files, calls
 * functions such as RunFiles, CheckScenes, PrefsSet or PlayThrough with a string stream, and
 * compares the returned exit code and the printed text. One test starts the program itself, to
 * check the exit codes that a shell would see. A shared fixture gives each test a temporary folder
 * for its scenarios, stores, traces and reports. Expected messages contain full paths, so they are
 * put together at run time from that folder's name. Two tests also compare output with the user's
 * guide and with the repository's own scenes, so a change there can fail them too.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.hpp"
#include "app/Version.hpp"
#include "app/runner/ScenarioReport.hpp"
#include "platform/store/SqlitePreferenceStore.hpp"
#include "tests/unit/support/ProgramRun.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so dir_ and the files in it are not shared
// between tests, and the same file name can be used again in several of them.
class ScenarioTools : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarmac-tools-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer of a non-const string,
    // and pattern holds the real folder name only after the call. A failed ASSERT here keeps the
    // test body from running without a folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code reports trouble through it instead of throwing, so a folder
    // that cannot be removed does not fail the test.
    fs::remove_all(dir_, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before its path is handed to a tool.
    std::ofstream(path) << "scenes \"" TARMAC_TEST_DATA_DIR "/runner\"\n" << text;
    return path;
  }
  fs::path dir_;
};

TEST_F(ScenarioTools, RunPrintsEveryFailureAndTheSummary) {
  std::string good = Write("good.scn", "launch\nexpect scene Yard\n");
  std::string bad = Write("bad.scn", "launch\nexpect scene GamePlay\n");
  std::string broken = Write("broken.scn", "launch\nhover\n");
  RunSettings settings;
  settings.quiet = true;
  std::ostringstream out;
  // The same file is listed twice and counted twice, giving 2 passed of 4. The last entry also
  // shows that a failure does not stop the files after it from running, though a single failure is
  // enough for exit code 1.
  EXPECT_EQ(RunFiles({good, bad, broken, good}, settings, out), 1);
  EXPECT_EQ(out.str(), bad + ":3: expected scene GamePlay, found scene Yard\n" + broken +
                           ":3: unknown command \"hover\"\n2 passed, 2 failed\n");

  std::ostringstream passing;
  EXPECT_EQ(RunFiles({good}, settings, passing), 0);
  EXPECT_EQ(passing.str(), "1 passed, 0 failed\n");
}

// A folder is searched through its subfolders and only its .scn files count, so notes.txt does not
// add a failure. A folder without scenarios ends with 2 and no summary, while a file without
// commands is a failed scenario, with exit code 1 and a summary.
TEST_F(ScenarioTools, RunTakesFoldersAndRefusesWhatTestsNothing) {
  fs::create_directories(dir_ / "suite" / "deeper");
  fs::create_directories(dir_ / "none");
  std::ofstream(dir_ / "suite" / "b.scn") << "scenes \"" TARMAC_TEST_DATA_DIR "/runner\"\nlaunch\n";
  std::ofstream(dir_ / "suite" / "deeper" / "a.scn")
      << "scenes \"" TARMAC_TEST_DATA_DIR "/runner\"\nlaunch\n";
  std::ofstream(dir_ / "suite" / "notes.txt") << "not a scenario";
  std::ofstream(dir_ / "empty.scn") << "# only a comment\n";
  RunSettings settings;
  settings.quiet = true;
  struct Case {
    std::vector<std::string> files;
    int exit;
    std::string output;
  };
  const Case cases[] = {
      {{(dir_ / "suite").string()}, 0, "2 passed, 0 failed\n"},
      {{(dir_ / "none").string()},
       2,
       (dir_ / "none").string() + ": a folder without any .scn file\n"},
      {{(dir_ / "empty.scn").string()},
       1,
       (dir_ / "empty.scn").string() + ": no commands\n0 passed, 1 failed\n"},
      {{"/dev/null"}, 1, "/dev/null: no commands\n0 passed, 1 failed\n"},
  };
  for (const Case& c : cases) {
    // Adds the path to any failure message below, since the cases share the same two checks.
    SCOPED_TRACE(c.files.front());
    std::ostringstream out;
    EXPECT_EQ(RunFiles(c.files, settings, out), c.exit);
    EXPECT_EQ(out.str(), c.output);
  }
  // Sorted by path, whatever order the folder lists them in.
  settings.quiet = false;
  std::ostringstream out;
  RunFiles({(dir_ / "suite").string()}, settings, out);
  // The whole path decides the order: "b.scn" comes before "deeper/a.scn" because b sorts before
  // d. Sorted by bare file name, a.scn would come first.
  EXPECT_LT(out.str().find("b.scn"), out.str().find("deeper/a.scn")) << out.str();
}

TEST_F(ScenarioTools, PositionsFollowTheCarOncePerSecond) {
  // The wait is deliberately not a whole number of seconds: 2.5 seconds give lines at 0, 1 and 2,
  // and none for the remaining half.
  std::string file = Write("drive.scn", "launch\nplayer Car\nspeed 36\nwait 2.5\n");
  RunSettings settings;
  settings.positions = true;
  std::ostringstream out;
  EXPECT_EQ(RunFiles({file}, settings, out), 0) << out.str();
  std::size_t lines = 0;
  // Starting again at at + 1 keeps the search from finding the same match forever. Only the index
  // is carried from one copy returned by str() to the next.
  for (std::size_t at = out.str().find(" position "); at != std::string::npos;
       at = out.str().find(" position ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u) << out.str();  // seconds 0, 1 and 2
  EXPECT_NE(out.str().find("36.0 km/h"), std::string::npos) << out.str();
}

TEST_F(ScenarioTools, RunPrintsTheTimelineAndWritesTheTrace) {
  std::string file = Write("t.scn", "launch\npress Retry\n");
  RunSettings settings;
  settings.tracePath = (dir_ / "trace.jsonl").string();
  std::ostringstream out;
  EXPECT_EQ(RunFiles({file}, settings, out), 0);
  // The header names the columns, and the kind column fits the longest kind, so subjects line up.
  EXPECT_NE(out.str().find("    real     game  scene      kind               subject  detail\n"
                           "   0.000    0.000  Yard       load               Yard\n"),
            std::string::npos)
      << out.str();
  // The scenario names the button as just Retry, while the timeline gives its full path in the
  // scene.
  EXPECT_NE(out.str().find("   0.017    0.017  Yard       press              Canvas/Menu/Retry\n"),
            std::string::npos)
      << out.str();
  // The trace is read after RunFiles has returned. Only its first line is compared, so the records
  // that follow may change without failing this test.
  std::ifstream trace(settings.tracePath);
  std::string first;
  std::getline(trace, first);
  EXPECT_EQ(
      first,
      R"({"frame":0,"game":0,"real":0,"scene":"Yard","kind":"load","subject":"Yard","detail":""})");
}

TEST_F(ScenarioTools, TheTraceIsNeverWrittenOverAScenarioFile) {
  // `run --trace a.scn b.scn` with the trace's FILE forgotten takes a.scn for the trace file.
  std::string first = Write("a.scn", "launch\n");
  std::string second = Write("b.scn", "launch\n");
  std::string other = (dir_ / "script.txt").string();
  std::ofstream(other) << "launch\n";
  // The two cases are refused on different grounds. In the first, the trace path is a .scn file
  // that is not among the files to run; in the second, script.txt lacks that ending but is itself
  // the file to run.
  for (const auto& [trace, files] : {std::pair{first, std::vector<std::string>{second}},
                                     std::pair{other, std::vector<std::string>{other}}}) {
    RunSettings settings;
    settings.quiet = true;
    settings.tracePath = trace;
    std::ostringstream out;
    EXPECT_EQ(RunFiles(files, settings, out), 1);
    EXPECT_NE(out.str().find(trace + ": a scenario file, not written over with the trace"),
              std::string::npos)
        << out.str();
  }
  std::ifstream kept(first);
  std::string line;
  std::getline(kept, line);
  // rfind with position 0 can match only at the very start, so this is a test for a prefix. It
  // proves that the file was left alone, which the message by itself would not.
  EXPECT_EQ(line.rfind("scenes ", 0), 0u) << "the scenario is as it was";
}

TEST_F(ScenarioTools, TheTraceIsNeverWrittenOverThePreferenceStore) {
  std::string file = Write("t.scn", "launch\npref TotalCash 700\n");
  RunSettings settings;
  settings.quiet = true;
  settings.prefsPath = (dir_ / "prefs.sqlite3").string();
  std::ostringstream setUp;
  // This first run has no trace and creates the store with its value. It is an ASSERT because the
  // refusal below means nothing unless a store already exists at that path.
  ASSERT_EQ(RunFiles({file}, settings, setUp), 0) << setUp.str();
  settings.tracePath = settings.prefsPath;
  std::ostringstream out;
  EXPECT_EQ(RunFiles({file}, settings, out), 1);
  EXPECT_NE(out.str().find("the preference store, not written over with the trace"),
            std::string::npos)
      << out.str();
  std::ostringstream got;
  // Reading the value back shows that the file is still a usable store after the refused run.
  EXPECT_EQ(PrefsGet(settings.prefsPath, "TotalCash", got), 0) << got.str();
  EXPECT_EQ(got.str(), "700\n");
}

// Binary mode keeps the bytes as written, without newline translation. A file that cannot be
// opened gives an empty string, so a report that was not written shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Wall-clock times differ from run to run.
std::string WithoutTimes(std::string xml) {
  // The pattern includes the blank before the attribute, so removing time="0.500" leaves no double
  // space. It asks for exactly three decimals; a time in another format would stay in the text and
  // break the comparison.
  return std::regex_replace(xml, std::regex(R"( time="[0-9]+\.[0-9]{3}")"), "");
}

TEST_F(ScenarioTools, TheJUnitReportHasOneCasePerFileWithTheFailingLine) {
  std::string good = Write("good.scn", "launch\nexpect scene Yard\n");
  std::string bad =
      Write("bad & <worse>.scn", "launch\n\nexpect text Canvas/Menu/Title \"a\\\"b\"\n");
  std::string broken = Write("broken.scn", "launch\nhover\n");
  // Never written to disk. It still gets a test case and counts under failures, not errors, but
  // has no line attribute because there is no line to point at.
  std::string absent = (dir_ / "absent.scn").string();
  RunSettings settings;
  settings.quiet = true;
  settings.junitPath = (dir_ / "report.xml").string();
  std::ostringstream out;
  EXPECT_EQ(RunFiles({good, bad, broken, absent}, settings, out), 1);
  std::string folder = dir_.string();
  std::string badXml = folder + "/bad &amp; &lt;worse&gt;.scn";
  EXPECT_EQ(
      WithoutTimes(ReadFile(settings.junitPath)),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<testsuites name=\"tarmac run\" tests=\"4\" failures=\"3\" errors=\"0\" skipped=\"0\">\n"
      "  <testsuite name=\"scenarios\" tests=\"4\" failures=\"3\" errors=\"0\" skipped=\"0\">\n"
      "    <testcase name=\"" +
          good + "\" classname=\"" + folder + "\" file=\"" + good +
          "\"/>\n"
          "    <testcase name=\"" +
          badXml + "\" classname=\"" + folder + "\" file=\"" + badXml +
          "\" line=\"4\">\n"
          "      <failure message=\"" +
          badXml +
          ":4: expected Canvas/Menu/Title text &quot;a\\&quot;b&quot;, "
          "found &quot;Driving Yard&quot;\" type=\"failure\">" +
          badXml +
          ":4: expected Canvas/Menu/Title "
          "text &quot;a\\&quot;b&quot;, found &quot;Driving Yard&quot;</failure>\n"
          "    </testcase>\n"
          "    <testcase name=\"" +
          broken + "\" classname=\"" + folder + "\" file=\"" + broken +
          "\" line=\"3\">\n"
          "      <failure message=\"" +
          broken + ":3: unknown command &quot;hover&quot;\" type=\"failure\">" + broken +
          ":3: unknown command &quot;hover&quot;</failure>\n"
          "    </testcase>\n"
          "    <testcase name=\"" +
          absent + "\" classname=\"" + folder + "\" file=\"" + absent +
          "\">\n"
          "      <failure message=\"" +
          absent + ": cannot read the scenario file\" type=\"failure\">" + absent +
          ": cannot read the scenario file</failure>\n"
          "    </testcase>\n"
          "  </testsuite>\n"
          "</testsuites>\n");
}

TEST_F(ScenarioTools, TheJUnitReportHoldsOnlyWhatXmlCan) {
  std::ostringstream xml;
  // Builds a result by hand to get bytes into the message that a scenario would hardly produce.
  // The control character 01 is not allowed in XML 1.0 and the byte FF is never valid UTF-8, so
  // each turns into U+FFFD, the bytes EF BF BD. Tab and newline are allowed but must be written as
  // &#9; and &#10;, since a parser turns raw ones in an attribute into spaces.
  WriteJUnitReport(xml, {{"a.scn", false, "a.scn:1: found \"x\x01y\xff\tz\"\n", 0.5}});
  EXPECT_NE(
      xml.str().find("message=\"a.scn:1: found &quot;x\xEF\xBF\xBDy\xEF\xBF\xBD&#9;z&quot;&#10;\""),
      std::string::npos)
      << xml.str();
  EXPECT_NE(xml.str().find(" time=\"0.500\""), std::string::npos) << xml.str();
}

TEST_F(ScenarioTools, TheJUnitReportIsNeverWrittenOverAnotherFile) {
  std::string file = Write("t.scn", "launch\n");
  std::string trace = (dir_ / "trace.jsonl").string();
  // The pairs must all have one type for the list to be deduced: std::pair turns the literals,
  // which differ in length, into const char*. The third path lies in a folder that does not exist,
  // so it fails on writing and not on a clash with another file.
  for (const auto& [junit, message] :
       {std::pair{file, ": a scenario file, not written over with the JUnit report"},
        std::pair{trace, ": the trace file, not written over with the JUnit report"},
        std::pair{(dir_ / "no" / "r.xml").string(), ": cannot write the JUnit report file"}}) {
    RunSettings settings;
    settings.quiet = true;
    settings.tracePath = trace;
    settings.junitPath = junit;
    std::ostringstream out;
    EXPECT_EQ(RunFiles({file}, settings, out), 1);
    // The whole output is compared, so a refused report prints this one message and no summary of
    // passed and failed files.
    EXPECT_EQ(out.str(), junit + message + "\n");
  }
  EXPECT_EQ(ReadFile(file).rfind("scenes ", 0), 0u) << "the scenario is as it was";
}

TEST_F(ScenarioTools, RunWithOneStoreKeepsItsPreferencesAcrossFiles) {
  std::string write = Write("w.scn", "pref TotalCash 900\n");
  std::string read = Write("r.scn", "expect pref TotalCash 900\n");
  RunSettings settings;
  settings.quiet = true;
  std::ostringstream fresh;
  // With no store path set, the second file does not see what the first one wrote, so its
  // expectation fails. The order of the files matters in both runs: the writer has to come first.
  EXPECT_EQ(RunFiles({write, read}, settings, fresh), 1);
  settings.prefsPath = (dir_ / "p.sqlite3").string();
  std::ostringstream shared;
  EXPECT_EQ(RunFiles({write, read}, settings, shared), 0) << shared.str();
}

TEST_F(ScenarioTools, CheckScenesReportsBrokenAndUnlistedFiles) {
  std::ostringstream good;
  EXPECT_EQ(CheckScenes(TARMAC_TEST_DATA_DIR "/runner", good), 0) << good.str();
  EXPECT_NE(good.str().find("3 scene files checked, 0 with errors"), std::string::npos);

  // Works on a copy so that the extra file does not end up in the test data. Without the recursive
  // option, copy takes the files directly in the folder and leaves out subfolders.
  fs::copy(TARMAC_TEST_DATA_DIR "/scenes", dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "Stray.json") << "{\"objects\": []}";
  std::ostringstream bad;
  EXPECT_EQ(CheckScenes((dir_ / "scenes").string(), bad), 1);
  EXPECT_NE(bad.str().find("error  Broken.json\n  "), std::string::npos) << bad.str();
  // A file that the scene list does not mention is reported as a note, whereas a file that cannot
  // be used is reported as an error with indented detail below it.
  EXPECT_NE(bad.str().find("note   Stray.json is not listed"), std::string::npos) << bad.str();

  std::ostringstream missing;
  EXPECT_EQ(CheckScenes((dir_ / "nowhere").string(), missing), 1);
  EXPECT_FALSE(missing.str().empty());
}

TEST_F(ScenarioTools, PrefsWritesNumbersAsIntegersUnlessText) {
  std::string path = (dir_ / "prefs.sqlite3").string();
  std::ostringstream out;
  EXPECT_EQ(PrefsSet(path, "TotalCash", "500", false, out), 0);
  EXPECT_EQ(PrefsSet(path, "AvtarName", "Ada", false, out), 0);
  EXPECT_EQ(PrefsSet(path, "Code", "007", true, out), 0);
  // 3000000000 is above 2147483647, the largest 32-bit signed integer, so it is kept as text and
  // listed in quotes below.
  EXPECT_EQ(PrefsSet(path, "Big", "3000000000", false, out), 0);
  std::ostringstream list;
  EXPECT_EQ(PrefsList(path, list), 0);
  // The keys come out sorted, not in the order they were set: TotalCash was written first and is
  // listed last. Quotes mark text, so 007 keeps its zeros while 500 is a bare number.
  EXPECT_EQ(list.str(),
            "AvtarName = \"Ada\"\nBig = \"3000000000\"\nCode = \"007\"\nTotalCash = 500\n");
  std::ostringstream got, absent;
  EXPECT_EQ(PrefsGet(path, "TotalCash", got), 0);
  EXPECT_EQ(got.str(), "500\n");
  EXPECT_EQ(PrefsGet(path, "Levels0", absent), 1);

  std::string foreign = (dir_ / "foreign").string();
  std::ofstream(foreign) << "not a store";
  std::ostringstream refused;
  // An existing file that is not a store is refused, and the message has to name it.
  EXPECT_EQ(PrefsList(foreign, refused), 1);
  EXPECT_NE(refused.str().find(foreign), std::string::npos) << refused.str();
}

TEST_F(ScenarioTools, TheProgramExitsZeroOnSuccessOneOnAFailureAndTwoOnAUsageError) {
  std::string passing = Write("pass.scn", "launch\n");
  std::string failing = Write("fail.scn", "launch\nexpect scene Nowhere\n");
  // Were the empty option taken, the bad address would still end serve at once (exit 1), on a
  // store of the test's own.
  const auto serveWithEmpty = [store = (dir_ / "serve.sqlite3").string()](const char* option) {
    std::vector<std::string> args{"serve", option, ""};
    // The store and the address are added unless they are the option being tested, so no option is
    // passed twice. For --prefs the result is: serve --prefs "" --host nowhere. Wrapping the
    // literal in std::string makes this compare the text and not two pointers.
    if (option != std::string("--prefs")) args.insert(args.end(), {"--prefs", store});
    if (option != std::string("--host")) args.insert(args.end(), {"--host", "nowhere"});
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string printed = "";  // in what the program printed, when it must say something
  };
  // The rows keep two kinds of failure apart: 2 means the command line itself was refused, as with
  // --fps 0, and 1 means it was accepted but the work failed, as with a store in a folder that
  // does not exist. Running without arguments prints the help and counts as success.
  const Case cases[] = {
      {{"run", "--quiet", passing}, 0},
      {{"run", "--quiet", failing}, 1},
      {{"run", "--quiet", "--fps", "0", passing}, 2},
      {{"run"}, 2},
      {{"fly"}, 2},
      {{}, 0, "Usage: tarmac [OPTIONS] [SUBCOMMAND]"},  // the help
      {{"prefs", "get"}, 2},
      {{"run", "--quiet", "--prefs", "", passing}, 2},
      {{"run", "--quiet", "--scenes", "", passing}, 2},
      {{"run", "--quiet", "--trace", "", passing}, 2},
      {{"run", "--quiet", "--junit", "", passing}, 2},
      {{"run", "--quiet", "--junit", (dir_ / "report.xml").string(), passing}, 0},
      {{"run", "--quiet", "--junit", (dir_ / "report.xml").string(), failing}, 1},
      {{"check-scenes", ""}, 2},
      {{"run", "--quiet", passing, ""}, 2},
      {{"prefs", "--prefs", (dir_ / "keys.sqlite3").string(), "set", "", "5"}, 2},
      {{"prefs", "--prefs", (dir_ / "keys.sqlite3").string(), "get", ""}, 2},
      {{"prefs", "--prefs", "", "list"}, 2},
      {serveWithEmpty("--prefs"), 2, "--prefs: must not be empty"},
      {serveWithEmpty("--scenes"), 2, "--scenes: must not be empty"},
      {serveWithEmpty("--start"), 2, "--start: must not be empty"},
      {serveWithEmpty("--client"), 2, "--client: must not be empty"},
      {serveWithEmpty("--record"), 2, "--record: must not be empty"},
      {serveWithEmpty("--trace"), 2, "--trace: must not be empty"},
      {serveWithEmpty("--host"), 2, "--host: must not be empty"},
      {{"run", "--quiet", "--prefs", (dir_ / "no" / "such" / "p.sqlite3").string(), passing}, 1},
      {{"prefs", "set", "TotalCash", "0x10"}, 2},
      {{"--help"}, 0, "Exit codes: 0 passed, 1 an expectation or the preference store failed"},
      {{"--version"}, 0, std::string("tarmac ") + kVersion + " (build "},
      {{"run", "--help"}, 0, "Scenario files, or folders (their .scn files, sorted by path)"},
      {{"check-scenes", TARMAC_TEST_DATA_DIR "/runner"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const testing::ProgramRun run = testing::RunProgram(c.args);
    EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
    // Both streams are joined because the expected text may be on either one: help on success, a
    // complaint on a usage error.
    EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
  }
}

// The text of the first code block after `marker` in the user's guide.
std::string GuideExampleAfter(const std::string& marker) {
  std::ifstream in(TARMAC_TEST_DATA_DIR "/../../docs/scenarios.md");
  // Braces are needed here: with parentheses the line would be parsed as the declaration of a
  // function.
  const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t at = guide.find(marker);
  if (at == std::string::npos) return "";
  // An opening fence is recognised only when the newline follows the three backticks directly, so
  // an example in the guide must not name a language after them.
  const std::size_t open = guide.find("```\n", at);
  // If open is npos, adding 4 wraps round to 3 and the search still runs; the check on the next
  // line then throws the result away.
  const std::size_t close = guide.find("\n```", open + 4);
  if (open == std::string::npos || close == std::string::npos) return "";
  // Skips the four characters of the opening fence and keeps the newline before the closing one.
  // For "```\nab\n```" open is 0 and close is 6, so the length is 7 - 4 = 3 and the result is
  // "ab\n".
  return guide.substr(open + 4, close + 1 - (open + 4));
}

// What the user's guide shows a new user is what they will see: the timeline of the start-up
// chain, and the balance of a first play-through on a fresh store.
TEST_F(ScenarioTools, TheGuidesExamplesAreWhatTheProgramPrints) {
  const std::string first = (dir_ / "first.scn").string();
  // Written directly and not through Write, which would add a scenes line. The run therefore uses
  // the default settings, as the command shown in the guide does.
  std::ofstream(first) << "launch\nwait 7.1\n";
  std::ostringstream timeline;
  EXPECT_EQ(RunFiles({first}, RunSettings{}, timeline), 0) << timeline.str();
  std::string shown = timeline.str();
  // The temporary path differs on every run, so it is swapped for the name used in the guide. If
  // the path were not printed, find would give npos and replace would throw, which also fails the
  // test.
  shown.replace(shown.find(first), first.size(), "first.scn");
  // The comparison is exact, so a change to the timeline's layout or to the start-up chain needs
  // the same change in the guide.
  EXPECT_EQ(GuideExampleAfter("## The timeline"), "$ tarmac run first.scn\n" + shown);

  RunSettings fresh;
  fresh.quiet = true;
  fresh.prefsPath = (dir_ / "fresh.sqlite3").string();
  std::ostringstream session;
  EXPECT_EQ(PlayThrough(fresh, session), 0) << session.str();
  std::string played = session.str();
  played.replace(played.find(fresh.prefsPath), fresh.prefsPath.size(),
                 "/home/ada/.local/share/tarmac/prefs.sqlite3");
  EXPECT_EQ(GuideExampleAfter("On a fresh store:"), "$ tarmac play-through --quiet\n" + played);
}

// A manager's button actions and the operations its components call are listed apart: a scene
// binds only the first, `call` reaches both.
TEST_F(ScenarioTools, DescribeListsOperationsApartFromButtonActions) {
  std::ostringstream out;
  ASSERT_EQ(DescribeScene("Parking", TARMAC_TEST_DATA_DIR "/../../scenes", out), 0) << out.str();
  const std::string text = out.str();
  const std::size_t manager = text.find("\n  GamePlayParking\n");
  ASSERT_NE(manager, std::string::npos) << text;
  // The searches start at the manager's heading, so lists belonging to objects printed earlier are
  // not picked up.
  const std::size_t actions = text.find("    actions: Pause resume restart next home", manager);
  const std::size_t operations = text.find("    operations: complete fail\n", manager);
  ASSERT_NE(actions, std::string::npos) << text;
  ASSERT_NE(operations, std::string::npos) << text;
  EXPECT_LT(actions, operations);
  EXPECT_EQ(text.substr(actions, operations - actions).find(" complete"), std::string::npos)
      << "an operation among the button actions";
}

TEST_F(ScenarioTools, PlayThroughEndsWithTheProgressKeptInTheStore) {
  RunSettings settings;
  settings.quiet = true;
  settings.prefsPath = (dir_ / "player.sqlite3").string();
  {
    // The inner block closes this store before PlayThrough opens the same file.
    SqlitePreferenceStore store(settings.prefsPath);
    store.SetInt("TotalCash", 1500);
    store.SetInt("Levels5", 1);
    store.SetInt("Levels6", 2);  // not 1: not won
    store.SetInt("Levels7", 1);  // there are seven unlock keys, 0 to 6
  }
  std::ostringstream out;
  EXPECT_EQ(PlayThrough(settings, out), 0) << out.str();
  SqlitePreferenceStore store(settings.prefsPath);
  // Playing may add coins, so the starting balance is only a lower bound. The exact figure comes
  // from the reopened store and must match the printed one.
  EXPECT_GE(store.GetInt("TotalCash"), 1500);
  EXPECT_NE(out.str().find("balance: " + std::to_string(store.GetInt("TotalCash")) + " coins\n"),
            std::string::npos)
      << out.str();
  // Cuts off everything before the list of levels, so that a key mentioned earlier in the output
  // cannot affect the three checks below.
  std::string levels = out.str().substr(out.str().find("unlocked career levels: "));
  EXPECT_NE(levels.find("Levels5"), std::string::npos) << levels;
  EXPECT_EQ(levels.find("Levels6"), std::string::npos) << levels;
  EXPECT_EQ(levels.find("Levels7"), std::string::npos) << levels;
}

}  // namespace
}  // namespace tarmac
