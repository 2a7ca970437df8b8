// The cloth cape: how its columns hang, the drag that streams it (once per
// fixed step, the same at any frame rate), its mirrored strip, its release
// when the body it hangs from goes, and its pixels across a lost context.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <vector>

#include "attachment_support.h"
#include "foundation/VertexBuffer.h"
#include "vehicles/attachments/Cape.h"

using attachment_test::GroundStage;
using attachment_test::MovingCar;

namespace {

// Tests hang a cloth from an anchor body through hauntedCape() or flag() and then read its bodies,
// vertices or pixels directly; the frame-rate test builds a separate world for each rate instead.
// The cape reads the fixture's car for its drag and its stage for the mud, so a test steers both
// by setting car.velocity or stage.kind. Without gravity and without a call to step(), the cloth
// stays where its constructor put it, which lets the shape and pixel tests use exact numbers. The
// base class's TearDown() empties the scene while physics, car and stage still exist.
class CapeTest : public attachment_test::GLScene {
 protected:
  // A static anchor keeps its place whatever the cloth does. Its box has the default category 0x1,
  // which the cloth's mask 0x20 leaves out, so the two never collide.
  b2Body* makeAnchor(b2Vec2 at, b2BodyType type = b2_staticBody, float angle = 0.0f) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    def.angle = angle;
    b2Body* anchor = physics.world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.3f);
    anchor->CreateFixture(&box, 1.0f);
    return anchor;
  }
  // The driver's cape as the vampire driver hangs it.
  Cape* hauntedCape(b2Body* anchor) {
    // The offset is added in world axes, so a turned anchor does not turn it: an anchor at (1, 2)
    // gives (0.85, 2.3) at any angle.
    const b2Vec2 attach = anchor->GetPosition() + b2Vec2(-0.15f, 0.3f);
    auto* cape = new Cape(&car, "haunted-cape", physics.world, anchor, 2.4f, 0.5f, true, 1.0f, &stage, attach.x,
                          attach.y);
    // The creating reference goes to the pool that SetUp() pushed and the scene takes its own, so
    // the returned pointer is borrowed and good until TearDown().
    cape->autorelease();
    physics.addSprite(cape);
    world()->addChild(cape);
    return cape;
  }
  // The chopper's flag: short, straight, undamped.
  Cape* flag(b2Body* anchor) {
    // Unlike the cape's offset, this one turns with the anchor, as a flag fixed to a pole would.
    const b2Vec2 attach = anchor->GetWorldPoint(b2Vec2(0.0f, 1.06203f));
    auto* cape = new Cape(&car, "bike-chopper-flag", physics.world, anchor, 0.5f, 0.25f, false, 0.0f, &stage,
                          attach.x, attach.y);
    cape->autorelease();
    physics.addSprite(cape);
    world()->addChild(cape);
    return cape;
  }
  PhysicsWorld physics{b2Vec2(0.0f, 0.0f), nullptr, nullptr};
  MovingCar car;
  GroundStage stage;
};

