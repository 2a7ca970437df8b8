// The section factory's creators for the obstacles: each name builds its
// class from the record's placement (size scale, growth, polygon, z order),
// the door's barrel group takes its kind from the stage, a broken belt or
// log text places nothing, and a name a test put first keeps its creator.
#include <gtest/gtest.h>

#include "factory_support.h"
#include "objects/FactoryBelt.h"
#include "objects/FactoryObjectCreators.h"
#include "objects/LogObstacle.h"
#include "objects/NuclearBarrelStack.h"
#include "objects/SandbagStack.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using factory_test::FactoryWorld;

namespace {

// Serves both for the check that each name has a creator and for emptying the factory around each
// test. A name missing here would keep its creator from one test to the next.
const char* const kNames[] = {"SandbagStack", "LogObstacle", "FactoryBelt", "NuclearBarrelStack",
                              object_names::kDoorBarrelStack};

class FactoryCreatorsTest : public FactoryWorld {
 protected:
  void SetUp() override {
    FactoryWorld::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    // The names are emptied before registering, since registration leaves a creator that is
    // already there alone.
    for (const char* name : kNames) ObjectFactory::shared().replace(name, nullptr);
    registerFactoryObjectCreators();
  }
  void TearDown() override {
    // This can't be left out: the last test's creator holds a reference to a local counter that no
    // longer exists by now, and the shared factory would keep it for later tests.
    for (const char* name : kNames) ObjectFactory::shared().replace(name, nullptr);
    FactoryWorld::TearDown();
  }
  ObjectPlacement placement(const std::string& params, int stageId = 19) {
    ObjectPlacement p;
    p.physicsWorld = physics.get();
    p.world = physics->world;
    // The position and the section's origin differ on purpose, so the coordinates a test finds
    // tell which of the two a creator used.
    p.position = CCPoint(130.0f, 4.0f);
    p.origin = CCPoint(100.0f, 2.0f);
    p.params = params;
    p.zOrder = 3;
    p.sectionIndex = 50;
    p.difficulty = 1.5f;
    // Section 50 gives a speed factor of 50 * 0.02 = 1 and a spread factor of 50 * 0.1 = 5.
    p.speedFactor = 50 * 0.02f;
    p.spreadFactor = 50 * 0.1f;
    p.stageId = stageId;
    p.vertices = {{10.0f, -0.6f}, {20.0f, -0.6f}, {20.0f, 0.0f}, {10.0f, 0.0f}};
    return p;
  }
  // Gives null both when the creator made nothing and when it made another class, so one assert in
  // the test covers the two.
  template <class T>
  T* made(const char* name, const ObjectPlacement& p) {
    CCNode* node = keep(ObjectFactory::shared().create(name, p).node);
    return dynamic_cast<T*>(node);
  }
};

TEST_F(FactoryCreatorsTest, EveryObstacleNameHasItsCreator) {
  for (const char* name : kNames) EXPECT_TRUE(ObjectFactory::shared().has(name)) << name;
}

TEST_F(FactoryCreatorsTest, TheSandbagStackTakesTheSectionsSizeScaleAndPosition) {
  auto* stack = made<SandbagStack>("SandbagStack", placement("{\"bagRows\":1,\"bagColumns\":1}"));
  ASSERT_NE(stack, nullptr);
  // The size scale is the placement's difficulty.
  EXPECT_FLOAT_EQ(stack->getSizeScale(), 1.5f);
  ASSERT_EQ(stack->getPieces().size(), 1u);
  EXPECT_NEAR(stack->getPieces()[0]->body->GetPosition().x, 130.0f, 1e-4f);
  EXPECT_NEAR(stack->getPieces()[0]->body->GetPosition().y, 4.0f + 0.9f + 0.1f, 1e-4f);
}

TEST_F(FactoryCreatorsTest, TheLogRowGrowsWithTheSection) {
  auto* row = made<LogObstacle>("LogObstacle", placement("{\"obstacleWidth\":10}"));
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->getRowLength(), 15.0f);
  ASSERT_EQ(row->getLogs().size(), 15u);
  EXPECT_NEAR(row->getLogs()[0]->logBody->GetPosition().x, 130.0f, 1e-4f);
  EXPECT_EQ(ObjectFactory::shared().create("LogObstacle", placement("{oops")).node, nullptr);
}

TEST_F(FactoryCreatorsTest, TheBeltSpansItsPolygonFromTheSectionOrigin) {
  auto* belt = made<FactoryBelt>("FactoryBelt", placement("{\"beltSpeed\":4,\"increaseSpeed\":true}"));
  ASSERT_NE(belt, nullptr);
  // Measured from the origin (100, 2): x = 100 + (10 + 20) / 2 = 115 and y = 2 - 0.3 = 1.7. Using
  // the position (130, 4) would give 145 and 3.7.
  EXPECT_NEAR(belt->getBeltBody()->GetPosition().x, 115.0f, 1e-4f);
  EXPECT_NEAR(belt->getBeltBody()->GetPosition().y, 1.7f, 1e-4f);
  // The text's 4 plus the placement's speed factor of 1.
  EXPECT_FLOAT_EQ(belt->getSpeed(), 5.0f);
  EXPECT_EQ(ObjectFactory::shared().create("FactoryBelt", placement("{oops")).node, nullptr);
}

TEST_F(FactoryCreatorsTest, BarrelStacksKeepTheRecordsZOrder) {
  auto* stack = made<NuclearBarrelStack>("NuclearBarrelStack", placement("{\"numberOfBarrels\":1}"));
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->getBarrels()[0]->sprite->getZOrder(), 3);
  // The position's x of 130 plus the layout's first offset of 10; this creator does not use the
  // section's origin.
  EXPECT_NEAR(stack->getBarrels()[0]->body->GetPosition().x, 140.0f, 1e-4f);
}

TEST_F(FactoryCreatorsTest, TheDoorsBarrelsAreNuclearOnlyOnTheNuclearStage) {
  for (int stageId : {28, 19, 8}) {
    SCOPED_TRACE(stageId);
    // The text asks for type 7 to show that it has no say here: the stage alone decides, with type
    // 0 on stage 28 and oil on the others. It names no count, so 2 to 4 barrels come out.
    ObjectPlacement p = placement("{\"barrelType\":7}", stageId);
    p.position = p.origin;
    auto* stack = made<NuclearBarrelStack>(object_names::kDoorBarrelStack, p);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getBarrelType(), stageId == 28 ? 0 : NuclearBarrelStack::kOilBarrel);
    EXPECT_GE(stack->getBarrels().size(), 2u);
    EXPECT_LE(stack->getBarrels().size(), 4u);
    EXPECT_NEAR(stack->getBarrels()[0]->body->GetPosition().x, 110.0f, 1e-4f);
    // The door's barrels are drawn at z order 0, not at the 3 in the record.
    EXPECT_EQ(stack->getBarrels()[0]->sprite->getZOrder(), 0);
  }
}

TEST_F(FactoryCreatorsTest, ACreatorPutFirstIsKept) {
  int calls = 0;
  ObjectFactory::shared().replace("FactoryBelt", [&calls](const ObjectPlacement&) {
    ++calls;
    return CreatedObject{};
  });
  // SetUp has already registered the real creators and the line above replaced one. Registering
  // again must not bring it back, or the counter would stay at 0.
  registerFactoryObjectCreators();
  ObjectFactory::shared().create("FactoryBelt", placement(""));
  EXPECT_EQ(calls, 1);
}

}  // namespace
