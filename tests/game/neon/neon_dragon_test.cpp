// The neon dragon under a test camera with a scripted vehicle: its bodies
// and pictures, waiting for a vehicle, the passes by state and state count
// (far only after three foreground passes), solid only in the foreground,
// the lighting under the vehicle (never segments 0 and 1, kept across
// passes), "NEON_KING" once in the frame the last segment counts, and the
// rainbow and darkness of its colours.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
#include "objects/neon/NeonDragon.h"
#include "support/run_achievements.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kFrame = 1.0 / 60.0;

// Stands where the script puts it, with a fixed box.
class ScriptedCar : public PlayerCar {
 public:
  // In world units, the same as body positions, so a segment's position can be copied in directly.
  CCPoint at{0.0f, 0.0f};
  CCPoint size{3.0f, 2.0f};
  CCPoint getPosition(bool) override { return at; }
  // A zero offset centres the box on the position. The returned size is the full width and height,
  // so the default box reaches 1 unit above and below its centre.
  CCPoint getBoundingBox(CCPoint& centreOffset) override {
    centreOffset = CCPoint(0, 0);
    return size;
  }
};

// Builds a small tree of layer, scaled content node and dragon, and steps the dragon by hand. The
// layer is in no scene unless a test adds it, so most checks read state rather than pixels.
class NeonDragonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At 20 pixels a unit this window shows 24 by 16 world units.
    harness = std::make_unique<PixelHarness>(480, 320);
    // A skip here leaves the rest of the fixture unbuilt, which is why TearDown() checks the
    // harness before it touches anything.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    foundation_test::privateHome();
    // The table is global. It is replaced by one with a single entry and put back in TearDown(),
    // so other tests find their own records.
    savedTable = achievementTable;
    achievementTable.clear();
    Achievement king;
    king.id = "NEON_KING";
    achievementTable[78] = king;
    // A pool of its own lets the fixture decide when autoreleased nodes are freed: at the pop in
    // TearDown(), while the physics world still exists.
    CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    // The world may already hold bodies, so tests compare against this count instead of zero.
    bodiesBefore = physics->world->GetBodyCount();
    // The run layer holds the camera, its content node the dragon at 20 pixels a unit.
    layer = CCNode::create();
    // create() returns an autoreleased node and no scene holds this one, so the fixture keeps its
    // own reference.
    layer->retain();
    content = CCNode::create();
    content->setScale(20.0f);
    layer->addChild(content);
    dragon = NeonDragon::create(content, physics.get());
    content->addChild(dragon, -8);
    // Owned by the fixture and deleted in TearDown(). The world does not know it until arrive() is
    // called.
    car = new ScriptedCar();
    lookAt(0.0f, 0.0f);
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The order matters: the world forgets the vehicle before it is deleted, and the nodes are
    // released and the pool popped before the world goes, since the dragon removes its bodies from
    // that world.
    physics->vehicle = nullptr;
    layer->removeAllChildrenWithCleanup(true);
    layer->release();
    delete car;
    CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    achievementTable = savedTable;
  }
  // The camera's lower-left corner in layer pixels.
  void lookAt(float cx, float cy) {
    layer->getCamera()->setCenterXYZ(cx, cy, 0.0f);
    // Eye and centre share x and y, so the view is not tilted. The tiny z distance is needed
    // because two equal points would give no viewing direction.
    layer->getCamera()->setEyeXYZ(cx, cy, 0.0001f);
  }
  // A separate step, so that tests can watch the dragon with no vehicle in the world.
  void arrive() { physics->vehicle = car; }
  void frames(int n) {
    // Steps the dragon alone: the physics world is not stepped and nothing is drawn.
    for (int i = 0; i < n; ++i) dragon->preFrameUpdate(kFrame);
  }
  // Frames until the state changes (or a limit); the new state.
  int nextState(int limit = 60 * 120) {
    // The default limit of 7200 frames is 120 seconds. On reaching it the old state is returned,
    // so callers must compare. A pass that restarts in the same state goes unnoticed here.
    const int from = dragon->state;
    for (int i = 0; i < limit && dragon->state == from; ++i) dragon->preFrameUpdate(kFrame);
    return dragon->state;
  }
  void enterForeground() {
    // With a count of 3 the states run 0, 1, 2, so the foreground is at most two changes away.
    dragon->stateCount = 3;
    for (int k = 0; k < 3 && dragon->state != 2; ++k) nextState();
    ASSERT_EQ(dragon->state, 2);
  }
  static b2Filter filterOf(b2Body* body) { return body->GetFixtureList()->GetFilterData(); }
  bool allFixtures(uint16_t category, uint16_t mask) const {
    // Both the category and the mask must match on every fixture, including the head's second one.
    // An empty body list would give true.
    for (b2Body* body : dragon->bodies)
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetFilterData().categoryBits != category || f->GetFilterData().maskBits != mask) return false;
    return true;
  }
  // The vehicle just above segment i, where its rider would sit.
  void rideOn(int i) {
    // With the default box 2 units high, its lower edge lies on the segment's centre. The segment
    // moves with each update, so tests call this again before every frame.
    const b2Vec2 p = dragon->segments[i].body->GetPosition();
    car->at = CCPoint(p.x, p.y + 1.0f);
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  CCNode* layer = nullptr;
  CCNode* content = nullptr;
  NeonDragon* dragon = nullptr;
  ScriptedCar* car = nullptr;
  int bodiesBefore = 0;
  std::map<int, Achievement> savedTable;
  test_support::RunAchievementReports reports;
};