TEST_F(CapeTest, HauntedCapeHangsFourColumnsWithCutCorners) {
  b2Body* anchor = makeAnchor(b2Vec2(1.0f, 2.0f));
  Cape& cape = *hauntedCape(anchor);
  ASSERT_EQ(cape.topBodies.size(), 4u);
  ASSERT_EQ(cape.bottomBodies.size(), 4u);
  ASSERT_EQ(cape.bodies.size(), 8u);
  EXPECT_EQ(cape.body, anchor) << "the node follows the body it hangs from";
  const float ax = 0.85f, ay = 2.3f;
  struct Column {
    float bottomDx, bottomDrop;
  };
  // Offsets of each bottom body from its top. The last column's top is at x 0.85 - 2.4 = -1.55,
  // and its bottom is drawn in by 0.6 to -0.95, only 0.2 down; that slant is the cut corner.
  const Column columns[] = {{0.0f, 0.2f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.6f, 0.2f}};
  for (std::size_t i = 0; i < 4; ++i) {
    const b2Vec2 top = cape.topBodies[i]->GetPosition();
    const b2Vec2 bottom = cape.bottomBodies[i]->GetPosition();
    EXPECT_NEAR(top.x, ax - 0.8f * static_cast<float>(i), 1e-5f) << i;
    EXPECT_NEAR(top.y, ay, 1e-5f) << i;
    EXPECT_NEAR(bottom.x, top.x + columns[i].bottomDx, 1e-5f) << i;
    EXPECT_NEAR(bottom.y, top.y - columns[i].bottomDrop, 1e-5f) << i;
    EXPECT_EQ(cape.bodies[2 * i], cape.bottomBodies[i]) << "per column bottom, then top";
    EXPECT_EQ(cape.bodies[2 * i + 1], cape.topBodies[i]);
  }
  EXPECT_NEAR(cape.topBodies[3]->GetPosition().x, ax - 2.4f, 1e-5f) << "ends a length behind the attach point";
  for (b2Body* b : cape.bodies) {
    EXPECT_EQ(b->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(b->GetLinearDamping(), 1.0f);
    const b2Fixture* f = b->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.05f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x20) << "cloth touches only cloth";
    EXPECT_EQ(f->GetFilterData().maskBits, 0x20);
  }
  // Rods along the top and down each column, two welds at the first column.
  int rods = 0, welds = 0;
  for (b2Joint* j = physics.world->GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() == e_distanceJoint) {
      ++rods;
      auto* d = static_cast<b2DistanceJoint*>(j);
      EXPECT_FLOAT_EQ(d->GetMinLength(), d->GetMaxLength()) << "rigid";
    }
    if (j->GetType() == e_weldJoint) ++welds;
  }
  EXPECT_EQ(rods, 8);
  EXPECT_EQ(welds, 2);
}

TEST_F(CapeTest, FlagHangsStraightColumnsOfItsWidth) {
  b2Body* pole = makeAnchor(b2Vec2(3.0f, 1.0f), b2_staticBody, 0.0f);
  Cape& cape = *flag(pole);
  // Four columns span the length in three gaps, here about 0.167 each.
  const float step = 0.5f / 3.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    const b2Vec2 top = cape.topBodies[i]->GetPosition();
    EXPECT_NEAR(top.x, 3.0f - step * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(top.y, 2.06203f, 1e-5f);
    EXPECT_NEAR(cape.bottomBodies[i]->GetPosition().x, top.x, 1e-5f);
    EXPECT_NEAR(cape.bottomBodies[i]->GetPosition().y, top.y - 0.25f, 1e-5f);
  }
  // The chopper turns the whole cloth off through the copy of its bodies.
  const std::vector<b2Body*> copy = cape.getChainBodies();
  EXPECT_EQ(copy, cape.bodies);
}

TEST_F(CapeTest, DragOpposesTheVehicleAndAlwaysPushesBackAndDown) {
  Cape& cape = *hauntedCape(makeAnchor(b2Vec2(0.0f, 0.0f)));
  struct Case {
    b2Vec2 velocity, force;
  };
  // The values follow -0.003 times the velocity plus a constant (-0.004, -0.001). For (-5, 2) that
  // is 0.015 - 0.004 = 0.011 and -0.006 - 0.001 = -0.007, so a car rolling backwards can turn the
  // x push forwards.
  const Case cases[] = {
      {{0.0f, 0.0f}, {-0.004f, -0.001f}},
      {{10.0f, 0.0f}, {-0.034f, -0.001f}},
      {{-5.0f, 2.0f}, {0.011f, -0.007f}},
  };
  for (const Case& c : cases) {
    car.velocity = c.velocity;
    EXPECT_NEAR(cape.dragForce().x, c.force.x, 1e-6f);
    EXPECT_NEAR(cape.dragForce().y, c.force.y, 1e-6f);
  }
}

