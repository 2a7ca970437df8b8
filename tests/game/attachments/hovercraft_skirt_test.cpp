// The hovercraft's skirt: where its wheels rest, what they collide with, the
// springs that carry a load, the mud tint, its strip and its release.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <vector>

#include "attachment_support.h"
#include "foundation/PhysicsObject.h"
#include "foundation/VertexBuffer.h"
#include "vehicles/attachments/HoverCraftSkirt.h"

using attachment_test::GroundStage;

namespace {

// A skirt is built under a hull box and its wheels, springs, strip and pixels are compared with
// figures worked out by hand. The usual order is makeHull(), then makeSkirt(), which welds the
// skirt's base to the hull; only the load test adds ground and lets the world run. This Owner
// stands in for the hovercraft as the object the skirt's bodies point back to. The other tests
// never step the world, so their wheels are still at the rest layout despite the gravity.
struct Owner : PhysicsObject {
  Owner() : PhysicsObject(8, 0) {}
};

class SkirtTest : public attachment_test::GLScene {
 protected:
  // A hull box, welded to the skirt's base as the hovercraft does.
  b2Body* makeHull(b2Vec2 at, float density = 1.0f) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    b2Body* hull = physics.world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(3.0f, 0.4f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = density;
    fixture.filter.maskBits = 0;  // carried by the skirt alone
    hull->CreateFixture(&fixture);
    return hull;
  }
  HoverCraftSkirt* makeSkirt(b2Body* hull, b2Vec2 origin, uint16_t mask = 0xB3C6) {
    auto* skirt = new HoverCraftSkirt(physics.world, hull, origin.x, origin.y, 6.5f, 0.8f, mask, 0.5f, &stage, &owner);
    skirt->autorelease();
    // The weld records how the two bodies lie at this moment, so both must already be in place.
    // From then on the hull's weight reaches the wheels through the base.
    b2WeldJointDef weld;
    weld.Initialize(skirt->baseBody(), hull, origin);
    physics.world->CreateJoint(&weld);
    physics.addSprite(skirt);
    world()->addChild(skirt);
    return skirt;
  }
  void addGround(float y) {
    b2BodyDef def;
    b2Body* ground = physics.world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-50.0f, y), b2Vec2(50.0f, y));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    // The skirt's default mask 0xB3C6 contains 0x40, so its wheels stand on this edge, while the
    // hull with its empty mask would fall through it.
    fixture.filter.categoryBits = 0x40;
    ground->CreateFixture(&fixture);
  }
  PhysicsWorld physics{b2Vec2(0.0f, -10.0f), nullptr, nullptr};
  GroundStage stage;
  Owner owner;
};

TEST_F(SkirtTest, WheelsRestEvenlyUnderTheBaseWithBothEndsCurledUp) {
  // Seventeen wheels leave sixteen gaps, so s is 0.40625.
  const float W = 6.5f, H = 0.8f, s = W / 16.0f;
  const std::vector<cocos2d::CCPoint> rest = HoverCraftSkirt::restLayout(10.0f, 5.0f, W, H);
  ASSERT_EQ(rest.size(), 17u);
  struct Correction {
    int k;
    float dx, dy;
  };
  // The ends are not mirror images: the first wheel is lifted by 0.48 and the last by 0.72. Wheel
  // 0 thus rests at (7.075, 4.68) and wheel 16 at (12.925, 4.92), while wheels 3 to 13 stay level
  // at y 4.2.
  const Correction corrections[] = {{0, 0.8f * s, 0.6f * H},   {1, 0.1f * s, 0.32f * H},  {2, -0.2f * s, 0.125f * H},
                                    {14, 0.15f * s, 0.25f * H}, {15, -0.2f * s, 0.5f * H}, {16, -0.8f * s, 0.9f * H}};
  for (int k = 0; k < 17; ++k) {
    float dx = 0.0f, dy = 0.0f;
    for (const Correction& c : corrections)
      if (c.k == k) dx = c.dx, dy = c.dy;
    EXPECT_NEAR(rest[k].x, 10.0f - W / 2 + k * s + dx, 1e-5f) << k;
    EXPECT_NEAR(rest[k].y, 5.0f - H + dy, 1e-5f) << k;
  }
}