TEST_F(NeonDragonTest, BuildsAHeadAndTwentyFiveSegments) {
  EXPECT_EQ(dragon->getType(), 8192);
  EXPECT_EQ(dragon->getSubtype(), 5);
  EXPECT_EQ(dragon->physicsWorld, nullptr) << "not stepped by the world";
  ASSERT_EQ(dragon->bodies.size(), 26u);
  ASSERT_EQ(dragon->segments.size(), 25u);
  EXPECT_EQ(physics->world->GetBodyCount(), bodiesBefore + 26);
  EXPECT_EQ(dragon->bodies[0], dragon->headBody);
  // The head is parked here until the first placement.
  EXPECT_EQ(dragon->headBody->GetPosition(), b2Vec2(-100.0f, -100.0f));
  int headFixtures = 0;
  for (b2Fixture* f = dragon->headBody->GetFixtureList(); f; f = f->GetNext()) ++headFixtures;
  EXPECT_EQ(headFixtures, 2);
  for (b2Body* body : dragon->bodies) {
    EXPECT_EQ(body->GetType(), b2_kinematicBody);
    EXPECT_FALSE(body->IsSleepingAllowed());
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(dragon));
    const b2Fixture* f = body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.8f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.001f);
  }
  // Category 1 with a full mask is Box2D's default filter, so nothing has set the collision bits
  // yet.
  EXPECT_TRUE(allFixtures(0x0001, 0xFFFF)) << "before its first placement";
  for (int i = 0; i < 25; ++i) {
    const NeonDragonSegment& s = dragon->segments[i];
    // Body 0 is the head, so segment i uses body i + 1.
    EXPECT_EQ(s.body, dragon->bodies[i + 1]);
    // Segments start 2.2 units apart, trailing to the left: segment 3 lies at -6.6.
    EXPECT_FLOAT_EQ(s.body->GetPosition().x, -2.2f * static_cast<float>(i));
    EXPECT_EQ(s.rest, s.body->GetPosition());
    EXPECT_EQ(s.lit, 0.0f);
    ASSERT_NE(s.sprite, nullptr);
    EXPECT_EQ(s.sprite->getParent(), dragon->batchNode);
    EXPECT_EQ(s.sprite->getColor().r, 96);
    EXPECT_EQ(s.sprite->getColor().b, 255);
    const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(s.body->GetFixtureList()->GetShape());
    EXPECT_EQ(shape->m_count, 6);
  }
  // A segment's picture is as big as its body: 2 units.
  EXPECT_NEAR(dragon->segments[5].sprite->boundingBox().size.width, 2.0f, 1e-3f);
  ASSERT_NE(dragon->batchNode, nullptr);
  EXPECT_EQ(dragon->batchNode->getParent(), dragon);
  // cocos2d draws children with a negative order before their parent, so the segments are drawn
  // before the dragon node itself.
  EXPECT_EQ(dragon->batchNode->getZOrder(), -1);
  ASSERT_NE(dragon->headSprite, nullptr);
  ASSERT_NE(dragon->headSprite->getTexture(), nullptr) << "synth-dragon missing";
  // Pixel height times scale gives the size in world units, so the check holds for a texture of
  // any resolution.
  EXPECT_NEAR(dragon->headSprite->getTexture()->getPixelsHigh() * dragon->headSprite->getScaleY(), 5.9582f, 1e-3f);
  EXPECT_EQ(dragon->headSprite->getParent(), dragon);

  // It goes with its bodies.
  dragon->removeFromParentAndCleanup(true);
  // Popping the pool drops the remaining autoreleased references, so the dragon is destroyed
  // inside the test. The push gives TearDown() a pool to pop.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(physics->world->GetBodyCount(), bodiesBefore);
}

