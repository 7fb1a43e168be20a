/*
 * Turns scenario text into commands and checks either their one-line summary or the exact error.
 * Small helpers carry the tables: one parses a single line and hands back its command, another
 * gives the message of the error thrown, and a third flattens a command into comparable text. No
 * game is started, so paths, classes and scenes in the lines need not exist; what is fixed here is
 * the grammar, the defaults of omitted arguments, the limits on numbers and the wording of
 * messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/Scenario.hpp"
#include "app/runner/ScenarioCommands.hpp"

namespace tarmac {
namespace {

// Parses one line as a whole file. A wrong command count is recorded without stopping the test,
// and an empty result gives a default Command, so a table goes on to its next row instead of
// reading the front of an empty vector. A line that does not parse throws out of here, which is
// why rows expected to fail go through ParseError.
Command ParseOne(const std::string& line) {
  Scenario s = ParseScenario(line + "\n", "t.scn");
  EXPECT_EQ(s.commands.size(), 1u) << line;
  return s.commands.empty() ? Command{} : s.commands.front();
}

// Gives the message of the ScenarioError thrown for the text, or a fixed marker when nothing was
// thrown. An exception of another type is not caught and fails the test that called, so a match
// also proves the type of the error.
std::string ParseError(const std::string& text) {
  try {
    ParseScenario(text, "bad.scn");
  } catch (const ScenarioError& e) {
    return e.what();
  }
  // The messages compared in these tests start with the file name "bad.scn", so this marker cannot
  // be mistaken for one of them.
  return "(parsed)";
}

// What the parser made of one line, in one comparable text: the verb, then each argument of the
// command's own struct.
std::string Summary(const Command& c) {
  // The arguments are joined with "|", an omitted body leaves an empty last part, and some absent
  // values show as "-". So "speed 50" gives "speed|50|" and "speed 20 of Truck" gives
  // "speed|20|Truck".
  return ArgsText(c);
}

// Each row pairs a line with the summary expected of it. The rows also fix what an omitted
// argument becomes: "touch end" gives position 0, 0 and finger 0, "place car at Centre" gives the
// offset 0 0 0, and "enter tag:finishL2" leaves the body empty. An empty summary marks a line that
// must be refused.
TEST(ScenarioParser, EveryCommandParses) {
  struct Case {
    const char* line;
    const char* summary;
  };
  // For expect field the parts are path, class, field, index, value and comparison.
  // "car:Transform.position[2] below 20" splits into car, Transform, position, [2], 20 and below,
  // while a plain CLASS.FIELD leaves the path empty. The command inside within stands between "<"
  // and ">", so a row ending in "=>" holds the comparison "=" and then the closing bracket. For
  // expect count the parts are event, argument or "-", whether a quoted text was given, and the
  // number: log "Level Failed!" 1 ends in "Level Failed!|on|1".
  const Case cases[] = {
      {"device memory 2048", "device memory|2048"},
      {"device network off", "device network|off"},
      {"device network on", "device network|on"},
      {"analytics unavailable", "analytics|off"},
      {"analytics available", "analytics|on"},
      {"pref TotalCash 500", "pref|TotalCash|500"},
      {"pref AvtarName \"Ada Lovelace\"", "pref|AvtarName|\"Ada Lovelace\""},
      {"value MainMenio.levelNo 2", "value|MainMenio.levelNo|2"},
      {"scenes \"../fixtures\"", "scenes|../fixtures"},
      {"allow warnings", "allow warnings"},
      {"launch", "launch"},
      {"load GamePlay", "load|GamePlay"},
      {"player Car", "player|Car"},
      {"timescale 0.6", "timescale|0.6"},
      {"wait 2.5", "wait|2.5"},
      {"frames 3", "frames|3"},
      {"press MainMenio.LevelBtn[2]", "press|MainMenio.LevelBtn[2]"},
      {"call GameManager.Pause", "call|GameManager.Pause|-"},
      {"call MainMenio.levels 3", "call|MainMenio.levels|3"},
      {"call Splash_1.Ad \"https://example.org\"", "call|Splash_1.Ad|\"https://example.org\""},
      {"type profilee.NameField \"Ada\"", "type|profilee.NameField|Ada"},
      {"speed 50", "speed|50|"},
      {"speed 20 of Truck", "speed|20|Truck"},
      {"enter tag:finishL2", "enter|tag:finishL2|"},
      {"enter Gate by Truck", "enter|Gate|Truck"},
      {"leave Gate", "leave|Gate|"},
      {"collide Wall by car", "collide|Wall|car"},
      {"teleport Start", "teleport|Start|"},
      {"teleport Start Truck", "teleport|Start|Truck"},
      {"drive to tag:finish at 40", "drive|tag:finish|40|"},
      {"drive to Gate at 40 by Truck", "drive|Gate|40|Truck"},
      {"touch begin 10 20.5", "touch begin|10|20.5|0"},
      {"touch move -3 4", "touch move|-3|4|0"},
      {"touch end", "touch end|0|0|0"},
      {"touch move 1 2 finger 3", "touch move|1|2|3"},
      {"touch cancel finger 9", "touch cancel|0|0|9"},
      {"touch count 2", "touch count|2"},
      {"mouse down", "mouse down"},
      {"mouse move 1.5 -2", "mouse move|1.5|-2"},
      {"mouse up", "mouse up"},
      {"mark", "mark"},
      {"expect active A", "expect active|A"},
      {"expect inactive A/B", "expect inactive|A/B"},
      {"expect shown A/#0", "expect shown|A/#0"},
      {"expect absent car", "expect absent|car"},
      {"expect enabled Main Camera:Camera", ""},  // a path with a space must be quoted
      {"expect enabled \"Main Camera:Camera\"", "expect enabled|Main Camera|Camera"},
      {"expect disabled tag:Player:Animator", "expect disabled|tag:Player|Animator"},
      {"expect interactable B", "expect interactable|B"},
      {"expect locked B", "expect locked|B"},
      {"expect text T \"500\"", "expect text|T|500"},
      {"expect pref TotalCash 500", "expect pref|TotalCash|500"},
      {"expect pref AvtarName \"Ada\"", "expect pref|AvtarName|\"Ada\""},
      {"expect pref Levels0 absent", "expect pref|Levels0|-"},
      {"expect value MainMenio.levelNo 1", "expect value|MainMenio.levelNo|1"},
      {"expect scene GamePlay", "expect scene|GamePlay"},
      {"expect timescale 0", "expect timescale|0"},
      {"expect volume 0.5", "expect volume|0.5"},
      {"expect speed 50 of Truck", "expect speed|=|50|Truck"},
      {"expect drag 15", "expect drag|15|"},
      {"expect kinematic", "expect kinematic|"},
      {"expect dynamic Truck", "expect dynamic|Truck"},
      {"expect at Start", "expect at|Start|"},
      {"expect at Start Truck", "expect at|Start|Truck"},
      {"expect playing tag:Music", "expect playing|tag:Music"},
      {"expect silent Music", "expect silent|Music"},
      {"expect count interstitial 1", "expect count|interstitial|-|off|1"},
      {"expect count banner bottom-left 2", "expect count|banner bottom-left|-|off|2"},
      {"expect count hide bottom-left 1", "expect count|hide bottom-left|-|off|1"},
      {"expect count hide Panel 1", "expect count|hide|Panel|off|1"},
      {"expect count load GamePlay 1", "expect count|load|GamePlay|off|1"},
      {"expect count open 5", "expect count|open|-|off|5"},
      {"expect count log \"Level Failed!\" 1", "expect count|log|Level Failed!|on|1"},
      {"expect count warn 0", "expect count|warn|-|off|0"},
      {"within 7.5 expect shown Player.YouWinPanel",
       "within|7.5|<expect shown|Player.YouWinPanel>"},
      // expect field: CLASS.FIELD or PATH:TYPE.PROPERTY, [i], and the value's kinds.
      {"expect field DriftScoreDisplayL_4.levelScoreThresholds[4] 5000",
       "expect field||DriftScoreDisplayL_4|levelScoreThresholds|[4]|5000|="},
      {"expect field \"Main Camera:Camera.farClipPlane\" 150",
       "expect field|Main Camera|Camera|farClipPlane|-|150|="},
      {"expect field tag:Player:Light.enabled false",
       "expect field|tag:Player|Light|enabled|-|false|="},
      {"expect field @ScrollUV:MeshRenderer.textureOffset 1 -1.5",
       "expect field|@ScrollUV|MeshRenderer|textureOffset|-|1 -1.5|="},
      {"expect field Label:Text.text \"Lap 1\"", "expect field|Label|Text|text|-|\"Lap 1\"|="},
      {"expect field GameManager.LevelBtn[2]/#0:Image.fillAmount 1",
       "expect field|GameManager.LevelBtn[2]/#0|Image|fillAmount|-|1|="},
      {"expect field car:Transform.position[2] below 20",
       "expect field|car|Transform|position|[2]|20|below"},
      {"expect field RenderSettings.shadowDistance above 49.5",
       "expect field||RenderSettings|shadowDistance|-|49.5|above"},
      {"within 2 expect field Image.fillAmount 0",
       "within|2|<expect field||Image|fillAmount|-|0|=>"},
      // Setters.
      {"show Canvas/Panel", "show|Canvas/Panel"},
      {"hide \"Main Camera\"", "hide|Main Camera"},
      {"set GameManager.check 2", "set||GameManager|check|-|2"},
      {"set Tuning.levels[1] -25", "set||Tuning|levels|[1]|-25"},
      {"set Tuning.label \"a b\"", "set||Tuning|label|-|\"a b\""},
      {"set Light.enabled false", "set||Light|enabled|-|false"},
      {"set Tuning.offset 1 2 3", "set||Tuning|offset|-|1 2 3"},
      // place: the offset is kept in its own numbers.
      {"place car at Centre", "place|car|Centre|0 0 0"},
      {"place Truck at @PlayerStayInRadiusMeters offset 0 0 49.5",
       "place|Truck|@PlayerStayInRadiusMeters|0 0 49.5"},
      // slide: either sign, held until changed.
      {"slide 2", "slide|2|"},
      {"slide -1.5 of Truck", "slide|-1.5|Truck"},
      // Comparisons of speed.
      {"expect speed above 20", "expect speed|above|20|"},
      {"expect speed below 5.5 of Truck", "expect speed|below|5.5|Truck"},
      {"within 3 expect speed below 1", "within|3|<expect speed|below|1|>"},
  };
  for (const Case& c : cases) {
    // These rows need only some error, whatever its wording; the exact messages are checked in
    // ErrorsNameFileAndLine. The continue matters, since ParseOne would let the exception escape
    // and end the whole table.
    if (!*c.summary) {
      EXPECT_NE(ParseError(std::string(c.line) + "\n"), "(parsed)") << c.line;
      continue;
    }
    EXPECT_EQ(Summary(ParseOne(c.line)), c.summary) << c.line;
  }
}

// The lines are raw strings, so the parser sees each backslash as it stands here, while the
// expected column uses ordinary C++ escapes. The script text "\\n" is a doubled backslash and an
// n, and must come out as one backslash and an n, not as a line break. Only a label written
// through expect field keeps its quotes in the summary; expect text shows the bare text.
TEST(ScenarioParser, EscapesInTexts) {
  struct Case {
    const char* line;
    const char* parsed;
  };
  const Case cases[] = {
      {R"(expect text T "two\nlines")", "expect text|T|two\nlines"},
      {R"(expect text T "say \"hi\"")", "expect text|T|say \"hi\""},
      {R"(expect text T "C:\\cars")", "expect text|T|C:\\cars"},
      {R"(expect text T "\\n")", "expect text|T|\\n"},
      {R"(expect text T "\\\"")", "expect text|T|\\\""},
      {R"(expect text T "")", "expect text|T|"},
      {R"(expect field Text.text "a\nb")", "expect field||Text|text|-|\"a\nb\"|="},
  };
  for (const Case& c : cases) EXPECT_EQ(Summary(ParseOne(c.line)), c.parsed) << c.line;
  EXPECT_EQ(ParseError(R"(expect text T "tab\there")"),
            R"(bad.scn:1: unknown escape \t in a text (\n, \" and \\ are known))");
  // The raw string ends right after the backslash. A backslash with nothing behind it is reported
  // as a missing quote, not as an unknown escape.
  EXPECT_EQ(ParseError(R"(expect text T "end\)"), "bad.scn:1: unterminated text (a \" is missing)");
  // The escaped quote belongs to the text and does not close it, so the end of the line is reached
  // with the text still open.
  EXPECT_EQ(ParseError(R"(expect text T "open\")"),
            "bad.scn:1: unterminated text (a \" is missing)");
}

// The offset is three numbers in the order X Y Z, each with its own sign, and leaving the offset
// out means zero on all three. A partial offset is an error, which ErrorsNameFileAndLine checks.
TEST(ScenarioParser, PlaceKeepsItsOffset) {
  EXPECT_EQ(Summary(ParseOne("place car at Centre offset -1.5 0 49.5")),
            "place|car|Centre|-1.5 0 49.5");
  EXPECT_EQ(Summary(ParseOne("place car at Centre")), "place|car|Centre|0 0 0");
}

TEST(ScenarioParser, CommentsBlankLinesAndLineNumbers) {
  Scenario s = ParseScenario(
      "# a first session\n"
      "\n"
      "launch   # the splash\n"
      "  press MainMenio.LevelBtn[2]/#0\n"
      "expect text T \"a # is text\"\n",
      "f.scn");
  // An assertion that stops the test, because the checks below index the vector directly.
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(Summary(s.commands[1]), "press|MainMenio.LevelBtn[2]/#0");
  // The indented press keeps the position of its line in the file, here the fourth, and where()
  // joins it to the file name in the same form the error messages use.
  EXPECT_EQ(s.commands[1].where(), "f.scn:4");
  EXPECT_EQ(Summary(s.commands[2]), "expect text|T|a # is text");
  // The flag belongs to the scenario as a whole and is set while parsing. Without the command it
  // stays false, and it can be read before anything is run.
  EXPECT_FALSE(s.allowWarnings);
  EXPECT_TRUE(ParseScenario("allow warnings\n", "f.scn").allowWarnings);
}

TEST(ScenarioParser, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Limits are checked on both sides where the command has them. Fingers run from 0 to 9 and a
  // touch count from 0 to 10, so "finger 10" fails while a count of 10 lies in range. Seconds stop
  // at 86400 and frames at 86400000, which is 1000 frames for each of those seconds. Numbers with
  // an exponent are refused, so "1e3" is a bad number rather than 1000. A value too large for a
  // whole number is a bad number too, not a wrapped one.
  const Case cases[] = {
      {"launch\nfly away\n", "bad.scn:2: unknown command \"fly\""},
      {"device colour red\n", "bad.scn:1: unknown command \"device colour\""},
      {"wait soon\n", "bad.scn:1: bad number \"soon\" for the seconds of wait"},
      {"wait 1e3\n", "bad.scn:1: bad number \"1e3\" for the seconds of wait"},
      {"wait -1\n", "bad.scn:1: wait: the seconds must not be negative"},
      // Longer than a day is a typo; the frame count would not even fit.
      {"wait 99999999999999999999999\n",
       "bad.scn:1: wait: the seconds must be at most 86400 (a day of play)"},
      {"within 86400.5 expect scene A\n",
       "bad.scn:1: within: the seconds must be at most 86400 (a day of play)"},
      {"frames 2000000000\n",
       "bad.scn:1: frames: the frame count must be at most 86400000 (a day of play at the "
       "highest frame rate)"},
      {"touch count 2000000000\n", "bad.scn:1: touch count: the count must be 0 to 10"},
      {"touch end finger 10\n", "bad.scn:1: touch end: the finger must be 0 to 9"},
      {"touch begin 1 2 thumb\n", "bad.scn:1: touch begin: expected \"finger N\", found thumb"},
      {"touch move 1 2 finger\n", "bad.scn:1: touch move: missing the finger"},
      {"speed -20\n", "bad.scn:1: speed: the speed must not be negative"},
      {"drive to Gate at -5\n", "bad.scn:1: drive: the speed must not be negative"},
      {"frames 2.5\n",
       "bad.scn:1: bad number \"2.5\" for the frame count of frames (a whole "
       "number is needed)"},
      {"\n\npref TotalCash 99999999999\n",
       "bad.scn:3: bad number \"99999999999\" for the value of pref (a whole number, or a text "
       "in double quotes)"},
      {"wait\n", "bad.scn:1: wait: missing the seconds"},
      {"launch now\n", "bad.scn:1: launch: unexpected \"now\""},
      {"expect text T 500\n",
       "bad.scn:1: expect text: expected the text in double quotes, found 500"},
      {"expect glowing A\n", "bad.scn:1: unknown expectation \"expect glowing\""},
      {"expect count adverts 1\n", "bad.scn:1: expect count: unknown event \"adverts\""},
      {"expect count interstitial many\n",
       "bad.scn:1: bad number \"many\" for the count of expect count interstitial"},
      {"expect count vibrate Phone 1\n", "bad.scn:1: expect count vibrate takes no argument"},
      {"within 3 shown A\n", "bad.scn:1: within: expected \"expect ...\" after the seconds"},
      {"within 3 expect shown\n", "bad.scn:1: expect shown: missing the path"},
      {"expect enabled Camera\n", "bad.scn:1: expect enabled: expected PATH:TYPE, found Camera"},
      {"speed 40 by car\n", "bad.scn:1: speed: expected \"of BODY\", found by"},
      {"drive Gate at 40\n", "bad.scn:1: drive: expected \"drive to VOLUME at KMH\""},
      {"device network maybe\n", "bad.scn:1: device network: expected on or off, found maybe"},
      {"pref Name \"open\n", "bad.scn:1: unterminated text (a \" is missing)"},
      {"\"launch\"\n", "bad.scn:1: a command must start with a word"},
      {"launch\ntype Name \"Zo\xeb\"\n", "bad.scn:2: the line is not UTF-8 text"},  // Latin-1
      {"pref K \"\xc0\xaf\"\n", "bad.scn:1: the line is not UTF-8 text"},           // overlong
      {"pref K \"\xed\xa0\x80\"\n", "bad.scn:1: the line is not UTF-8 text"},       // surrogate
      {"pref K \"\xe2\x82\"\n", "bad.scn:1: the line is not UTF-8 text"},           // cut short
      {"expect field Image 1\n", "bad.scn:1: expect field: expected CLASS.FIELD, found Image"},
      {"expect field Image. 1\n", "bad.scn:1: expect field: expected CLASS.FIELD, found Image."},
      {"expect field Bar:Image 1\n",
       "bad.scn:1: expect field: expected PATH:TYPE.PROPERTY, found Image"},
      {"expect field :Image.fillAmount 1\n",
       "bad.scn:1: expect field: the path before \":\" is missing in :Image.fillAmount"},
      {"expect field Image.fillAmount\n", "bad.scn:1: expect field: missing the value"},
      {"expect field\n", "bad.scn:1: expect field: missing CLASS.FIELD or PATH:TYPE.PROPERTY"},
      {"expect field Image.fillAmount full\n",
       "bad.scn:1: expect field: expected a value (numbers, true, false or a text in quotes), "
       "found full"},
      {"expect field Car:Transform.position 1 2 z\n",
       "bad.scn:1: expect field: expected a number, found z"},
      {"expect field Image.fillAmount true 1\n", "bad.scn:1: expect field: unexpected \"1\""},
      {"expect field Text.text \"a\" \"b\"\n", "bad.scn:1: expect field: unexpected \"b\""},
      {"expect field Ints.list[x] 1\n",
       "bad.scn:1: bad index in \"list[x]\" (a whole number in [ ], [0] the first)"},
      {"expect field Ints.list[-1] 1\n",
       "bad.scn:1: bad index in \"list[-1]\" (a whole number in [ ], [0] the first)"},
      {"expect field Ints.list[1 1\n",
       "bad.scn:1: bad index in \"list[1\" (a whole number in [ ], [0] the first)"},
      {"expect field Image.fillAmount above\n", "bad.scn:1: expect field: missing the bound"},
      {"expect field Image.fillAmount above 1 2\n", "bad.scn:1: expect field: unexpected \"2\""},
      {"expect field Image.fillAmount below high\n",
       "bad.scn:1: bad number \"high\" for the bound of expect field"},
      {"set Sun:Light.enabled true\n",
       "bad.scn:1: set: expected CLASS.FIELD, found Sun:Light.enabled"},
      {"set Tuning.count\n", "bad.scn:1: set: missing the value"},
      {"set Tuning.count above 3\n",
       "bad.scn:1: set: expected a value (numbers, true, false or a text in quotes), found above"},
      {"show\n", "bad.scn:1: show: missing the path"},
      {"slide fast\n", "bad.scn:1: bad number \"fast\" for the sideways speed of slide"},
      {"slide above 2\n", "bad.scn:1: bad number \"above\" for the sideways speed of slide"},
      {"slide 2 by Truck\n", "bad.scn:1: slide: expected \"of BODY\", found by"},
      {"place car Centre\n", "bad.scn:1: place: expected \"place BODY at PATH offset X Y Z\""},
      {"place car at\n", "bad.scn:1: place: missing the path"},
      {"place car at Centre 1 2 3\n", "bad.scn:1: place: expected \"offset X Y Z\", found 1"},
      {"place car at Centre offset 1 2\n", "bad.scn:1: place: missing Z"},
      {"place car at Centre offset 1 2 3 4\n", "bad.scn:1: place: unexpected \"4\""},
      {"place car at Centre offset 1 up 3\n", "bad.scn:1: bad number \"up\" for Y of place"},
      {"hide A B\n", "bad.scn:1: hide: unexpected \"B\""},
      {"expect speed above\n", "bad.scn:1: expect speed: missing the speed"},
      {"expect speed over 20\n", "bad.scn:1: bad number \"over\" for the speed of expect speed"},
      {"within 1 expect nothing\n", "bad.scn:1: unknown expectation \"expect nothing\""},
      {"within 1 expect\n", "bad.scn:1: expect: missing what to expect"},
  };
  // The input is printed with a mismatch, since the message alone would not tell which row it came
  // from.
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

// The text starts with a byte order mark, which must be dropped, or the first word would not be
// "type". The name then holds characters of two, three and four bytes beside plain ASCII, and all
// of them must come back byte for byte. The malformed sequences that are refused stand in the
// table of ErrorsNameFileAndLine.
TEST(ScenarioParser, Utf8TextsOfEveryLengthAreKept) {
  Scenario s = ParseScenario("\xEF\xBB\xBFtype Name \"Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x9a\x97\"\n",
                             "ok.scn");
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(Summary(s.commands[0]), "type|Name|Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x9a\x97");
}

// A file that cannot be read raises the same type as a syntax error, so a caller needs only one
// handler for both.
TEST(ScenarioParser, MissingFileIsAnError) {
  EXPECT_THROW(LoadScenarioFile("/nonexistent/x.scn"), ScenarioError);
}

}  // namespace
}  // namespace tarmac