// With the joints gone every body moves only by what pushes it: after one
// simulated second each top body has gained sixty steps' worth of the push,
// at any frame rate, and no bottom body has moved.
TEST_F(CapeTest, DragActsOnceEveryFixedStepOnTopBodiesOnlyAtAnyFrameRate) {
  // Density 0.05 times the area of a circle of radius 0.05, about 0.000393. Sixty steps of 0.004
  // for 1/60 s each then give a speed near 10.2. A push applied per frame would give half of that
  // at 30 fps and 2.4 times as much at 144.
  const float mass = 0.05f * b2_pi * 0.05f * 0.05f;
  const float expected = 60.0f * 0.004f / mass * (1.0f / 60.0f);  // standing car, undamped flag
  for (double fps : {30.0, 60.0, 144.0}) {
    // A new world for each rate, so that speed gained at one rate cannot count towards the next.
    PhysicsWorld own(b2Vec2(0.0f, 0.0f), nullptr, nullptr);
    b2BodyDef def;
    b2Body* anchor = own.world->CreateBody(&def);
    auto* cape = new Cape(&car, "bike-chopper-flag", own.world, anchor, 0.5f, 0.25f, false, 0.0f, &stage, 0.0f,
                          1.0f);
    cape->autorelease();
    own.addSprite(cape);
    while (b2Joint* joint = own.world->GetJointList()) own.world->DestroyJoint(joint);
    for (int frame = 0; frame < static_cast<int>(fps); ++frame) own.step(1.0 / fps);
    for (b2Body* top : cape->topBodies) {
      EXPECT_NEAR(top->GetLinearVelocity().x, -expected, expected * 1e-3f) << fps << " fps";
      EXPECT_NEAR(top->GetLinearVelocity().y, -expected / 4.0f, expected * 1e-3f) << fps << " fps";
    }
    for (b2Body* bottom : cape->bottomBodies) EXPECT_EQ(bottom->GetLinearVelocity(), b2Vec2(0.0f, 0.0f)) << fps;
  }
}

TEST_F(CapeTest, StripIsMirroredColumnToColumnInTheAnchorFrame) {
  // A turned anchor: the vertices are given in its own frame.
  b2Body* anchor = makeAnchor(b2Vec2(2.0f, 1.0f), b2_staticBody, 0.5f);
  Cape& cape = *hauntedCape(anchor);
  cape.updateVertices();
  // Turning by the opposite angle takes world offsets into the anchor's frame. With an unturned
  // anchor, vertices left in world axes would pass as well.
  const b2Rot unturn(-0.5f);
  const float shifts[] = {-0.08f, -0.04f, 0.04f, 0.08f};
  for (std::size_t i = 0; i < 4; ++i) {
    const float* top = cape.vertexBuffer->vertex(2 * i);
    const float* bottom = cape.vertexBuffer->vertex(2 * i + 1);
    const b2Vec2 t = b2Mul(unturn, cape.topBodies[i]->GetPosition() - anchor->GetPosition());
    const b2Vec2 b = b2Mul(unturn, cape.bottomBodies[i]->GetPosition() - anchor->GetPosition());
    EXPECT_NEAR(top[0], t.x + shifts[i], 1e-5f) << i;
    EXPECT_NEAR(top[1], t.y, 1e-5f) << i;
    EXPECT_NEAR(bottom[0], b.x + shifts[i], 1e-5f) << i;
    EXPECT_NEAR(bottom[1], b.y, 1e-5f) << i;
    // u goes 0, 1, 0, 1 along the columns, so each panel shows the texture reversed against its
    // neighbour and the edges meet without a seam.
    const float u = i % 2 == 0 ? 0.0f : 1.0f;
    EXPECT_EQ(top[3], u);
    EXPECT_EQ(bottom[3], u);
    EXPECT_EQ(top[4], 0.0f);
    EXPECT_EQ(bottom[4], 1.0f);
    EXPECT_EQ(top[2], 0.0f);
    EXPECT_EQ(bottom[2], 0.0f);
  }
}