TEST_F(NeonDragonTest, ScreenPointsFollowTheRunLayersCamera) {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // The camera is set in pixels and the answer is in world units: 400 / 20 = 20 and -100 / 20 =
  // -5.
  lookAt(400.0f, -100.0f);
  const CCPoint corner = dragon->screenPoint(0.0f, 0.0f);
  EXPECT_NEAR(corner.x, 20.0f, 1e-3f);
  EXPECT_NEAR(corner.y, -5.0f, 1e-3f);
  const CCPoint far = dragon->screenPoint(1.0f, 1.0f);
  EXPECT_NEAR(far.x, (400.0f + win.width) / 20.0f, 1e-3f);
  EXPECT_NEAR(far.y, (-100.0f + win.height) / 20.0f, 1e-3f);
  // Fractions outside 0 to 1 carry on past the edges. In a window of 480 by 320, -0.3 across gives
  // 20 - 0.3 * 24 = 12.8.
  const CCPoint outside = dragon->screenPoint(-0.3f, 1.3f);
  EXPECT_NEAR(outside.x, 20.0f - 0.3f * win.width / 20.0f, 1e-3f);
  EXPECT_NEAR(outside.y, -5.0f + 1.3f * win.height / 20.0f, 1e-3f);
}

TEST_F(NeonDragonTest, WaitsForAVehicleBeforeItMovesOrIsPlaced) {
  frames(30);
  EXPECT_FALSE(dragon->placed);
  EXPECT_EQ(dragon->headBody->GetPosition(), b2Vec2(-100.0f, -100.0f));
  EXPECT_FLOAT_EQ(dragon->segments[3].body->GetPosition().x, -6.6f);
  EXPECT_TRUE(allFixtures(0x0001, 0xFFFF));

  // Changed before the vehicle arrives, because the test expects the dragon to hold this size
  // after its first frame with it.
  car->size = CCPoint(4.0f, 2.5f);
  arrive();
  frames(1);
  EXPECT_TRUE(dragon->placed);
  EXPECT_EQ(dragon->vehicle, car);
  EXPECT_FLOAT_EQ(dragon->vehicleSize.y, 2.5f);
  EXPECT_EQ(dragon->state, 0);
  EXPECT_TRUE(allFixtures(0, 0)) << "far away it touches nothing";
  // A far pass starts left of the screen, high up, small.
  const CCPoint left = dragon->screenPoint(0.0f, 0.5f);
  EXPECT_LT(dragon->headBody->GetPosition().x, left.x);
  EXPECT_GT(dragon->headBody->GetPosition().y, left.y);
  // The far pass divides the base scale by a depth of 6.
  EXPECT_NEAR(dragon->headSprite->getScaleX(), dragon->headBaseScaleX / 6.0f, 1e-6f);

  // A vehicle taken out of the world is not read again: the dragon holds still.
  physics->vehicle = nullptr;
  const b2Vec2 held = dragon->headBody->GetPosition();
  frames(5);
  EXPECT_EQ(dragon->vehicle, nullptr);
  EXPECT_EQ(dragon->headBody->GetPosition(), held);
}

TEST_F(NeonDragonTest, PassesCycleByStateCount) {
  arrive();
  // Each next state equals (state + 1) % count. The cases run on from one another: the first two
  // end in state 0, where the following case begins.
  const struct { int count; std::vector<int> states; } cases[] = {
      {1, {0, 0, 0}}, {2, {1, 0, 1, 0}}, {3, {1, 2, 0, 1, 2}}};
  for (const auto& c : cases) {
    dragon->stateCount = c.count;
    for (size_t k = 0; k < c.states.size(); ++k) {
      const int before = dragon->state;
      // Passes of one kind end too: with a count of 1 a new far pass restarts the clock.
      bool restarted = false;
      for (int i = 0; i < 60 * 120; ++i) {
        const float t = dragon->time;
        dragon->preFrameUpdate(kFrame);
        // The clock running backwards marks a new pass. nextState() cannot be used because a count
        // of 1 goes from state 0 to state 0.
        if (dragon->time < t) {
          restarted = true;
          break;
        }
      }
      ASSERT_TRUE(restarted) << c.count << " pass " << k << " from " << before;
      EXPECT_EQ(dragon->state, c.states[k]) << c.count << " pass " << k;
    }
  }
}

