// Barrel stacks: the settings, the group layout and its random count, a
// touch arming a barrel once, the explosion's kick, smoke and bang, the burn
// and fade, emitters and their lifetimes.
#include <gtest/gtest.h>

#include "factory_support.h"
#include "objects/NuclearBarrelStack.h"

using namespace cocos2d;
using factory_test::FactoryWorld;

namespace {

// Reading never fails: a text that is empty, broken or not an object gives the defaults, and a key
// of the wrong type leaves just its own setting at the default.
TEST(BarrelSettings, KeysApplyOnlyWhenPresentAndOfTheirType) {
  struct Case {
    const char* text;
    int count, type;
    bool emitter;
    float interval, lifetime;
  } cases[] = {
      {"", 0, 0, false, 1.0f, 10.0f},
      {"{broken", 0, 0, false, 1.0f, 10.0f},
      {"\"text\"", 0, 0, false, 1.0f, 10.0f},
      {"{\"numberOfBarrels\":5,\"barrelType\":1,\"isEmitter\":true,\"emissionRate\":2.5,\"barrelLifeTime\":4}", 5, 1,
       true, 2.5f, 4.0f},
      {"{\"numberOfBarrels\":\"5\",\"barrelType\":null,\"isEmitter\":\"yes\",\"emissionRate\":{}}", 0, 0, false, 1.0f,
       10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NuclearBarrelStack::Settings s = NuclearBarrelStack::readSettings(c.text);
    // A count of 0 means that none was given; the stack then draws 2 to 4 barrels at random.
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.barrelType, c.type);
    EXPECT_EQ(s.emitter, c.emitter);
    // The emissionRate key lands in emissionInterval unchanged, 2.5 staying 2.5 and not turning
    // into 1 / 2.5 = 0.4. A larger number therefore means fewer barrels.
    EXPECT_FLOAT_EQ(s.emissionInterval, c.interval);
    EXPECT_FLOAT_EQ(s.lifetime, c.lifetime);
  }
}

class BarrelStackTest : public FactoryWorld {
 protected:
  // The z order is fixed at 2, which the layout test reads back from a sprite.
  NuclearBarrelStack* make(const std::string& params, float x = 0.0f, float y = 0.0f) {
    return keep(NuclearBarrelStack::createFromJson(physics.get(), nullptr, 2, x, y, params));
  }
  // A running total since the test began, counted by the bang each explosion plays. Tests that
  // expect no further explosion compare it with the earlier value.
  int explosions() const { return static_cast<int>(plays("audio/explosion.ogg").size()); }
};

TEST_F(BarrelStackTest, FiveBarrelsSitInTheGroupLayout) {
  NuclearBarrelStack* stack = make("{\"numberOfBarrels\":5,\"barrelType\":1}", 100.0f, 3.0f);
  ASSERT_NE(stack, nullptr);
  const auto& barrels = stack->getBarrels();
  ASSERT_EQ(barrels.size(), 5u);
  // With the stack at (100, 3), the first barrel is offset by (10, 5) and the others by (11.5, 5),
  // (11, 7), (13, 5) and (16, 5). The third one therefore starts above the first two, and the rest
  // stand in a row on the ground level of the group.
  const b2Vec2 spots[] = {{110.0f, 8.0f}, {111.5f, 8.0f}, {111.0f, 10.0f}, {113.0f, 8.0f}, {116.0f, 8.0f}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(barrels[i]->body->GetPosition().x, spots[i].x, 1e-4f) << i;
    EXPECT_NEAR(barrels[i]->body->GetPosition().y, spots[i].y, 1e-4f) << i;
  }
  b2Fixture* f = barrels[0]->fixture;
  const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
  // Box2D builds a box with its third vertex at the positive corner, so this vertex holds the half
  // sizes: a barrel is 1.4 wide and 2.1 high.
  EXPECT_NEAR(box->m_vertices[2].x, 0.7f, 1e-5f);
  EXPECT_NEAR(box->m_vertices[2].y, 1.05f, 1e-5f);
  EXPECT_FLOAT_EQ(f->GetDensity(), 0.2f);
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x2000);
  // The mask contains the barrels' own category, 0x2000, so barrels collide with each other. It
  // also contains 0x80, the category 128 that the conveyor belts use.
  EXPECT_EQ(f->GetFilterData().maskBits, 0x30C8);
  // Every record points at the stack's one identity, so it tells which stack was touched but not
  // which barrel. That is why onBarrelHit is given the fixture.
  EXPECT_EQ(fixtureRecord(f), &stack->getIdentity());
  EXPECT_EQ(bodyRecord(barrels[0]->body), &stack->getIdentity());
  EXPECT_EQ(stack->getIdentity().getSubtype(), 9);
  EXPECT_EQ(barrels[0]->sprite->getZOrder(), 2);
  // Drawn from their bodies directly, not from the world's blended list.
  EXPECT_EQ(listedSprites(), 0);
}