TEST_F(CapeTest, MudNeverTintsACapeEvenOnTheMudPool) {
  Cape& cape = *hauntedCape(makeAnchor(b2Vec2(2.0f, 1.5f)));
  for (int kind : {1, attachment_test::kMudPool}) {
    stage.kind = kind;
    harness->drawFrame(0.0);
    EXPECT_EQ(cape.mudParam(), 0.0f);
    ASSERT_GE(cape.paramLocation, 0);
    // No expected value is negative, so a query that wrote nothing would fail the check instead of
    // passing as zero.
    GLfloat param = -1.0f;
    glGetUniformfv(cape.program->getProgram(), cape.paramLocation, &param);
    EXPECT_EQ(param, 0.0f) << kind;
  }
}

TEST_F(CapeTest, DrawsDarkClothBehindTheAnchorAndTheSamePixelsAfterALostContext) {
  // Anchor at (3.2, 1.8): the cloth spans x 0.65 .. 3.05 just under y 2.1.
  Cape& cape = *hauntedCape(makeAnchor(b2Vec2(3.2f, 1.8f)));
  harness->drawFrame(0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The middle columns hang at x 2.25 and 1.45 from y 2.1 to 1.6, so this point lies well inside
  // the cloth, at pixel (72, 72).
  const cocos2d::ccColor4B cloth = pixelAtWorld(1.8f, 1.8f);
  EXPECT_FALSE(attachment_test::isBackground(cloth)) << "the cloth is drawn";
  EXPECT_LT(cloth.r + cloth.g + cloth.b, 3 * 140) << "dark cloth";
  EXPECT_TRUE(attachment_test::isBackground(pixelAtWorld(1.8f, 0.5f))) << "nothing below its hem";
  // Nothing steps the world between the two frames, so the pixels can be compared exactly.
  const std::vector<unsigned char> before = framePixels();

  loseContext();
  harness->drawFrame(0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(glIsBuffer(cape.vertexBuffer->name()));
  EXPECT_EQ(framePixels(), before);
}

TEST_F(CapeTest, LosingTheAnchorReleasesTheCapeWhichThenDrawsNothing) {
  b2Body* anchor = makeAnchor(b2Vec2(3.2f, 1.8f), b2_dynamicBody);
  Cape& cape = *hauntedCape(anchor);
  for (b2Body* b : cape.bodies) EXPECT_TRUE(cape.readsBody(b));
  EXPECT_TRUE(cape.readsBody(anchor));
  // After the release the cape's own body pointers are null, so a null argument must not count as
  // a match.
  EXPECT_FALSE(cape.readsBody(nullptr));
  harness->drawFrame(0.0);
  ASSERT_FALSE(attachment_test::isBackground(pixelAtWorld(1.8f, 1.8f)));

  physics.destroyBody(anchor);
  EXPECT_EQ(cape.body, nullptr);
  EXPECT_EQ(cape.anchorBody, nullptr);
  EXPECT_TRUE(cape.bodies.empty());
  EXPECT_TRUE(cape.topBodies.empty());
  // The anchor is already destroyed here; its pointer serves only for comparison and must not be
  // followed.
  EXPECT_FALSE(cape.readsBody(anchor));
  int listed = 0;
  physics.sprites.forEach([&](PhysicsSprite* s) { listed += s == &cape; });
  EXPECT_EQ(listed, 0) << "out of the world's list";
  physics.step(1.0 / 60.0);  // no drag on bodies it no longer knows
  // The cape is still a child of the scene, so this frame visits it with its bodies gone.
  harness->drawFrame(0.0);
  EXPECT_TRUE(attachment_test::isBackground(pixelAtWorld(1.8f, 1.8f)));
}

}  // namespace
