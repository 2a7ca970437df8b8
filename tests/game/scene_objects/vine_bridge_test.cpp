// The vine bridge's links, planks and hinges in a real physics world, the
// files it refuses or trims, and a Jeep driving across ten planks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gameplay/GameContentLayer.h"
#include "objects/VineBridge.h"
#include "runworld/runworld_support.h"
#include "scene_objects_support.h"

using namespace cocos2d;
using scene_objects_test::SceneWorld;

namespace {

// Builds vine bridges from settings on a fresh static anchor and checks where their links, planks
// and hinges end up. Most of these cases read the bodies straight after creation; others step the
// physics world to see that the chain holds together. The last test runs a whole stage instead: it
// drives the car until it is past the first bridge found and compares the plank heights from
// before it arrives with those during the crossing.
constexpr float kDegree = 0.0174532924f;

class VineBridgeTest : public SceneWorld {
 protected:
  // Adds a new anchor body before it tries the settings, so a test that counts bodies has to allow
  // for one per call. The anchor member names the latest one.
  VineBridge* build(const std::string& params) {
    anchor = sceneBody(b2Vec2(10, 20), false, 0.3f, 1.0f);
    VineBridge* bridge = VineBridge::createFromJson(root, physics.get(), anchor, params);
    if (bridge) root->addChild(bridge);
    return bridge;
  }
  // Keeps the order of getBodies, which the tests index by: with 3 start and 2 end links, 0 to 2
  // are the start vine from the top down and 4 is the last link of the end vine.
  static std::vector<b2Body*> links(VineBridge* bridge) {
    std::vector<b2Body*> out;
    for (b2Body* b : bridge->getBodies())
      if (std::find(bridge->getPlanks().begin(), bridge->getPlanks().end(), b) == bridge->getPlanks().end())
        out.push_back(b);
    return out;
  }
  b2Body* anchor = nullptr;
};

TEST_F(VineBridgeTest, LinksHangFromTheAnchorAndTheEndPointAndThePlanksRunBetween) {
  VineBridge* bridge = build(
      R"({"startSegments":3,"endSegments":2,"bridgeSegments":4,"bridgeSegmentLength":2,"endOffsetX":8,"endOffsetY":0})");
  ASSERT_NE(bridge, nullptr);
  const std::vector<b2Body*> vine = links(bridge);
  ASSERT_EQ(vine.size(), 5u);
  EXPECT_FLOAT_EQ(bridge->getEndPoint().x, 18.0f);
  EXPECT_FLOAT_EQ(bridge->getStartPoint().x, 10.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(vine[i]->GetPosition().x, 10.15f);
    EXPECT_FLOAT_EQ(vine[i]->GetPosition().y, 19.5f - static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(vine[4]->GetPosition().y, 18.5f) << "the end vine's last link is centred 1.5 below the end point";
  EXPECT_FLOAT_EQ(vine[4]->GetPosition().x, 18.15f);
  ASSERT_EQ(bridge->getPlanks().size(), 4u);
  for (std::size_t j = 0; j < 4; ++j) {
    EXPECT_FLOAT_EQ(bridge->getPlanks()[j]->GetPosition().y, 16.5f) << "3.5 below the anchor";
    // A plank's position is its middle, so the first lies half its length of 2 in from 10.15: the
    // row stands at 11.15, 13.15, 15.15 and 17.15.
    EXPECT_FLOAT_EQ(bridge->getPlanks()[j]->GetPosition().x, 10.15f + 1.0f + 2.0f * static_cast<float>(j));
  }
  // Strips join neighbouring links: two on the start vine, one on the end vine.
  EXPECT_EQ(bridge->getStripCount(), 3);
  for (b2Body* b : bridge->getBodies())
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b), static_cast<PhysicsObject*>(&bridge->getIdentity()));
  EXPECT_EQ(bridge->getPlanks()[0]->GetFixtureList()->GetFilterData().categoryBits, 0x80);
  EXPECT_EQ(vine[0]->GetFixtureList()->GetFilterData().maskBits, 0);
}

TEST_F(VineBridgeTest, HingeLimitsFollowTheCurvatureAndLooseEndsSwingFree) {
  struct Case {
    const char* params;
    float lower, upper;
    bool endsLimited;
  };
  // The 10-degree window lies above zero by default and below it at curvature 0. A loose
  // attachment frees the first and closing hinges but leaves the inner ones limited.
  for (const Case& c : {Case{R"({"bridgeSegments":3,"bridgeSegmentLength":1,"startSegments":1,"endSegments":1})",
                             0.0f, 10.0f, true},
                        Case{R"({"bridgeSegments":3,"bridgeSegmentLength":1,"startSegments":1,"endSegments":1,"curvature":0})",
                             -10.0f, 0.0f, true},
                        Case{R"({"bridgeSegments":3,"bridgeSegmentLength":1,"startSegments":1,"endSegments":1,"looseAttachment":true})",
                             0.0f, 10.0f, false}}) {
    VineBridge* bridge = build(c.params);
    ASSERT_NE(bridge, nullptr) << c.params;
    ASSERT_NE(bridge->getFirstHinge(), nullptr);
    ASSERT_NE(bridge->getClosingHinge(), nullptr);
    EXPECT_EQ(bridge->getFirstHinge()->IsLimitEnabled(), c.endsLimited) << c.params;
    EXPECT_EQ(bridge->getClosingHinge()->IsLimitEnabled(), c.endsLimited) << c.params;
    int inner = 0;
    // Plank 1 of three touches neither end hinge, so its joint list holds just the two inner ones.
    // The cast relies on both being revolute joints.
    for (b2JointEdge* e = bridge->getPlanks()[1]->GetJointList(); e; e = e->next) {
      auto* hinge = static_cast<b2RevoluteJoint*>(e->joint);
      EXPECT_TRUE(hinge->IsLimitEnabled()) << c.params;
      EXPECT_NEAR(hinge->GetLowerLimit(), c.lower * kDegree, 1e-6);
      EXPECT_NEAR(hinge->GetUpperLimit(), c.upper * kDegree, 1e-6);
      ++inner;
    }
    EXPECT_EQ(inner, 2) << "the middle plank hangs between two limited hinges";
    EXPECT_EQ(bridge->getStripCount(), 0) << "a lone link has no strip";
    bridge->removeFromParentAndCleanup(true);
  }
}

TEST_F(VineBridgeTest, DegenerateFilesBuildVinesOnlyOrNothingAndNeverJoinTheAnchorToItself) {
  EXPECT_EQ(build("{\"startSegments\":"), nullptr);
  // Counted after the refused build, which has already added its own anchor; the empty bridge may
  // then add exactly one body.
  const int bodiesBefore = physics->world->GetBodyCount();
  VineBridge* empty = build("");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->getBodies().empty());
  EXPECT_EQ(empty->getClosingHinge(), nullptr);
  EXPECT_EQ(physics->world->GetJointCount(), 0);
  EXPECT_EQ(physics->world->GetBodyCount(), bodiesBefore + 1) << "only the anchor";