TEST_F(SkirtTest, BaseTouchesNothingWheelsCollideWithTheVehicleMaskOnVerticalSprings) {
  b2Body* hull = makeHull(b2Vec2(0.0f, 3.0f));
  // A mask other than makeSkirt()'s default shows that the wheels take the one they are given.
  HoverCraftSkirt& skirt = *makeSkirt(hull, b2Vec2(0.0f, 2.7f), 0x1234);
  ASSERT_EQ(skirt.wheels.size(), 17u);
  const b2Fixture* base = skirt.baseBody()->GetFixtureList();
  EXPECT_EQ(base->GetFilterData().categoryBits, 0);
  EXPECT_EQ(base->GetFilterData().maskBits, 0);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(skirt.baseBody()), &owner);
  for (std::size_t k = 0; k < 17; ++k) {
    b2Body* wheel = skirt.wheels[k];
    EXPECT_TRUE(wheel->IsBullet());
    EXPECT_FLOAT_EQ(wheel->GetAngularDamping(), 0.5f);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(wheel), &owner);
    EXPECT_EQ(wheel->GetFixtureList()->GetFilterData().categoryBits, 8);
    EXPECT_EQ(wheel->GetFixtureList()->GetFilterData().maskBits, 0x1234);
    EXPECT_FLOAT_EQ(wheel->GetFixtureList()->GetShape()->m_radius, 0.2f);
  }
  int springs = 0;
  for (b2Joint* j = physics.world->GetJointList(); j; j = j->GetNext()) {
    // The weld to the hull is in the same list and must not be counted.
    if (j->GetType() != e_wheelJoint) continue;
    auto* w = static_cast<b2WheelJoint*>(j);
    // The last wheel is the exception: its spring gives along the base, the others' up and down.
    const bool last = w->GetBodyB() == skirt.wheels.back();
    EXPECT_EQ(w->GetBodyA(), skirt.baseBody());
    EXPECT_EQ(w->GetLocalAxisA(), last ? b2Vec2(1.0f, 0.0f) : b2Vec2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(b2compat::springFrequency(j), 8.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(j), 1.0f);
    EXPECT_FALSE(w->IsMotorEnabled());
    ++springs;
  }
  EXPECT_EQ(springs, 17);
}

TEST_F(SkirtTest, SpringsSagUnderALoadAndReturnWhenItIsGone) {
  // The skirt stands on the ground under a hull; a heavy load is welded on,
  // then taken off again.
  const b2Vec2 origin(0.0f, 1.05f);
  // The lowest wheels start with their centres at 1.05 - 0.8 = 0.25 and have a radius of 0.2, so
  // the skirt drops only 0.05 before it stands.
  addGround(0.0f);
  b2Body* hull = makeHull(origin + b2Vec2(0.0f, 0.3f), 0.2f);
  HoverCraftSkirt& skirt = *makeSkirt(hull, origin);
  auto middleSag = [&] {
    // How far the middle wheel has risen towards the base, from where it hung.
    const b2Vec2 base = skirt.baseBody()->GetPosition();
    // Both terms are heights relative to the base, so the whole craft sinking or rising does not
    // count. A wheel that hung 0.8 below the base and is now 0.65 below it gives 0.15.
    return (skirt.wheels[8]->GetPosition().y - base.y) - (skirt.restPoints[8].y - origin.y);
  };
  for (int i = 0; i < 120; ++i) physics.step(1.0 / 60.0);
  const float unloaded = middleSag();

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = hull->GetPosition();
  b2Body* load = physics.world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  // One square unit at density 6 weighs 6, against 0.96 for the hull (6 by 0.8 at density 0.2).
  fixture.density = 6.0f;
  fixture.filter.maskBits = 0;
  load->CreateFixture(&fixture);
  b2WeldJointDef weld;
  // Load and hull share a centre, so the weight presses evenly and does not tip the craft.
  weld.Initialize(load, hull, def.position);
  b2Joint* holder = physics.world->CreateJoint(&weld);
  for (int i = 0; i < 120; ++i) physics.step(1.0 / 60.0);
  const float loaded = middleSag();
  EXPECT_GT(loaded, unloaded + 0.02f) << "the springs give under the load";
  // A rise of 0.8 would bring the middle wheel level with the base.
  EXPECT_LT(loaded, 0.8f) << "but the base stays above the wheels";

  // The joint goes first: destroying the body would take its joints along and leave holder
  // dangling.
  physics.world->DestroyJoint(holder);
  physics.world->DestroyBody(load);
  for (int i = 0; i < 120; ++i) physics.step(1.0 / 60.0);
  EXPECT_NEAR(middleSag(), unloaded, 0.01f) << "and spring back";
}

