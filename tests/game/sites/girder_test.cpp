// The scene girder: its length setting (default, custom, wrong type, text
// that does not parse), the rope geometry, the rope pictures following in
// the frame update, and the girders and wrecks that a block section places
// going with the section.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "gameplay/GameContentLayer.h"
#include "objects/Girder.h"
#include "objects/SiteObjectCreators.h"
#include "objects/SiteParts.h"
#include "objects/WreckedCar.h"
#include "runworld/registered_stage_world.h"
#include "site_support.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

using namespace cocos2d;

namespace {

// Unusable text and an unusable value are kept apart. Text that is not JSON, or whose top level is
// not an object (an array, a bare 7), gives an empty optional, while an object with a missing,
// non-numeric, zero, negative or absurdly large length still gives 15. Empty text counts as no
// settings, not as a parse failure.
TEST(GirderSettings, LengthIsANumberOrTheDefault) {
  struct Case {
    const char* text;
    bool made;
    float length;
  } cases[] = {
      {"", true, 15.0f},
      {"{}", true, 15.0f},
      {"{\"length\": 10}", true, 10.0f},
      {"{\"length\": 12.5, \"other\": true}", true, 12.5f},
      {"{\"length\": \"long\"}", true, 15.0f},  // a text would have thrown in the JSON library
      {"{\"length\": [3]}", true, 15.0f},
      {"{\"length\": 1e30}", true, 15.0f},
      {"{\"length\": -5}", true, 15.0f},
      {"{\"length\": 0}", true, 15.0f},
      {"{\"length\": 200}", true, 200.0f},
      {"{not json", false, 0.0f},
      {"[1, 2]", false, 0.0f},
      {"7", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<float> length = Girder::lengthFromSettings(c.text);
    // This has to be an ASSERT: the value is dereferenced just below, which is undefined on an
    // empty optional.
    ASSERT_EQ(length.has_value(), c.made);
    if (c.made) {
      EXPECT_FLOAT_EQ(*length, c.length);
    }
  }
}

class GirderTest : public site_test::SiteWorld {
 protected:
  // May return null: the test with unparsable settings relies on a refused girder coming back
  // through keep() as null.
  Girder* make(float x, float y, const std::string& settings) {
    return keep(Girder::create(physics.get(), nullptr, x, y, settings));
  }
  // Relies on the first fixture being a polygon with the vertex order of SetAsBox, where 0 is the
  // lower left corner and 1 the lower right. Vertices are in body coordinates, so swinging does
  // not change the result: for length 10 it is 5 - (-5) = 10.
  static float width(b2Body* body) {
    const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    return box->m_vertices[1].x - box->m_vertices[0].x;
  }
};

TEST_F(GirderTest, DefaultGirderHangsFourteenPointFourBelowItsHook) {
  Girder* g = make(10.0f, 5.0f, "");
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(width(g->getGirderBody()), 15.0f, 1e-4f);
  // The hook is placed 14.4 above the given y: 5 + 14.4 = 19.4. The y passed in is thus the
  // girder's, not the hook's.
  EXPECT_NEAR(g->getHookBody()->GetPosition().y, 19.4f, 1e-4f);
  EXPECT_EQ(g->getHookBody()->GetType(), b2_staticBody);
  const b2Filter f = g->getGirderBody()->GetFixtureList()->GetFilterData();
  EXPECT_EQ(f.categoryBits, 0x2000);
  // 0x3028 leaves out 0x40, the category the junkyard's shed carries, and Box2D needs both masks
  // to agree before two fixtures collide.
  EXPECT_EQ(f.maskBits, 0x3028) << "passes through buildings";
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(g->getGirderBody()), &g->getPhysicsObject());
  EXPECT_EQ(g->getPhysicsObject().getType(), 64);
  // The picture is the girder's size.
  const CCRect box = g->getGirderSprite()->boundingBox();
  EXPECT_NEAR(box.size.width, 15.0f, 1e-3f);
  EXPECT_NEAR(box.size.height, 1.0f, 1e-3f);
  step();
  // The ropes hang symmetrically from the hook, so speed to the right this early has to come from
  // a push.
  EXPECT_GT(g->getGirderBody()->GetLinearVelocity().x, 0.0f) << "pushed once";
}

TEST_F(GirderTest, CustomLengthSetsWhereTheRopesMeetIt) {
  Girder* g = make(0.0f, 0.0f, "{\"length\": 10}");
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(width(g->getGirderBody()), 10.0f, 1e-4f);
  // With length 10 the ends are at -5 and 5, so each rope meets the girder one unit in from its
  // end. The 0.5 in y is the top face of a girder one unit high, centred on 0.
  EXPECT_NEAR(g->getRopeA()->GetAnchorB().x, -4.0f, 1e-4f);
  EXPECT_NEAR(g->getRopeB()->GetAnchorB().x, 4.0f, 1e-4f);
  EXPECT_NEAR(g->getRopeA()->GetAnchorB().y, 0.5f, 1e-4f);
  // The hook is at 14.4 and the rope ends at 0.5, so the drop is 13.9; with 4 sideways that makes
  // a rope of about 14.46.
  const float expected = std::sqrt(13.9f * 13.9f + 4.0f * 4.0f);
  EXPECT_NEAR(g->getRopeA()->GetLength(), expected, 1e-3f);
  EXPECT_NEAR(g->getRopeB()->GetLength(), expected, 1e-3f);
}

TEST_F(GirderTest, RopePicturesFollowInTheFrameUpdate) {
  Girder* g = make(0.0f, 0.0f, "{\"length\": 10}");
  ASSERT_NE(g->getRopeSpriteA(), nullptr) << "rope art missing";
  EXPECT_FLOAT_EQ(g->getRopeSpriteA()->getScaleY(), 1.0f) << "until the first frame update";
  step(45);
  // The pictures take their pose here from the joints as the steps left them. No step may come
  // between this call and the checks, or the anchors would have moved on.
  g->preFrameUpdate(1.0 / 60.0);
  for (auto [sprite, joint] : {std::pair{g->getRopeSpriteA(), g->getRopeA()}, std::pair{g->getRopeSpriteB(), g->getRopeB()}}) {
    const b2Vec2 a = joint->GetAnchorA(), b = joint->GetAnchorB();
    EXPECT_NEAR(sprite->getRotation(), site_parts::ropeRotation(a, b), 1e-3f);
    // The scale is proportional to the distance between the anchors: a rope of 14.46 gives about
    // 0.463.
    EXPECT_NEAR(sprite->getScaleY(), (a - b).Length() * 0.032f, 1e-4f);
    EXPECT_NEAR(sprite->getPositionY(), 14.4f, 1e-4f) << "stays on the hook";
  }
  EXPECT_TRUE(everyBodyFinite());
}

TEST_F(GirderTest, SettingsThatDoNotParseGiveNoGirder) {
  EXPECT_EQ(make(0.0f, 0.0f, "{\"length\": "), nullptr);
  // A refused girder must not leave a hook or any other body in the world.
  EXPECT_EQ(bodies(), 0);
  // The empty settings are valid, so null can only come from the missing physics world.
  EXPECT_EQ(Girder::create(nullptr, nullptr, 0.0f, 0.0f, ""), nullptr);
}

TEST_F(GirderTest, ReleasedItTakesRopesHookAndGirderAlong) {
  // A pool of its own takes the autoreleased reference. Without it the girder would outlive its
  // removal from the parent until some outer pool drained, and the counts below would not reach
  // zero.
  CCPoolManager::sharedPoolManager()->push();
  Girder* g = make(0.0f, 0.0f, "");
  CCPoolManager::sharedPoolManager()->pop();  // the scene root holds it alone
  step(20);
  EXPECT_EQ(bodies(), 2);
  EXPECT_EQ(joints(), 2);
  g->removeFromParentAndCleanup(true);
  EXPECT_EQ(bodies(), 0);
  EXPECT_EQ(joints(), 0);
  step(2);
}

// A block whose named objects are a girder, a girder with broken settings,
// two wrecked cars and a bus.
const char* kBlock = R"({"body": [{"name": "scrapyard", "position": {"x": 0, "y": 0}, "fixture": [
  {"name": "ground0", "chain": {"vertices": {"x": [0, 4], "y": [0, 0]}},
   "customProperties": [{"name": "entry", "bool": true}]},
  {"name": "ground1", "chain": {"vertices": {"x": [4, 56], "y": [0, 0]}}},
  {"name": "ground2", "chain": {"vertices": {"x": [56, 60], "y": [0, 0]}},
   "customProperties": [{"name": "exit", "bool": true}]},
  {"name": "s_girder", "circle": {"center": {"x": 10, "y": 3}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "Girder"}, {"name": "params", "string": "{\"length\": 10}"}]},
  {"name": "s_girder_broken", "circle": {"center": {"x": 20, "y": 3}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "Girder"}, {"name": "params", "string": "{oops"}]},
  {"name": "s_wreck1", "circle": {"center": {"x": 30, "y": 0}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "WreckedCar"}]},
  {"name": "s_wreck2", "circle": {"center": {"x": 38, "y": 0}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "WreckedCar"}]},
  {"name": "s_bus", "circle": {"center": {"x": 48, "y": 0}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "WreckedBus"}]}
], "customProperties": [{"name": "row", "int": 0}, {"name": "type", "int": 4}]}]})";

