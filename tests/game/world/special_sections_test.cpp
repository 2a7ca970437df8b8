// Which component the haunted, north-pole and neon stages make for each
// section, with recording creators in place of the level objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "objects/SpecialSectionCreators.h"
#include "objects/neon/NeonDragon.h"
#include "objects/northpole/NorthpoleRooftops.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/stages/SpecialStages.h"

namespace {

using cocos2d::CCPoint;

// One recorded creator call, kept in call order. A test clears the list before it asks again, so
// the size tells how many components a single request made.
struct Made {
  std::string what;
  int section = 0;
  bool first = false;
};

class CountingRooftops : public NorthpoleRooftops {
 public:
  // The span is a single point and the building count is written directly, so a test decides how
  // many buildings the row plans without laying out a real roof line.
  explicit CountingRooftops(int planned) {
    initSpan(CCPoint(0, 0), CCPoint(0, 0));
    buildingCount = planned;
  }
  // Overridden to count instead of build: the stage calls this while it answers height questions,
  // and the count is the only trace those tests need.
  void addBuilding() override { ++added; }
  int added = 0;
};

// Every kind that a test in this fixture replaces, including the neon dragon, which SetUp leaves
// alone but the neon test swaps for a lambda holding references to its own locals. A kind that
// gets replaced but is missing here would keep a dead creator in the shared factory.
const char* const kSpecialKinds[] = {object_names::kPumpkinField, object_names::kGraveyard,
                                     object_names::kHauntedBridge, object_names::kWorkshop,
                                     object_names::kSignField,     object_names::kRooftops,
                                     object_names::kNeonDragon};

// Swaps creators in the process-wide ObjectFactory for recorders that write into this fixture. The
// recorders capture `this`, so they must be gone from the factory before the fixture is destroyed;
// TearDown sees to that.
class SpecialSections : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pool of the test's own, popped in TearDown, so that autoreleased nodes die with the test
    // and not at some later drain.
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    parent = cocos2d::CCNode::create();
    // create() returns an autoreleased node. The extra reference keeps the parent alive when the
    // neon test pops the pool halfway through, and TearDown gives it back.
    parent->retain();
    ObjectFactory& factory = ObjectFactory::shared();
    auto recorder = [this](const char* name) {
      return [this, name](const ObjectPlacement& p) {
        made.push_back({name, p.sectionIndex, p.firstSection});
        // An empty result carries no node, which is why a haunted section answers null in these
        // tests although its creator did run.
        return CreatedObject{};
      };
    };
    factory.replace(object_names::kPumpkinField, recorder("pumpkins"));
    factory.replace(object_names::kGraveyard, recorder("graveyard"));
    factory.replace(object_names::kHauntedBridge, recorder("bridge"));
    factory.replace(object_names::kWorkshop, recorder("workshop"));
    factory.replace(object_names::kSignField, recorder("field"));
    factory.replace(object_names::kRooftops, [this](const ObjectPlacement& p) {
      made.push_back({"rooftops", p.sectionIndex, p.firstSection});
      auto* r = new CountingRooftops(planned);
      // The pool takes over the reference from `new` and addChild adds the parent's. The raw
      // pointers in `rooftops` therefore stay valid until the pool is popped, even after the stage
      // has removed a row from the parent.
      r->autorelease();
      p.parent->addChild(r);
      rooftops.push_back(r);
      return CreatedObject{.node = r};
    });
  }
  void TearDown() override {
    // Back to the level objects' own creators.
    for (const char* kind : kSpecialKinds) ObjectFactory::shared().replace(kind, nullptr);
    // Runs after the loop has cleared the recorders, so the kinds are registered anew and the next
    // test starts from the real creators.
    registerSpecialSectionCreators();
    parent->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  // Asks a stage for section n the way the terrain would, with null for the arguments these stages
  // can do without here. The default ends differ in both x and y, so a mix-up of start and end
  // shows.
  GameComponent* ask(Stage& stage, int n, CCPoint start = CCPoint(100, 5), CCPoint end = CCPoint(200, 8)) {
    return stage.createSpecialObject(parent, nullptr, nullptr, start, end, nullptr, n);
  }

  cocos2d::CCNode* parent = nullptr;
  std::vector<Made> made;
  std::vector<CountingRooftops*> rooftops;
  int planned = 4;
};