TEST_F(NeonDragonTest, OnlyFarPassesAfterThreeForegroundPasses) {
  arrive();
  dragon->stateCount = 3;
  int foreground = 0;
  // Three rounds of three states take nine changes, so twelve leave some slack.
  for (int pass = 0; pass < 12; ++pass) {
    const int from = dragon->state;
    const int to = nextState();
    // A foreground pass counts when it is left, not when it is entered.
    if (from == 2) ++foreground;
    if (foreground == 3 && from == 2) {
      EXPECT_EQ(dragon->foregroundPassesLeft, 0);
      // A count of 1 makes every later pass a far one, since the next state is then always 0.
      EXPECT_EQ(dragon->stateCount, 1);
      EXPECT_EQ(to, 0);
      break;
    }
    ASSERT_NE(to, from);
  }
  ASSERT_EQ(foreground, 3);
  for (int pass = 0; pass < 2; ++pass) {
    // Two runs of 60 seconds, with the state checked after every frame.
    for (int i = 0; i < 60 * 60; ++i) {
      dragon->preFrameUpdate(kFrame);
      ASSERT_EQ(dragon->state, 0);
    }
  }
}

TEST_F(NeonDragonTest, SolidAndInFrontOnlyInTheForeground) {
  arrive();
  // Listed in the order the states follow each other, so each case is at most one change away;
  // another order would fail the nextState() check.
  const struct { int state; uint16_t category, mask; int z; int brightness; bool flipped; float depth; } cases[] = {
      {0, 0, 0, -8, 0, false, 6.0f}, {1, 0, 0, -8, 0, true, 3.0f}, {2, 0x2000, 0x0028, 8, 255, false, 1.0f}};
  dragon->stateCount = 3;
  // The first frame with a vehicle places the dragon and sets the far pass's filter.
  frames(1);
  for (const auto& c : cases) {
    if (dragon->state != c.state) {
      ASSERT_EQ(nextState(), c.state);
    }
    frames(1);
    SCOPED_TRACE(c.state);
    EXPECT_TRUE(allFixtures(c.category, c.mask));
    EXPECT_EQ(dragon->getZOrder(), c.z);
    EXPECT_EQ(dragon->headSprite->getColor().r, c.brightness);
    EXPECT_EQ(dragon->headSprite->isFlipX(), c.flipped);
    EXPECT_NEAR(dragon->headSprite->getScaleX(), dragon->headBaseScaleX / c.depth, 1e-6f);
    // Head and segments shrink by the same depth: a sixth of full size far away, a third in the
    // middle, full size in front.
    EXPECT_NEAR(dragon->segments[7].sprite->getScaleX(), dragon->segmentBaseScaleX / c.depth, 1e-6f);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(dragon->segments[i].sprite->isVisible(), i >= 2) << i;
  }
}

TEST_F(NeonDragonTest, TheForegroundPassRisesIntoViewFromBelow) {
  arrive();
  enterForeground();
  frames(1);
  const float bottom = dragon->screenPoint(0.0f, 0.0f).y;
  EXPECT_LT(dragon->headBody->GetPosition().y, bottom + 1.0f) << "starts below the screen";
  // Three seconds, by which time the climb must have passed 8 units while the same pass is still
  // running.
  frames(60 * 3);
  EXPECT_EQ(dragon->state, 2);
  EXPECT_GT(dragon->rise, 8.0f);
  EXPECT_GT(dragon->headBody->GetPosition().y, bottom) << "in view";
}