class ScrapyardStage : public StageBootCamp {
 public:
  // The pointer is into the stage's own string, so it is good only while the stage lives and file
  // is unchanged.
  const char* getBlockFile() override { return file.c_str(); }
  const char* getObjectsFile() override { return nullptr; }
  std::string file;
};

class SectionSiteObjects : public runworld_test::RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    if (!harness || !harness->ok()) return;
    // The process id keeps test processes running side by side from overwriting each other's block
    // file.
    path = (std::filesystem::temp_directory_path() / ("scrapyard-" + std::to_string(::getpid()) + ".json")).string();
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before a stage reads it.
    std::ofstream(path) << kBlock;
    // The maker reads path through the fixture when it is called, so it must be registered before
    // the layer is created.
    registerChallengeStageMaker([this] {
      auto* stage = new ScrapyardStage();
      stage->file = path;
      return stage;
    });
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The provider is shared by the whole process, so it is dropped here rather than carried into
    // the next test.
    TerrainBlockProvider::destroyInstance();
    std::remove(path.c_str());
    RegisteredStageWorld::TearDown();
  }
  std::string path;
};

TEST_F(SectionSiteObjects, GirdersAndWrecksGoWithTheirSection) {
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  // The test's own reference keeps the layer alive through the pool pop below and lets the release
  // at the end decide when it dies.
  layer->retain();
  harness->scene()->addChild(layer);
  // A frame would drain the pool now. The layer's teardown pops a pool, so
  // it must never die inside a drain, as it would in the fixture's at the end.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  ASSERT_TRUE(ObjectFactory::shared().has("Girder"));
  ASSERT_TRUE(ObjectFactory::shared().has("WreckedCar"));
  ASSERT_TRUE(ObjectFactory::shared().has("WreckedBus"));
  b2World* world = layer->physicsWorld->world;
  // Counted after the layer exists, so that only what the section adds is measured.
  const int bodiesBefore = world->GetBodyCount();
  const int jointsBefore = world->GetJointCount();
  CCPoolManager::sharedPoolManager()->push();
  JsonComponent* section = JsonComponent::create(layer->contentNode, layer->physicsWorld, 60.0f, layer, nullptr, 50, 51,
                                                 layer->stage, 5000.0f, 0.0f);
  ASSERT_NE(section, nullptr);
  layer->contentNode->addChild(section, 4);
  section->buildObjects();
  CCPoolManager::sharedPoolManager()->pop();  // the world node holds it alone
  int girders = 0;
  for (unsigned i = 0; i < section->getChildrenCount(); ++i)
    if (dynamic_cast<Girder*>(static_cast<CCNode*>(section->getChildren()->objectAtIndex(i)))) ++girders;
  EXPECT_EQ(girders, 1) << "the broken settings give no girder";
  // Girder (hook, girder), two wrecks (a chassis and up to three parts each), a bus.
  EXPECT_GE(world->GetBodyCount() - bodiesBefore, 2 + 2 + 1 + 1);
  // More than one extra joint means at least two, which the sound girder's ropes alone supply.
  EXPECT_GT(world->GetJointCount(), jointsBefore + 1);
  for (int i = 0; i < 30; ++i) layer->physicsWorld->step(PhysicsWorld::kStepTime);
  // The world node held the last reference, so this destroys the section at once and the counts
  // can be compared straight away.
  section->removeFromParentAndCleanup(true);
  // The section's own ground goes too: nothing of it is left.
  EXPECT_EQ(world->GetBodyCount(), bodiesBefore);
  EXPECT_EQ(world->GetJointCount(), jointsBefore);
  // Stepping on would stumble over anything in the world that still pointed at the destroyed
  // objects.
  for (int i = 0; i < 5; ++i) layer->physicsWorld->step(PhysicsWorld::kStepTime);
  // The scene's reference goes first, then the test's, so the layer dies in the release and
  // outside any pool drain.
  layer->removeFromParentAndCleanup(true);
  layer->release();
}

}  // namespace