TEST_F(SkirtTest, MudTintGrowsWithTravelOnTheMudPoolOnly) {
  HoverCraftSkirt& skirt = *makeSkirt(makeHull(b2Vec2(0.0f, 3.0f)), b2Vec2(0.0f, 2.7f));
  struct Case {
    int kind;
    float travel, param;
  };
  // On the mud pool the tint is a thousandth of the travel, capped at 0.42. The 150 after 999
  // shows that the cap leaves no memory: the tint falls again with the travel.
  const Case cases[] = {
      {attachment_test::kMudPool, 0.0f, 0.0f},   {attachment_test::kMudPool, 200.0f, 0.2f},
      {attachment_test::kMudPool, 420.0f, 0.42f}, {attachment_test::kMudPool, 999.0f, 0.42f},
      {attachment_test::kMudPool, 150.0f, 0.15f},  // driven back out: the travel fell
      {1, 420.0f, 0.0f},  {2, 999.0f, 0.0f},  {6, 200.0f, 0.0f},
  };
  for (const Case& c : cases) {
    stage.kind = c.kind;
    skirt.mudTravel = c.travel;
    EXPECT_NEAR(skirt.mudParam(), c.param, 1e-6f) << c.kind << " " << c.travel;
  }
  // What the shader gets.
  stage.kind = attachment_test::kMudPool;
  // Uncapped this would be 0.6, so the uniform shows that the shader gets the capped value.
  skirt.mudTravel = 600.0f;
  harness->drawFrame(0.0);
  GLfloat param = -1.0f;
  ASSERT_GE(skirt.paramLocation, 0);
  glGetUniformfv(skirt.program->getProgram(), skirt.paramLocation, &param);
  EXPECT_FLOAT_EQ(param, 0.42f);
}

TEST_F(SkirtTest, StripRunsFromAStraightTopEdgeDownToTheWheels) {
  b2Body* hull = makeHull(b2Vec2(2.0f, 3.0f));
  HoverCraftSkirt& skirt = *makeSkirt(hull, b2Vec2(2.0f, 2.7f));
  skirt.updateVertices();
  // The top edge stops 0.35 short of each end: h is 2.9 and the step 0.3625. With the shifts it
  // runs from -2.98 to 2.98.
  const float h = 6.5f / 2 - 0.35f;
  const float step = 2 * h / 16;
  for (std::size_t i = 0; i < 17; ++i) {
    const float* top = skirt.vertexBuffer->vertex(2 * i);
    const float* bottom = skirt.vertexBuffer->vertex(2 * i + 1);
    float shift = 0.0f;
    if (i == 0) shift = -0.08f;
    if (i == 1) shift = -0.04f;
    if (i == 15) shift = 0.04f;
    if (i == 16) shift = 0.08f;
    EXPECT_NEAR(top[0], i * step - h + shift, 1e-5f) << i;
    EXPECT_EQ(top[1], 0.0f);
    // The base is not turned here, so a plain difference is already in its frame. The strip ends
    // at the underside of the wheel, hence the radius 0.2 taken off below.
    const b2Vec2 wheel = skirt.wheels[i]->GetPosition() - skirt.baseBody()->GetPosition();
    EXPECT_NEAR(bottom[0], wheel.x + shift, 1e-5f) << i;
    EXPECT_NEAR(bottom[1], wheel.y - 0.2f, 1e-5f) << i;
    EXPECT_EQ(top[3], i % 2 == 0 ? 0.0f : 1.0f);
    EXPECT_EQ(bottom[3], top[3]);
    EXPECT_EQ(top[4], 0.0f);
    EXPECT_EQ(bottom[4], 1.0f);
  }
}

TEST_F(SkirtTest, DrawsRubberUnderTheHullTheSameAfterALostContextAndNothingOnceReleased) {
  b2Body* hull = makeHull(b2Vec2(2.0f, 2.5f));
  // A static hull stays put. It has no sprite either, so the pixels tested come from the skirt,
  // whose strip hangs from y 2.2 to about 1.2 in the middle.
  hull->SetType(b2_staticBody);
  HoverCraftSkirt& skirt = *makeSkirt(hull, b2Vec2(2.0f, 2.2f));
  harness->drawFrame(0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(attachment_test::isBackground(pixelAtWorld(2.0f, 1.8f))) << "rubber under the middle";
  EXPECT_TRUE(attachment_test::isBackground(pixelAtWorld(2.0f, 2.6f))) << "nothing above the top edge";
  const std::vector<unsigned char> before = framePixels();
  loseContext();
  harness->drawFrame(0.0);
  EXPECT_EQ(framePixels(), before);

  // The hovercraft goes: its chassis is one of the bodies the skirt reads.
  EXPECT_TRUE(skirt.readsBody(hull));
  // Has to be asked before the hull is destroyed, since the release empties the list of wheels.
  EXPECT_TRUE(skirt.readsBody(skirt.wheels[3]));
  physics.destroyBody(hull);
  EXPECT_EQ(skirt.body, nullptr);
  EXPECT_TRUE(skirt.wheels.empty());
  EXPECT_EQ(skirt.chassisBody, nullptr);
  harness->drawFrame(0.0);
  EXPECT_TRUE(attachment_test::isBackground(pixelAtWorld(2.0f, 1.8f)));
}

}  // namespace