  // A plank length of 0 drops the planks but not the vines, so 2 + 2 links remain.
  VineBridge* flat = build(R"({"startSegments":2,"endSegments":2,"bridgeSegments":5,"bridgeSegmentLength":0})");
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->getPlanks().empty());
  EXPECT_EQ(flat->getBodies().size(), 4u);
  ASSERT_NE(flat->getClosingHinge(), nullptr) << "the two vines' ends are still tied together";

  // A count of 100000 is cut to kMaxCount and a negative one builds nothing, so the bodies are
  // exactly one full vine.
  VineBridge* huge = build(R"({"startSegments":100000,"bridgeSegments":-3,"bridgeSegmentLength":1})");
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->getBodies().size(), static_cast<std::size_t>(VineBridge::kMaxCount));
  for (int i = 0; i < 120; ++i) physics->step(PhysicsWorld::kStepTime);
  for (b2Body* b : flat->getBodies()) EXPECT_TRUE(std::isfinite(b->GetPosition().y));
}

TEST_F(VineBridgeTest, TheFireTrucksWaterLandsOnThePlanks) {
  const int saved = selectedCarIndex;
  // The index has to be set while the bridge is built, as the plank's filter is chosen then. It is
  // put back before the first assertion, so a failure cannot carry the changed car into other
  // tests.
  selectedCarIndex = VineBridge::kFireTruckIndex;
  VineBridge* bridge = build(R"({"bridgeSegments":1,"bridgeSegmentLength":1})");
  selectedCarIndex = saved;
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->getPlanks()[0]->GetFixtureList()->GetFilterData().maskBits, 0x1028);
}

}  // namespace