TEST_F(NeonDragonTest, TheVehicleLightsSegmentsItRidesAndTheyStayLit) {
  arrive();
  // Far away nothing lights, whatever the vehicle touches.
  frames(2);
  rideOn(6);
  frames(1);
  rideOn(6);
  frames(1);
  EXPECT_EQ(dragon->segments[6].lit, 0.0f);

  enterForeground();
  frames(2);
  const struct { int segment; bool lights; } cases[] = {{0, false}, {1, false}, {2, true}, {12, true}, {24, true}};
  for (const auto& c : cases) {
    // Half a second on the segment is enough to fill it up, and staying on must not push the value
    // past litTime.
    for (int i = 0; i < 30; ++i) {
      rideOn(c.segment);
      frames(1);
    }
    SCOPED_TRACE(c.segment);
    const float expected = c.lights ? dragon->litTime : 0.0f;
    EXPECT_FLOAT_EQ(dragon->segments[c.segment].lit, expected) << "clamped at the lit time";
  }
  // Below the segment or too far above it: no light.
  const float before = dragon->segments[8].lit;
  for (int i = 0; i < 10; ++i) {
    const b2Vec2 p = dragon->segments[8].body->GetPosition();
    car->at = CCPoint(p.x, p.y - 1.0f);
    frames(1);
  }
  for (int i = 0; i < 10; ++i) {
    const b2Vec2 p = dragon->segments[8].body->GetPosition();
    // At 2.1 above, the vehicle is just beyond the 2 units of its box height.
    car->at = CCPoint(p.x, p.y + 2.1f);  // the box is 2 high
    frames(1);
  }
  EXPECT_EQ(dragon->segments[8].lit, before);

  // A lit segment shows the rainbow; an unlit one its own blue.
  const float p = 2.0f * kPi * 12.0f / 25.0f;
  const ccColor3B lit = dragon->segments[12].sprite->getColor();
  // The colour is truncated, not rounded. For segment 12 of 25 the phase is about 3.016, its sine
  // about 0.125, and 0.5627 * 255 = 143.5 gives 143.
  EXPECT_EQ(lit.r, static_cast<int>((std::sin(p) * 0.5f + 0.5f) * 255.0f));
  EXPECT_EQ(lit.g, static_cast<int>((std::sin(p + 2.0923007f) * 0.5f + 0.5f) * 255.0f));
  EXPECT_EQ(lit.b, static_cast<int>((std::sin(p + 4.1846013f) * 0.5f + 0.5f) * 255.0f));
  const ccColor3B unlit = dragon->segments[9].sprite->getColor();
  EXPECT_EQ(unlit.r, 96);
  EXPECT_EQ(unlit.g, 96);
  EXPECT_EQ(unlit.b, 255);

  // The next passes keep the light; far and middle passes draw everything black.
  car->at = CCPoint(-1000.0f, -1000.0f);
  nextState();
  ASSERT_EQ(dragon->state, 0);
  frames(1);
  // The light is stored apart from the colour, so a pass drawn in black does not lose it.
  EXPECT_FLOAT_EQ(dragon->segments[12].lit, dragon->litTime);
  for (int i : {2, 9, 12}) {
    const ccColor3B c = dragon->segments[i].sprite->getColor();
    EXPECT_EQ(c.r + c.g + c.b, 0) << i;
  }
  EXPECT_EQ(dragon->headSprite->getColor().r, 0);
  EXPECT_FALSE(dragon->allLit);
}

TEST_F(NeonDragonTest, NeonKingUnlocksOnceInTheFrameTheLastSegmentCounts) {
  arrive();
  enterForeground();
  frames(2);
  for (int i = 2; i < 24; ++i) dragon->segments[i].lit = dragon->litTime;
  // Segments 0 and 1 do not count, so 22 of the 23 are full and the last is 0.01 short.
  dragon->segments[24].lit = dragon->litTime - 0.01f;
  frames(1);
  EXPECT_FALSE(dragon->allLit) << "22 of 23 segments";
  EXPECT_FALSE(achievementTable[78].unlocked);

  rideOn(24);
  // A step of 0.02 covers the 0.01 still needed, so the segment, the flag and the achievement must
  // all change in this one frame.
  dragon->preFrameUpdate(0.02);
  EXPECT_TRUE(dragon->allLit);
  EXPECT_FLOAT_EQ(dragon->riseTime, 30.0f) << "rises longer";
  EXPECT_TRUE(achievementTable[78].unlocked) << "in the same frame";

  // Never again: the record reset behind its back stays locked.
  achievementTable[78].unlocked = false;
  // A further second of contact with everything lit must not report the achievement again.
  for (int i = 0; i < 60; ++i) {
    rideOn(24);
    frames(1);
  }
  EXPECT_FALSE(achievementTable[78].unlocked);
  // Once all are lit the rainbow runs along the body with the time.
  const float p = 2.0f * kPi * 5.0f / 25.0f + dragon->time;
  // The phase has the dragon's time added, so the expected colour is worked out from the clock as
  // it stands after the last frame.
  EXPECT_EQ(dragon->segments[5].sprite->getColor().r, static_cast<int>((std::sin(p) * 0.5f + 0.5f) * 255.0f));
}

