#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/runner/ScenarioCommands.hpp"
#include "app/runner/ScenarioFields.hpp"
#include "platform/core/ComponentRegistry.hpp"

namespace tarmac {
namespace {

std::string ReadDocs() {
  std::ifstream in(TARMAC_TEST_DATA_DIR "/../../docs/scenarios.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The reference tables of docs/scenarios.md are the command table's own: a command added,
// renamed or explained anew shows here until the docs say the same.
TEST(ScenarioCommands, TheDocsGiveTheTableOfEverySection) {
  std::string docs = ReadDocs();
  ASSERT_FALSE(docs.empty());
  for (CommandGroup group : {CommandGroup::SetUp, CommandGroup::Time, CommandGroup::Acting,
                             CommandGroup::Expectations}) {
    std::string table = CommandReference(group);
    EXPECT_NE(docs.find(table), std::string::npos)
        << "docs/scenarios.md lacks this table (paste it in its section):\n"
        << table;
  }
  std::string needs = CommandNeeds();
  EXPECT_NE(docs.find(needs), std::string::npos)
      << "docs/scenarios.md lacks what each command needs (paste it in its section):\n"
      << needs;
}

// Every value an engine component declares, and every engine-wide setting, is named in the list
// of readable properties.
TEST(ScenarioCommands, TheDocsNameEveryEngineProperty) {
  std::string docs = ReadDocs();
  ComponentRegistry engine;
  RegisterEngineComponents(engine);
  for (const ComponentType* type : engine.All())
    for (const FieldDesc& field : type->fields) {
      if (!field.address || field.kind == FieldKind::Actions) continue;
      EXPECT_NE(docs.find("`" + type->name + "." + field.name + "`"), std::string::npos)
          << type->name << "." << field.name;
    }
  for (const std::string& name : SettingNames())
    EXPECT_NE(docs.find("`" + name + "`"), std::string::npos) << name;
}

TEST(ScenarioCommands, EveryVerbIsFoundAndTheHelpGivesEveryForm) {
  std::string usage = CommandUsage();
  for (const CommandSpec& spec : ScenarioCommands()) {
    EXPECT_EQ(FindCommand(spec.verb), &spec) << spec.verb;
    for (const std::string& form : spec.forms)
      EXPECT_NE(usage.find("  " + form + "\n"), std::string::npos) << form;
  }
  EXPECT_EQ(FindCommand("fly"), nullptr);
  EXPECT_TRUE(StartsTwoWordVerb("touch"));
  EXPECT_FALSE(StartsTwoWordVerb("wait"));
}

}  // namespace
}  // namespace tarmac