namespace {

// Without end links the last plank is tied at the end point, not dragged
// back to the anchor 18 units away.
TEST_F(VineBridgeTest, WithoutEndLinksTheRowIsTiedAtTheEndPoint) {
  // Twelve planks of 1.5 make 18, exactly the end offset. The end point is therefore at x 10 + 18
  // = 28, and the closing hinge is expected 0.3 beyond it.
  VineBridge* bridge =
      build(R"({"bridgeSegmentLength":1.5,"bridgeSegments":12,"curvature":8,"endOffsetX":18,"endOffsetY":0})");
  ASSERT_NE(bridge, nullptr);
  ASSERT_NE(bridge->getClosingHinge(), nullptr);
  EXPECT_NEAR(bridge->getClosingHinge()->GetAnchorB().x, 28.3f, 1e-4);
  for (int i = 0; i < 180; ++i) physics->step(PhysicsWorld::kStepTime);
  const b2Body* last = bridge->getPlanks().back();
  EXPECT_GT(last->GetPosition().x, 26.0f) << "the row still spans to the end point";
  for (const b2Body* plank : bridge->getPlanks()) EXPECT_GT(plank->GetPosition().y, 15.0f) << "and hangs, not folds";
}

}  // namespace

namespace {

// Searches depth first and returns the first bridge met, the given node included; a node without a
// children array ends its branch.
VineBridge* findVineBridge(CCNode* node) {
  if (auto* bridge = dynamic_cast<VineBridge*>(node)) return bridge;
  CCArray* children = node->getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i)
    if (VineBridge* found = findVineBridge(static_cast<CCNode*>(children->objectAtIndex(i)))) return found;
  return nullptr;
}

// Jungle with the gas held: the Jeep reaches the first vine bridge and
// drives across its planks, which sag under it and swing.
TEST(VineBridgeRunTest, JeepDrivesAcrossAJungleVineBridge) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  constexpr int kJungle = 30;
  runworld_test::DrivingRun drive(kJungle, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  VineBridge* bridge = nullptr;
  std::vector<float> rest;
  float deepestSag = 0.0f;
  float fastestTurn = 0.0f;
  bool crossed = false;
  // At 60 frames a second this gives the car 40 s; if it has not crossed by then, the loop ends
  // and the check below reports it.
  for (int frame = 0; frame < 60 * 40 && !crossed; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_TRUE(std::isfinite(car.x) && std::isfinite(car.y)) << frame;
    if (!bridge && (bridge = findVineBridge(layer))) {
      // Holds the bridge until the release at the end, so the pointer stays valid should its
      // section leave the tree during the drive.
      bridge->retain();
      continue;
    }
    if (!bridge || bridge->getPlanks().empty()) continue;
    const auto& planks = bridge->getPlanks();
    const float start = bridge->getStartPoint().x;
    const float end = bridge->getEndPoint().x;
    if (car.x < start - 6.0f) {
      // Refilled on every frame while the car is more than 6 units short, so the heights kept are
      // the last ones before it comes near. Between there and the start nothing is measured.
      rest.clear();
      for (b2Body* p : planks) rest.push_back(p->GetPosition().y);
    } else if (car.x > start && car.x < end && !rest.empty()) {
      for (std::size_t i = 0; i < planks.size(); ++i) {
        // A plank that sinks from 16.5 to 16.2 counts as a sag of 0.3; one that swings up gives a
        // negative value, which the maximum ignores.
        deepestSag = std::max(deepestSag, rest[i] - planks[i]->GetPosition().y);
        fastestTurn = std::max(fastestTurn, std::fabs(planks[i]->GetAngularVelocity()));
      }
    }
    crossed = car.x > end + 3.0f;
  }
  ASSERT_NE(bridge, nullptr) << "no vine bridge met";
  EXPECT_TRUE(crossed) << "the car crossed the bridge";
  EXPECT_FALSE(layer->car->crashed);
  EXPECT_GT(deepestSag, 0.05f) << "the planks give under the car";
  EXPECT_GT(fastestTurn, 0.2f) << "and swing";
  bridge->release();
}

}  // namespace
