// Quest goals and parcels come from the world layer's queues through the
// registered adapters; the car drives through a goal without taking it.
#include <gtest/gtest.h>

#include "objects/Idol.h"
#include "objects/Package.h"
#include "objects/PickupCreators.h"
#include "objects/QuestGoal.h"
#include "pickup_support.h"
#include "world/IdolRegistry.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using namespace objects_test;

namespace {

// A stage whose headlight answer can be switched during a test, so that day and night are compared
// on the same goal without building a second world.
class LampStage : public StubStage {
 public:
  bool night = false;
  bool hasHeadlights() override { return night; }
};

class QuestGoalTest : public PickupWorld {
 protected:
  // The object factory is shared by the whole process, so creators left by other tests are cleared
  // before this one registers its own. The base set-up's stage is deleted before the lamp stage
  // takes its place in both stage pointers; lamp is the same object under its full type, for
  // flipping night.
  void SetUp() override {
    PickupWorld::SetUp();
    unregister();
    delete layer->stage;
    stage = lamp = new LampStage();
    layer->stage = lamp;
  }
  void TearDown() override {
    unregister();
    PickupWorld::TearDown();
  }
  // Puts a null creator in place for the kinds listed here. It runs before and after each test, so
  // registrations neither leak in nor out.
  static void unregister() {
    for (const char* kind : {object_names::kCoin, object_names::kTrackGem, object_names::kTrackFuelCanister,
                             object_names::kQuestGoal, object_names::kParcel})
      ObjectFactory::shared().replace(kind, nullptr);
  }
  LampStage* lamp = nullptr;
};

TEST_F(QuestGoalTest, TheQueueBuildsAGoalThatTheCarPassesThrough) {
  registerPickupCreators();
  run.fuel = 10.0f;
  // The first two numbers, 4 and 17, come back below as the goal's type and subtype.
  layer->pendingPickups = {{4, 17, 0.3f, 0.0f, 0}};
  tick();  // creates the goal over the car
  auto* goal = dynamic_cast<QuestGoal*>(layer->questGoal);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->getParent(), contentNode);
  EXPECT_EQ(goal->getLayer(), layer);
  EXPECT_EQ(goal->getType(), 4);
  EXPECT_EQ(goal->getSubtype(), 17);
  ASSERT_NE(goal->body, nullptr);
  const b2Fixture* fixture = goal->body->GetFixtureList();
  EXPECT_EQ(goal->body->GetType(), b2_staticBody);
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 1.25f);
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 4);
  // 56 is 8 + 16 + 32. The fixture is solid as far as the filter goes, so passing through depends
  // on the contact being disabled, not on the filter leaving the car out.
  EXPECT_EQ(fixture->GetFilterData().maskBits, 56);

  for (int i = 0; i < 5; ++i) tick();
  EXPECT_FALSE(goal->isCollected());
  EXPECT_NE(goal->body, nullptr);
  EXPECT_FLOAT_EQ(run.fuel, 10.0f);  // no refill, nothing recorded
  EXPECT_TRUE(layer->collectedItems.empty());
  // Box2D enables a contact again whenever it updates it, so the contact has to be disabled anew
  // in each step. Looking after several ticks shows that this keeps happening for as long as the
  // car overlaps the goal.
  for (b2Contact* c = physics->world->GetContactList(); c; c = c->GetNext()) {
    if (c->GetFixtureA()->GetBody() == goal->body || c->GetFixtureB()->GetBody() == goal->body) {
      EXPECT_FALSE(c->IsEnabled());
    }
  }
}

TEST_F(QuestGoalTest, TakesTheLampTintOnlyOnTheNightStageUnlikeAnIdol) {
  QuestGoal* goal = QuestGoal::create(layer, physics->world, CCPoint(30.0f, 2.0f));
  contentNode->addChild(goal);
  goal->setColor(ccc3(1, 2, 3));
  goal->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(goal->getColor().r, 1);

  lamp->night = true;
  // The daytime frame left the colour at (1, 2, 3), so the night frame starts from that same base.
  // The expected tint is worked out by the car itself, which changes the colour passed to it for
  // the goal's position; no lamp figures are fixed here.
  goal->preFrameUpdate(1.0 / 60.0);
  ccColor3B expected = ccc3(1, 2, 3);
  car->getHeadLampLight(expected, CCPoint(30.0f, 2.0f));
  EXPECT_EQ(goal->getColor().r, expected.r);
  EXPECT_EQ(goal->getColor().g, expected.g);
  EXPECT_EQ(goal->getColor().b, expected.b);
  EXPECT_FLOAT_EQ(goal->body->GetPosition().y, 2.0f);

  // An idol keeps its own colour, night or not.
  Idol* idol = Idol::createFromJson(layer, physics->world, CCPoint(34.0f, 2.0f), "", "idol_night");
  contentNode->addChild(idol);
  idol->setColor(ccc3(1, 2, 3));
  idol->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(idol->getColor().r, 1);
  EXPECT_EQ(idol->getColor().g, 2);
  // The registry is shared, so it is reset to keep this idol from reaching later tests.
  IdolRegistry::shared().reset();
}

TEST_F(QuestGoalTest, ARecordSignWhenItsImageExists) {
  QuestGoal* goal = QuestGoal::create(layer, physics->world, CCPoint(30.0f, 2.0f));
  CCNode* sign = goal->getRecordSign();
  if (!sign) {
    // Missing art: the goal stands alone (logged once) instead of failing.
    EXPECT_EQ(goal->getChildrenCount(), 0u);
    return;
  }
  EXPECT_EQ(sign->getParent(), goal);
  // A negative order draws the sign behind its parent, the goal.
  EXPECT_EQ(sign->getZOrder(), -1);
  EXPECT_FLOAT_EQ(sign->getPositionX(), 65.0f);
  // The sign is stretched to twenty times as much in height as in width. The ratio is checked
  // because the absolute scales may depend on the image.
  EXPECT_FLOAT_EQ(sign->getScaleY() / sign->getScaleX(), 20.0f);
  EXPECT_EQ(static_cast<CCSprite*>(sign)->getOpacity(), 130);
}

TEST_F(QuestGoalTest, ParcelDropsAreBuiltByTheirAdapter) {
  registerPickupCreators();
  ObjectPlacement drop;
  drop.parent = contentNode;
  drop.physicsWorld = physics;
  drop.world = physics->world;
  drop.position = CCPoint(12.0f, 3.0f);
  for (bool inactive : {false, true}) {
    // The flag must end up on the body: an inactive parcel is built in full and placed at the same
    // spot, but its body is disabled and takes no part in the simulation.
    drop.inactive = inactive;
    const CreatedObject made = ObjectFactory::shared().create(object_names::kParcel, drop);
    auto* parcel = dynamic_cast<Package*>(made.node);
    ASSERT_NE(parcel, nullptr);
    // The adapter leaves attaching to its caller even though the placement names a parent. cocos2d
    // refuses to add a node that already has one, so an adapter that attached the parcel itself
    // would break this line.
    contentNode->addChild(parcel);
    EXPECT_EQ(parcel->getLayer(), layer);
    EXPECT_FLOAT_EQ(parcel->body->GetPosition().x, 12.0f);
    EXPECT_EQ(parcel->body->IsEnabled(), !inactive);
  }
}

}  // namespace