TEST_F(BarrelStackTest, DefaultsMakeTwoToFourNuclearBarrelsWithHiddenGreenSmoke) {
  // Indexed by the barrel count, up to 4. The two asserts on n come before the write, so a wrong
  // count ends the test and does not write past the array.
  bool seen[5] = {};
  for (std::uint32_t seed = 1; seed < 60; ++seed) {
    // Seeded before the stack is made, because the count is drawn during creation. Fixed seeds
    // also keep the outcome the same on every run.
    gameSrand(seed);
    NuclearBarrelStack* stack = make("");
    ASSERT_NE(stack, nullptr);
    const std::size_t n = stack->getBarrels().size();
    ASSERT_GE(n, 2u);
    ASSERT_LE(n, 4u);
    seen[n] = true;
    const auto* smoke = stack->getBarrels()[0]->smoke;
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isPaused());
    EXPECT_FLOAT_EQ(smoke->getStartColor().g, 1.0f);
    EXPECT_FLOAT_EQ(smoke->getStartColor().r, 0.0f);
    EXPECT_FLOAT_EQ(smoke->getEndColor().a, 0.0f);
    EXPECT_EQ(stack->getBarrelType(), 0);
    // Each stack is removed before the next is made, so that 59 of them don't pile up in the same
    // place.
    drop(stack);
  }
  EXPECT_TRUE(seen[2] && seen[3] && seen[4]);
}

TEST_F(BarrelStackTest, OilBarrelsSmokeGrey) {
  NuclearBarrelStack* stack = make("{\"barrelType\":1,\"numberOfBarrels\":1}");
  ASSERT_NE(stack, nullptr);
  const auto* smoke = stack->getBarrels()[0]->smoke;
  ASSERT_NE(smoke, nullptr);
  EXPECT_FLOAT_EQ(smoke->getStartColor().r, 0.6f);
  EXPECT_FLOAT_EQ(smoke->getStartColor().a, 0.7f);
}

TEST_F(BarrelStackTest, TwoTouchesWithinTheFuseExplodeOnce) {
  NuclearBarrelStack* stack = make("{\"numberOfBarrels\":2}");
  ASSERT_NE(stack, nullptr);
  NuclearBarrelStack::Barrel* barrel = stack->getBarrels()[0];
  stack->onBarrelHit(barrel->fixture);
  stack->onBarrelHit(barrel->fixture);
  EXPECT_TRUE(barrel->armed);
  // Touching only arms the barrel; the fuse still holds its full 0.05 s here because it is the
  // frames that count it down.
  EXPECT_FLOAT_EQ(barrel->fuse, 0.05f);
  // After two frames 0.05 - 0.04 = 0.01 s is left, so nothing may happen yet; the third frame
  // takes it to -0.01.
  frames(stack, 0.02, 2);
  EXPECT_EQ(explosions(), 0);
  EXPECT_TRUE(barrel->smoke->isPaused());
  frames(stack, 0.02, 1);  // the fuse is out: it blows up in this frame
  EXPECT_EQ(explosions(), 1);
  EXPECT_FALSE(barrel->smoke->isPaused());
  EXPECT_FLOAT_EQ(barrel->smoke->getEmissionRate(), 20.0f);  // twice the default effect level
  EXPECT_NEAR(barrel->burn, 5.0f - 0.02f, 1e-5f);  // and burns from that frame on
  // Touched again after the explosion, then run for 0.2 s, four times the fuse: a barrel that
  // could be armed twice would bang again in that time.
  stack->onBarrelHit(barrel->fixture);
  frames(stack, 0.02, 10);
  EXPECT_EQ(explosions(), 1);
  // The kick lasts one step and throws it upward.
  step(1);
  EXPECT_GT(barrel->body->GetLinearVelocity().y, 5.0f);
  // The other barrel is untouched.
  EXPECT_FALSE(stack->getBarrels()[1]->armed);
}

