// References that fill a component's declared fields warn in the field's own name when what they
// point at is missing, wherever they are used from.
#include <gtest/gtest.h>

#include "platform/components/Text.hpp"
#include "platform/core/ComponentRegistry.hpp"
#include "platform/core/Game.hpp"
#include "platform/store/MemoryPreferenceStore.hpp"
#include "state/SceneLists.hpp"

namespace tarmac {
namespace {

// Declares one field of each kind the tests use: a single object, an object list, a component and
// a list of numbers. The names given to Describe are the ones the expected warnings show after
// "Holder.", so renaming a field there means changing the warning texts below too.
class Holder : public Component {
 public:
  static void Describe(Schema<Holder>& s) {
    s.Object("panel", &Holder::panel, Need::Optional);
    s.Objects("items", &Holder::items, Need::Optional);
    s.Component<Text>("label", &Holder::label, "Text", Need::Optional);
    s.Floats("thresholds", &Holder::thresholds);
  }
  ObjectRef panel;
  ObjectRefList items;
  ComponentRef<Text> label;
  ValueList<double> thresholds;
};

const ComponentRegistry& Registry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    r.Add<Holder>("Holder");
    return r;
  }();
  return registry;
}

class BoundReferenceTest : public ::testing::Test {
 protected:
  // The raw pointers taken while building stay good after AdoptScene, because moving the
  // unique_ptr hands over ownership without moving the Scene. The cast to Holder holds as long as
  // the descriptor looked up is the one registered for Holder.
  BoundReferenceTest() : game(store, Registry()) {
    auto built = std::make_unique<Scene>(game, "Test", 0);
    scene = built.get();
    GameObject& owner = scene->CreateObject("Owner");
    holder = static_cast<Holder*>(&scene->AddComponent(owner, *Registry().Find("Holder")));
    first = &scene->CreateObject("First");
    second = &scene->CreateObject("Second");
    game.AdoptScene(std::move(built));
  }
  // Fills a field as the scene loader does.
  void Fill(const char* field, std::vector<ObjectRef> refs) {
    // Goes through the registered field's setter instead of assigning the member, so the tests see
    // what the field's name does after a fill. A single reference such as "panel" is passed as a
    // list of one.
    Registry().Find("Holder")->Field(field)->setObjects(*holder, std::move(refs));
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> found;
    // Keeps trace order and repeats, so comparing the whole vector also fails on an extra or
    // doubled warning.
    for (const TraceEvent& e : game.trace().Events())
      if (e.kind == "warn") found.push_back(e.detail);
    return found;
  }

  // Declared before the game, which is constructed with it and so must also be destroyed first.
  MemoryPreferenceStore store;
  Game game;
  Scene* scene = nullptr;
  Holder* holder = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
};

struct MissingCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the cases capture nothing; they get
  // the fixture's holder as their argument.
  void (*use)(Holder&);
  const char* warning;
};

class MissingReferenceTest : public BoundReferenceTest,
                             public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReferenceTest, WarnsInTheNameOfTheFieldItFills) {
  GetParam().use(*holder);
  EXPECT_EQ(Warnings(), std::vector<std::string>{GetParam().warning});
}

INSTANTIATE_TEST_SUITE_P(
    Uses, MissingReferenceTest,
    ::testing::Values(MissingCase{"ShowingAnUnfilledObject",
                                  [](Holder& h) { h.panel.SetActive(true); },
                                  "Holder.panel is missing"},
                      MissingCase{"ACopyHandedElsewhere",
                                  [](Holder& h) {
                                    // The name travels with the copy: the warning comes from using
                                    // the copy, yet still names Holder.panel.
                                    ObjectRef copy = h.panel;
                                    copy.GetComponent<Text>();
                                  },
                                  "Holder.panel is missing"},
                      MissingCase{"AnUnfilledLabel", [](Holder& h) { SetLabel(h.label, "500"); },
                                  "Holder.label is missing"},
                      MissingCase{"AnIndexPastTheList",
                                  [](Holder& h) { h.items.SetActive(5, true); },
                                  "Holder.items[5] does not exist (0 elements)"},
                      MissingCase{"ANegativeValueIndex", [](Holder& h) { h.thresholds.At(-1); },
                                  "Holder.thresholds[-1] does not exist (0 elements)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoundReferenceTest, AFilledFieldKeepsItsNameAndFollowsItsObject) {
  Fill("panel", {first->ref()});
  holder->panel.SetActive(false);
  EXPECT_FALSE(first->activeSelf());
  // The frame after Destroy completes the removal, so the next SetActive meets a reference that
  // was filled once and now points at nothing.
  scene->Destroy(*first);
  game.RunFrame();
  holder->panel.SetActive(true);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Holder.panel is missing"});
}

TEST_F(BoundReferenceTest, ListElementsAreCheckedAndARemovedOneIsNamedByItsIndex) {
  Fill("items", {first->ref(), second->ref()});
  holder->items.SetAllActive(false);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  scene->Destroy(*second);
  game.RunFrame();
  EXPECT_EQ(holder->items.Element(1), nullptr);
  // A removed element keeps its slot, so At(1) still yields a reference to copy. Two warnings
  // result, in order: the list lookup reports the removal, then the copied element reports its own
  // use, index included.
  ObjectRef element = *holder->items.At(1);
  element.SetActive(true);
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Holder.items[1] has been removed",
                                                  "Holder.items[1] is missing"}));
}

// A default-constructed reference fills no field and so has no name to warn in; its uses do
// nothing and Resolve gives null.
TEST_F(BoundReferenceTest, AReferenceMadeInCodeFailsSilently) {
  ObjectRef unbound;
  unbound.SetActive(true);
  EXPECT_EQ(unbound.Resolve(), nullptr);
  EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace tarmac