TEST_F(NeonDragonTest, WithoutAWorldItStaysPutAndSafe) {
  NeonDragon* lone = NeonDragon::create(content, nullptr);
  ASSERT_NE(lone, nullptr);
  content->addChild(lone);
  lone->preFrameUpdate(kFrame);
  EXPECT_TRUE(lone->bodies.empty());
  EXPECT_FALSE(lone->placed);
  // Must also cope with an empty body list.
  lone->setCollidable(true);
}

// Tier 0 ships no low-resolution art: the normal pictures keep their size.
TEST_F(NeonDragonTest, LowResolutionTierKeepsTheNormalSizes) {
  AppDelegate delegate;
  displayFacts().resolutionTier = 0;
  // The rules have to be in force before create(), where the dragon's pictures are loaded.
  overrideAssetRules(AssetRules{false, true});
  NeonDragon* low = NeonDragon::create(content, physics.get());
  content->addChild(low);
  // Lifted before the first ASSERT, which could leave the test early and let the override reach
  // later tests.
  overrideAssetRules(std::nullopt);
  ASSERT_NE(low->headSprite->getTexture(), nullptr);
  EXPECT_NEAR(low->headSprite->getTexture()->getPixelsHigh() * low->headSprite->getScaleY(), 5.9582f, 1e-3f);
  EXPECT_NEAR(low->segments[3].sprite->boundingBox().size.width, 2.0f, 1e-3f);
}

}  // namespace

namespace {

// Drawn in the foreground pass: the head and the lit and unlit segments
// show where their bodies are (the picture is kept as dragon-foreground.png).
TEST_F(NeonDragonTest, TheForegroundPassIsDrawnOnItsBodies) {
  arrive();
  harness->scene()->addChild(layer);
  enterForeground();
  // Far from the body, so the vehicle lights nothing and the split set up below stays as it is.
  car->at = CCPoint(-1000.0f, -1000.0f);
  // Segments 2 to 11 are lit and 12 to 24 are not, so both kinds can appear in the picture.
  for (int i = 2; i < 12; ++i) dragon->segments[i].lit = dragon->litTime;
  // Puts the pass's base inside the window, at about (18, 8.8) in world units, instead of waiting
  // for the dragon to fly there.
  dragon->base = dragon->screenPoint(0.75f, 0.55f);
  dragon->time = 0.0f;
  frames(1);
  harness->drawFrame(kFrame);
  harness->saveFrame("dragon-foreground.png");
  const auto drawnAt = [&](b2Vec2 p) {
    // World units times 20 are window pixels here because the camera's corner is at (0, 0).
    const ccColor4B c = harness->pixelAt(static_cast<int>(p.x * 20.0f), static_cast<int>(p.y * 20.0f));
    // A sum above 60 tells a drawn pixel from the dark background; alpha is left out.
    return c.r + c.g + c.b > 60;
  };
  EXPECT_TRUE(drawnAt(dragon->headBody->GetPosition() + b2Vec2(0.5f, 0.5f))) << "the head";
  int onScreen = 0, drawn = 0;
  for (int i = 2; i < 25; ++i) {
    const b2Vec2 p = dragon->segments[i].body->GetPosition();
    // Skips segments within 1 unit of the edge of the 24 by 16 unit window, where a picture may be
    // cut off.
    if (p.x < 1.0f || p.y < 1.0f || p.x > 23.0f || p.y > 15.0f) continue;
    ++onScreen;
    drawn += drawnAt(p) ? 1 : 0;
  }
  // Without a minimum, the comparison below would also pass with no segment on screen.
  EXPECT_GE(onScreen, 4);
  EXPECT_EQ(drawn, onScreen) << "the segments on screen";
  // Detached without cleanup, because TearDown() still empties and releases the layer through the
  // fixture's own reference.
  harness->scene()->removeChild(layer, false);
}

}  // namespace