TEST_F(SpecialSections, HauntedMakesItsThreeComponentsByKind) {
  StageHaunted haunted;
  // One full round of 14 sections. The loop runs to 28 to see the round repeat, while the section
  // number handed to the creator stays unreduced: section 14 makes pumpkins again but must report
  // 14, not 0.
  const char* expected[] = {"pumpkins", "bridge",   "graveyard", "bridge", "pumpkins", "graveyard", "bridge",
                            "pumpkins", "bridge",   "graveyard", "pumpkins", "bridge", "pumpkins", "graveyard"};
  for (int n = 0; n < 28; ++n) {
    made.clear();
    EXPECT_EQ(ask(haunted, n), nullptr);  // a missing component is no section
    ASSERT_EQ(made.size(), 1u) << n;
    EXPECT_EQ(made[0].what, expected[n % 14]) << n;
    EXPECT_EQ(made[0].section, n);
  }
}

// Section 0 makes two things in order, a rooftops row flagged as first and then the workshop. The
// recording workshop adds no node, so a child count of zero means that the row itself was removed
// from the parent.
TEST_F(SpecialSections, NorthpoleMakesAndDropsTheFirstRooftopsOnlyForSectionZero) {
  StageNorthpole pole;
  ask(pole, 0);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].what, "rooftops");
  EXPECT_TRUE(made[0].first);
  EXPECT_EQ(made[1].what, "workshop");
  EXPECT_EQ(parent->getChildrenCount(), 0u) << "the first rooftops leave the parent at once";
  EXPECT_EQ(pole.currentRooftops, nullptr);

  made.clear();
  ask(pole, 4);  // another workshop
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].what, "workshop");
}

TEST_F(SpecialSections, NorthpoleRemembersTheLastSection) {
  StageNorthpole pole;
  // Kinds as the stage stores them: 2 for rooftops, 1 for the field, 0 for the workshop. One stage
  // runs through all four rows, so a value left over from the previous section would fail the next
  // row; the extra height has to drop from 1.5 back to 0 at section 2.
  const struct { int n; const char* what; int kind; float extra; } cases[] = {
      {1, "rooftops", 2, 1.5f}, {2, "field", 1, 0.0f}, {3, "rooftops", 2, 1.5f}, {4, "workshop", 0, 0.0f}};
  for (const auto& c : cases) {
    made.clear();
    // Different points for each section, for instance (30, 3) to (35, 6) for section 3, so that
    // stale ends can't pass for new ones.
    const CCPoint start(10.0f * c.n, 1.0f * c.n), end(10.0f * c.n + 5, 2.0f * c.n);
    GameComponent* component = ask(pole, c.n, start, end);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back().what, c.what) << c.n;
    EXPECT_EQ(pole.lastKind, c.kind) << c.n;
    EXPECT_EQ(pole.getCollectableExtraHeight(), c.extra) << c.n;
    EXPECT_EQ(pole.sectionStart.x, start.x);
    EXPECT_EQ(pole.sectionEnd.y, end.y);
    if (c.kind == 2) {
      EXPECT_EQ(component, rooftops.back());
      EXPECT_EQ(pole.currentRooftops, rooftops.back());
    }
  }
}

TEST_F(SpecialSections, NorthpoleRooftopsHeightsAddEachBuildingOnce) {
  // A row that plans a single building is the edge case: it expects no added building at all.
  for (int planned_ : {1, 2, 3, 4}) {
    planned = planned_;
    StageNorthpole pole;
    ask(pole, 1, CCPoint(100, 5), CCPoint(200, 40));
    CountingRooftops* roofs = rooftops.back();
    // Heights: the start height up to 5 in, then the end height less 10.
    EXPECT_EQ(pole.getSpecialObjectHeight(104.5f, 1), 5.0f);
    // The switch comes exactly 5 units after the start at x = 100, and 105 already belongs to the
    // far side: 40 - 10 = 30.
    EXPECT_EQ(pole.getSpecialObjectHeight(105.0f, 1), 30.0f);
    EXPECT_EQ(pole.getSpecialObjectHeight(150.0f, 1), 30.0f);
    // The terrain asks every half unit; trees and pick-ups ask again.
    for (int pass = 0; pass < 3; ++pass)
      for (float x = 100.0f; x < 112.0f; x += 0.5f) pole.getSpecialObjectHeight(x, 1);
    // Asking for a height has a side effect, as passing a threshold adds a building. Three passes
    // of 24 queries cross the same thresholds again, yet a row of 4 must end with 3 added, so a
    // threshold may fire only once.
    EXPECT_EQ(roofs->added, planned - 1) << "planned " << planned;

    // A new row starts its thresholds afresh.
    ask(pole, 3, CCPoint(300, 0), CCPoint(400, 0));
    for (float x = 300.0f; x < 312.0f; x += 0.5f) pole.getSpecialObjectHeight(x, 3);
    // The second row gets its own full set of buildings, and the first row's count must not move,
    // since the stage now adds to the new row alone.
    EXPECT_EQ(rooftops.back()->added, planned - 1);
    EXPECT_EQ(roofs->added, planned - 1);
  }
}

