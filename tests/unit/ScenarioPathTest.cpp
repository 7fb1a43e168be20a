#include <gtest/gtest.h>

#include <string>

#include "app/GameComponents.hpp"
#include "app/runner/PathResolver.hpp"
#include "platform/core/Game.hpp"
#include "platform/core/Scene.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"

namespace tarmac {
namespace {

class ScenarioPath : public ::testing::Test {
 protected:
  ScenarioPath() : game_(store_, GameComponents(), Options()) { game_.LoadSceneNow("Yard"); }
  static GameOptions Options() {
    GameOptions options;
    options.scenesDir = TARMAC_TEST_DATA_DIR "/runner";
    return options;
  }
  // The path of the object found, or the error.
  std::string Resolve(const std::string& path) {
    PathResult r = ResolvePath(game_, path);
    return r.object ? r.object->Path() : (r.malformed ? "malformed: " : "") + r.error;
  }
  MemoryPreferenceStore store_;
  Game game_;
};

TEST_F(ScenarioPath, EveryFormFindsItsObject) {
  game_.vehicles().SetPlayerVehicle(game_.scene()->FindByPath("Car")->ref());
  struct Case {
    const char* path;
    const char* found;
  };
  const Case cases[] = {
      {"Game_Play.Loadingpanel", "Canvas/Loading"},
      {"Game_Play.Loadingpanel/#0",
       "path \"Game_Play.Loadingpanel/#0\": \"#0\" found nothing "
       "(Game_Play.Loadingpanel has 0 children)"},
      {"tag:finish", "Gate"},
      {"tag:Player", "Car"},
      {"Retry", "Canvas/Menu/Retry"},
      {"Canvas/Menu/Title", "Canvas/Menu/Title"},
      {"Menu/Title", "Canvas/Menu/Title"},
      {"Canvas/#2/#2", "Canvas/Menu/Title"},
      {"Locked/#0", "Canvas/Menu/Locked/LockImage"},
      {"Road/#2", "Road/W2"},
      {"car", "Car"},
      // @CLASS: the object of the first component of the class, an active one first.
      {"@Route", "Road"},
      {"@Route/#1", "Road/W1"},
      {"@Game_Play", "Canvas/Menu/Retry"},
      {"@Text", "Canvas/Menu/Title"},
      {"@CharacterController",
       "path \"@CharacterController\": found nothing (no CharacterController in scene \"Yard\")"},
      {"@Nope", "malformed: path \"@Nope\": no component class \"Nope\""},
      // An inactive object is found by name, and so are its children.
      {"Hidden/Inner", "Canvas/Hidden/Inner"},
      // A dot in a name that is no class is part of the name.
      {"No.Such", "path \"No.Such\": found nothing (no object of that name)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.path), c.found) << c.path;
}

TEST_F(ScenarioPath, FieldListsAndTheirErrors) {
  // Route and VehicleController have no object fields; Game_Play has one, not a list.
  EXPECT_EQ(Resolve("Game_Play.Loadingpanel[0]"),
            "malformed: path \"Game_Play.Loadingpanel[0]\": Game_Play.Loadingpanel is not a list");
  EXPECT_EQ(Resolve("Game_Play.Loadingpanel[x]"),
            "malformed: path \"Game_Play.Loadingpanel[x]\": bad index in "
            "\"Game_Play.Loadingpanel[x]\"");
  EXPECT_EQ(Resolve("Rigidbody.drag"),
            "malformed: path \"Rigidbody.drag\": Rigidbody.drag holds a value, not an object");
  EXPECT_EQ(Resolve("Canvas//Menu"),
            "malformed: path \"Canvas//Menu\": an empty part between slashes");
  EXPECT_EQ(Resolve("Canvas/#one"), "malformed: path \"Canvas/#one\": bad child index \"#one\"");
}

TEST_F(ScenarioPath, ActiveObjectsComeFirst) {
  // Two Game_Play components: an inactive one first in scene order, then the active retry.
  EXPECT_EQ(Resolve("Game_Play.Loadingpanel"), "Canvas/Loading");
  // With both hidden, the first in scene order.
  GameObject* retry = game_.scene()->FindByPath("Canvas/Menu/Retry");
  retry->SetActive(false);
  EXPECT_EQ(Resolve("Game_Play.Loadingpanel"), "Canvas/Archive/Title");
  EXPECT_EQ(Resolve("@Game_Play"), "Canvas/Archive");
  // A name finds an active object first, else the first of that name in scene order.
  EXPECT_EQ(Resolve("Title"), "Canvas/Menu/Title");
  game_.scene()->FindByPath("Canvas/Menu")->SetActive(false);
  EXPECT_EQ(Resolve("Title"), "Canvas/Archive/Title");
  EXPECT_EQ(Resolve("Retry"), "Canvas/Menu/Retry");
  // A tag names active objects only.
  game_.scene()->FindByPath("Gate")->SetActive(false);
  EXPECT_EQ(Resolve("tag:finish"),
            "path \"tag:finish\": found nothing (no active object has that tag)");
}

TEST_F(ScenarioPath, RemovedObjectsAreAbsent) {
  game_.scene()->Destroy(*game_.scene()->FindByPath("Canvas/Loading"));
  game_.RunFrame();
  EXPECT_EQ(Resolve("Game_Play.Loadingpanel"),
            "path \"Game_Play.Loadingpanel\": found nothing (its object was removed or is not "
            "set)");
  EXPECT_EQ(
      Resolve("Canvas/Loading"),
      "path \"Canvas/Loading\": \"Loading\" found nothing (Canvas has no child of that name)");
}

}  // namespace
}  // namespace tarmac