TEST_F(BarrelStackTest, ABurningBarrelFadesInItsLastSecondThenLeavesThePhysics) {
  NuclearBarrelStack* stack = make("{\"numberOfBarrels\":1}");
  ASSERT_NE(stack, nullptr);
  NuclearBarrelStack::Barrel* barrel = stack->getBarrels()[0];
  stack->onBarrelHit(barrel->fixture);
  frames(stack, 0.05, 1);  // explodes and burns: 4.95 s left
  frames(stack, 0.5, 7);   // 1.45 s left
  EXPECT_EQ(barrel->sprite->getOpacity(), 255);
  EXPECT_GT(barrel->smoke->getEmissionRate(), 0.0f);
  frames(stack, 0.5, 1);  // 0.95 s left: dimming, no more smoke
  // In the last second the opacity follows the seconds left: 0.95 * 255 = 242.25 here and 0.45 *
  // 255 = 114.75 two lines of frames later. The tolerance of 1 covers rounding either way.
  EXPECT_NEAR(barrel->sprite->getOpacity(), 242, 1);
  EXPECT_FLOAT_EQ(barrel->smoke->getEmissionRate(), 0.0f);
  frames(stack, 0.5, 1);  // 0.45 s left
  EXPECT_NEAR(barrel->sprite->getOpacity(), 114, 1);
  EXPECT_TRUE(barrel->body->IsEnabled());
  // This takes the time left from 0.45 to -0.05 s, which ends the burn.
  frames(stack, 0.5, 1);
  // The body is disabled, not destroyed, so the barrel's pointer to it remains valid while it no
  // longer collides or moves.
  EXPECT_FALSE(barrel->body->IsEnabled());
  EXPECT_EQ(barrel->sprite->getOpacity(), 0);
  EXPECT_TRUE(barrel->spent);
}

TEST_F(BarrelStackTest, AnUntouchedBarrelOfAPlainStackNeverExplodes) {
  // The short lifetime is there to be ignored: it counts only for emitters. The 200 frames make
  // 100 s, a thousand times that lifetime.
  NuclearBarrelStack* stack = make("{\"numberOfBarrels\":3,\"barrelLifeTime\":0.1}");
  ASSERT_NE(stack, nullptr);
  frames(stack, 0.5, 200);
  EXPECT_EQ(explosions(), 0);
  for (const auto* barrel : stack->getBarrels()) {
    EXPECT_FALSE(barrel->armed);
    EXPECT_TRUE(barrel->smoke->isPaused());
  }
}

TEST_F(BarrelStackTest, AnEmitterDropsBarrelsThatBlowUpWhenTheirLifetimeRunsOut) {
  NuclearBarrelStack* stack =
      make("{\"numberOfBarrels\":1,\"isEmitter\":true,\"emissionRate\":1.0,\"barrelLifeTime\":2.0}", 50.0f, 1.0f);
  ASSERT_NE(stack, nullptr);
  // The interval of 1 s has passed once in 1.25 s, so one barrel joins the one made at the start.
  // Dropped barrels don't get the group layout's offset of (10, 5).
  frames(stack, 0.25, 5);  // 1.25 s: one dropped at the origin itself
  ASSERT_EQ(stack->getBarrels().size(), 2u);
  EXPECT_NEAR(stack->getBarrels()[1]->body->GetPosition().x, 50.0f, 1e-5f);
  EXPECT_NEAR(stack->getBarrels()[1]->body->GetPosition().y, 1.0f, 1e-5f);
  // The first barrel's lifetime of 2 s is below 0 after 2.25 s; the frame
  // after arms it, and its fuse burns out within that same frame.
  frames(stack, 0.25, 4);
  EXPECT_FALSE(stack->getBarrels()[0]->armed);
  EXPECT_EQ(explosions(), 0);
  frames(stack, 0.25, 1);
  EXPECT_TRUE(stack->getBarrels()[0]->armed);
  EXPECT_EQ(explosions(), 1);
  // This one was dropped after the first second, so it has used at most 1.5 of its 2 s when the
  // other explodes. Each barrel counts its own lifetime.
  EXPECT_FALSE(stack->getBarrels()[1]->armed);
}

TEST_F(BarrelStackTest, AnEmitterBarrelTouchedEarlyExplodesOnlyOnce) {
  NuclearBarrelStack* stack =
      make("{\"numberOfBarrels\":1,\"isEmitter\":true,\"emissionRate\":100.0,\"barrelLifeTime\":1.0}");
  ASSERT_NE(stack, nullptr);
  NuclearBarrelStack::Barrel* barrel = stack->getBarrels()[0];
  stack->onBarrelHit(barrel->fixture);
  frames(stack, 0.1, 50);  // well past its lifetime
  EXPECT_EQ(explosions(), 1);
}

TEST_F(BarrelStackTest, ATouchOnNoBarrelIsIgnored) {
  NuclearBarrelStack* stack = make("{\"numberOfBarrels\":1}");
  ASSERT_NE(stack, nullptr);
  stack->onBarrelHit(nullptr);
  // Half a second is ten times the fuse, so a barrel armed by mistake would have been heard.
  frames(stack, 0.1, 5);
  EXPECT_EQ(explosions(), 0);
}

TEST_F(BarrelStackTest, RemovingTheStackTakesItsBodies) {
  NuclearBarrelStack* stack = make("{\"numberOfBarrels\":4}");
  ASSERT_NE(stack, nullptr);
  // One body per barrel and none for the stack itself.
  EXPECT_EQ(bodies(), 4);
  drop(stack);
  EXPECT_EQ(bodies(), 0);
  // One more step after the removal makes sure that the world still runs without the stack's
  // bodies.
  step(1);
}

}  // namespace