// Section 2 is a field from y = 7 to y = 9. The height is the start's 7 even halfway along, and
// asking with section number 4 changes nothing, because the answer comes from the section made
// last.
TEST_F(SpecialSections, NorthpoleOtherKindsStandAtTheSectionStart) {
  StageNorthpole pole;
  ask(pole, 2, CCPoint(50, 7), CCPoint(70, 9));
  EXPECT_EQ(pole.getSpecialObjectHeight(60.0f, 2), 7.0f);
  EXPECT_EQ(pole.getSpecialObjectHeight(60.0f, 4), 7.0f);
}

// Reports its own destruction through a counter owned by the test, which must outlive the dragon.
class TestDragon : public NeonDragon {
 public:
  explicit TestDragon(int* destroyed) : destroyed(destroyed) { init(); }
  ~TestDragon() override { ++*destroyed; }
  int* destroyed;
};

TEST_F(SpecialSections, NeonMakesOneDragonAndSetsItsCycleBySection) {
  // Set up before the factory is touched, so a machine that can't provide the harness skips the
  // test with nothing replaced.
  cocos2d::PixelHarness harness(480, 320);  // the sections draw sprites
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  int made_ = 0;
  int destroyed = 0;
  TestDragon* dragon = nullptr;
  ObjectFactory::shared().replace(object_names::kNeonDragon, [&](const ObjectPlacement&) {
    ++made_;
    dragon = new TestDragon(&destroyed);
    dragon->autorelease();
    return CreatedObject{.node = dragon};
  });
  {
    // The stage lives in an inner scope because its destructor is under test: the checks below the
    // scope expect the dragon to have left the parent by then.
    StageNeon neon;
    // Sections on both sides of the two limits: 11 still has cycle 1 and 12 has 2, 17 still has 2
    // and 18 has 3.
    const struct { int n, cycle; } cases[] = {{0, 1}, {5, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 3}, {40, 3}};
    // Sections are built without a world here: the stage's part is what counts.
    for (const auto& c : cases) {
      neon.createSpecialObject(parent, nullptr, nullptr, CCPoint(0, 0), CCPoint(30, 0), nullptr, c.n);
      ASSERT_NE(neon.dragon, nullptr);
      EXPECT_EQ(neon.dragon, static_cast<cocos2d::CCNode*>(dragon));
      EXPECT_EQ(dragon->stateCount, c.cycle) << c.n;
    }
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(dragon->getParent(), parent);
    EXPECT_EQ(dragon->getZOrder(), -8);
    // Once the dragon has no foreground passes left its cycle stays put.
    dragon->foregroundPassesLeft = 0;
    // Section 30 lies in the range that would set cycle 3, so a 1 that survives the call shows the
    // cycle was left alone.
    dragon->stateCount = 1;
    neon.createSpecialObject(parent, nullptr, nullptr, CCPoint(0, 0), CCPoint(30, 0), nullptr, 30);
    EXPECT_EQ(dragon->stateCount, 1);
  }
  int dragonsLeft = 0;
  // Counts dragons by type, as the sections may have left other children in the parent.
  for (int i = 0; i < static_cast<int>(parent->getChildrenCount()); ++i)
    if (dynamic_cast<NeonDragon*>(parent->getChildren()->objectAtIndex(i))) ++dragonsLeft;
  EXPECT_EQ(dragonsLeft, 0);
  // The pool still holds the reference from autorelease, so the dragon can only die once the pool
  // is popped. The push right after it keeps TearDown's own pop balanced.
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(destroyed, 1) << "the stage takes its dragon away with it";
}

}  // namespace
