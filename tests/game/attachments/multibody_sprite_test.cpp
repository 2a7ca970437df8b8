// The ski picture bound to two bodies: where it is placed and turned, how
// it interpolates, the weighted position, one body only, and its release.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "attachment_support.h"
#include "vehicles/attachments/MultibodyPhysicsSprite.h"

using cocos2d::CCPoint;

namespace {

// Checks a sprite stretched between Box2D bodies, by its numbers and by the pixels it leaves on
// screen. The fixture keeps a world without gravity, so bodies stay where a test puts them unless
// it gives them a velocity or moves them. The ski helper builds the sprite in the order the parts
// depend on each other: front body, world list, rear body, offset. The transform helpers then read
// the node's own matrix, which is what drawing uses, while the pixel helper counts what a real
// frame shows.
class MultibodySpriteTest : public attachment_test::GLScene {
 protected:
  // The world owns the body. It gets no fixture, so bodies laid over or near each other never
  // collide and push the expected places off.
  b2Body* bodyAt(b2Vec2 p, float angle = 0.0f) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = p;
    def.angle = angle;
    return physics.world->CreateBody(&def);
  }
  // The snowmobile's ski: created on the front body, listed, the rear body
  // added, the offset set.
  MultibodyPhysicsSprite* ski(b2Vec2 front, b2Vec2 rear) {
    MultibodyPhysicsSprite* s = MultibodyPhysicsSprite::createSki(bodyAt(front), 1.861818f, 0.9309091f);
    physics.addSprite(s);
    // Weight 1 equals what the front body brings in, so the pair weighs 2 and the weighted mean is
    // the plain midpoint.
    s->addBody(bodyAt(rear), 1.0f);
    s->setOffset(CCPoint(0.1f, -0.19f));
    return s;
  }
  // Where the picture's anchor point lands, and the drawn angle.
  static CCPoint anchorLands(MultibodyPhysicsSprite& s) {
    // Sending the anchor through the matrix includes the offset, which getPosition leaves out: for
    // bodies at (0, 0) and (2, 0) the node sits at (1, 0) but the anchor lands at (1.1, -0.19).
    return cocos2d::__CCPointApplyAffineTransform(s.getAnchorPointInPoints(), s.nodeToParentTransform());
  }
  static float drawnAngle(MultibodyPhysicsSprite& s) {
    const cocos2d::CCAffineTransform t = s.nodeToParentTransform();
    // The pair (a, b) is where the matrix sends the x axis, so its direction is the turn in
    // radians, counterclockwise. A positive scale lengthens the pair without changing the angle.
    return std::atan2(t.b, t.a);
  }
  int drawnPixels() const {
    int count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) count += !attachment_test::isBackground(harness->pixelAt(x, y));
    return count;
  }
  PhysicsWorld physics{b2Vec2(0.0f, 0.0f), nullptr, nullptr};
};

TEST_F(MultibodySpriteTest, PictureSpansTheTwoBodiesShiftedInTheirTurnedFrame) {
  struct Case {
    b2Vec2 front, rear;
    CCPoint anchor;
    float angle;
  };
  // The offset (0.1, -0.19) turns with the span before it is added to the midpoint. Upright:
  // midpoint (0, 1) and turned offset (0.19, 0.1) give (0.19, 1.1). Facing back: midpoint (3, 1)
  // and turned offset (-0.1, 0.19) give (2.9, 1.19).
  const Case cases[] = {
      {{0, 0}, {2, 0}, {1.1f, -0.19f}, 0.0f},              // level
      {{0, 0}, {0, 2}, {0.19f, 1.1f}, b2_pi / 2.0f},       // upright
      {{4, 1}, {2, 1}, {2.9f, 1.19f}, b2_pi},               // facing back
  };
  for (const Case& c : cases) {
    MultibodyPhysicsSprite& s = *ski(c.front, c.rear);
    const CCPoint anchor = anchorLands(s);
    EXPECT_NEAR(anchor.x, c.anchor.x, 1e-4f);
    EXPECT_NEAR(anchor.y, c.anchor.y, 1e-4f);
    // The remainder folds the difference into [-pi, pi], because atan2 may answer pi or -pi for
    // the ski that faces back and both mean the same turn.
    EXPECT_NEAR(std::remainder(drawnAngle(s) - c.angle, 2 * b2_pi), 0.0f, 1e-4f);
    EXPECT_NEAR(s.getPosition().x, 0.5f * (c.front.x + c.rear.x), 1e-5f) << "the node sits at the midpoint";
  }
}

// An undrawn walk takes down the bodies' places and works the ski out when
// read: bit for bit what working it out at the walk gave, after the bodies
// moved on too. Two skis share the bodies; one is walked undrawn.
TEST_F(MultibodySpriteTest, AnUndrawnWalkReadsAsWorkingItOutAtTheWalk) {
  using Read = std::vector<float> (*)(MultibodyPhysicsSprite&);
  const auto place = [](MultibodyPhysicsSprite& s) {
    const CCPoint p = s.getPosition();
    return std::vector<float>{p.x, p.y};
  };
  const auto matrix = [](MultibodyPhysicsSprite& s) {
    const cocos2d::CCAffineTransform t = s.nodeToParentTransform();
    return std::vector<float>{t.a, t.b, t.c, t.d, t.tx, t.ty};
  };
  struct Reader {
    const char* what;
    void (*before)(MultibodyPhysicsSprite&);
    Read first, second;
  };
  // Each row reads the two values in one order, or first disturbs the ski by releasing it,
  // clearing its body or moving it by hand. The place taken down at the walk has to survive all of
  // these, whichever getter asks first.
  const Reader readers[] = {
      {"position then transform", [](MultibodyPhysicsSprite&) {}, place, matrix},
      {"transform then position", [](MultibodyPhysicsSprite&) {}, matrix, place},
      {"released", [](MultibodyPhysicsSprite& s) { s.releaseBody(); }, place, matrix},
      {"body let go", [](MultibodyPhysicsSprite& s) { s.body = nullptr; }, matrix, place},
      {"x set by hand", [](MultibodyPhysicsSprite& s) { s.setPositionX(9.0f); }, place, matrix},
  };
  const auto bits = [](const std::vector<float>& values) {
    std::vector<std::uint32_t> out;
    // Compared as bit patterns, since a float comparison would let 0.0 pass for -0.0 and would
    // never match two equal NaNs.
    for (float v : values) out.push_back(std::bit_cast<std::uint32_t>(v));
    return out;
  };
  for (const bool stepAfterWalk : {false, true}) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.what) + (stepAfterWalk ? ", after a step" : ""));
      b2Body* front = bodyAt(b2Vec2(1, 2), 0.2f);
      b2Body* rear = bodyAt(b2Vec2(3, 2.5f));
      // The two velocities differ, so the span turns as well as travels, and a place read too late
      // differs in angle too.
      front->SetLinearVelocity(b2Vec2(2, 1));
      rear->SetLinearVelocity(b2Vec2(-1, 3));
      MultibodyPhysicsSprite* skis[2];
      for (MultibodyPhysicsSprite*& s : skis) {
        s = MultibodyPhysicsSprite::createSki(front, 1.861818f, 0.9309091f);
        physics.addSprite(s);
        s->addBody(rear, 1.0f);
        s->setOffset(CCPoint(0.1f, -0.19f));
        s->angleOffset = 0.3f;
      }
      physics.step(1.0 / 60.0 * 2.5);
      ASSERT_TRUE(skis[0]->interpolate);
      // The first ski only takes down the bodies' places, while the second works out its transform
      // at once and serves as the reference. Both must happen before the optional step below, or
      // the two would start from different places.
      skis[0]->visitWithoutDrawing();
      skis[1]->nodeToParentTransform();
      if (stepAfterWalk) physics.step(1.0 / 60.0);
      std::vector<float> read[2];
      for (int i = 0; i < 2; ++i) {
        reader.before(*skis[i]);
        read[i] = reader.first(*skis[i]);
        const std::vector<float> more = reader.second(*skis[i]);
        read[i].insert(read[i].end(), more.begin(), more.end());
      }
      EXPECT_EQ(bits(read[0]), bits(read[1]));
      for (MultibodyPhysicsSprite* s : skis) physics.removeSprite(s);
    }
  }
}

TEST_F(MultibodySpriteTest, ScaledToItsSizeWithoutTheResolutionFactor) {
  MultibodyPhysicsSprite& s = *ski({0, 0}, {2, 0});
  ASSERT_NE(s.getTexture(), nullptr) << "car-snowmobile-ski is shipped";
  EXPECT_FALSE(s.isFlagged()) << "no HD variant";
  // The content size times the scale comes to the asked size times the resolution factor, so the
  // factor is still inside the scale and has to be divided out to get the size in world units.
  EXPECT_NEAR(s.getContentSize().width * s.getScaleX(), 1.861818f * s.resolutionFactor, 1e-4f);
  EXPECT_NEAR(s.getContentSize().height * s.getScaleY(), 0.9309091f * s.resolutionFactor, 1e-4f);
  EXPECT_EQ(s.bodies.size(), 2u);
  EXPECT_FLOAT_EQ(s.totalWeight, 2.0f);
}

TEST_F(MultibodySpriteTest, TurnAcrossPiTakesTheShortWay) {
  // The front body stays at the origin and the rear one lies on the unit circle, so the span's
  // angle is simply the rear body's direction, here 3.1.
  MultibodyPhysicsSprite& s = *ski({0, 0}, {std::cos(3.1f), std::sin(3.1f)});
  // Saved before the rear body moves, so interpolation runs from 3.1 to -3.1. The short way is
  // about 0.083 across pi; the long way would be 6.2 through 0.
  s.savePreviousTransform();
  s.bodies[1].body->SetTransform(b2Vec2(std::cos(-3.1f), std::sin(-3.1f)), 0.0f);
  for (float alpha : {0.25f, 0.5f, 0.75f}) {
    s.interpolationAlpha = alpha;
    // At alpha 0.25 the short way gives about 3.121, and at 0.5 about pi. Halfway along the long
    // way the angle would be 0. The absolute value is taken because the sign flips once pi is
    // crossed.
    EXPECT_GT(std::fabs(drawnAngle(s)), 3.09f) << alpha << ": stays near pi, never swings through 0";
  }
  s.interpolationAlpha = 1.0f;
  EXPECT_NEAR(drawnAngle(s), -3.1f, 1e-4f);
}

TEST_F(MultibodySpriteTest, PositionIsTheWeightedMeanOfAllBodies) {
  MultibodyPhysicsSprite& s = *ski({0, 0}, {4, 0});
  // With weights 1, 1 and 2 the mean is x = (0 + 4 + 0) / 4 = 1 and y = (2 * 8) / 4 = 4.
  s.addBody(bodyAt({0, 8}), 2.0f);
  EXPECT_FLOAT_EQ(s.totalWeight, 4.0f);
  CCPoint p = s.getInterpolatedPosition();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 4.0f, 1e-5f);
  // Interpolated from the span's centre at the last step.
  s.savePreviousTransform();  // (2, 0)
  s.interpolationAlpha = 0.5f;
  p = s.getInterpolatedPosition();
  // The saved point is the centre of the first two bodies, not the weighted mean, so halfway from
  // (2, 0) to (1, 4) is (1.5, 2).
  EXPECT_NEAR(p.x, 1.5f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

TEST_F(MultibodySpriteTest, WithOneBodyTheFrameIsThatBodys) {
  b2Body* front = bodyAt({3, 4}, 0.7f);
  MultibodyPhysicsSprite& s = *MultibodyPhysicsSprite::createSki(front, 1.861818f, 0.9309091f);
  ASSERT_EQ(s.bodies.size(), 1u);
  b2Vec2 centre;
  float angle = 0.0f;
  s.getSpanFrame(centre, angle);
  EXPECT_EQ(centre, b2Vec2(3.0f, 4.0f));
  // With no second body there is no line to take a direction from, so the angle is the body's own.
  EXPECT_FLOAT_EQ(angle, 0.7f);
  const CCPoint anchor = anchorLands(s);
  EXPECT_NEAR(anchor.x, 3.0f, 1e-5f);
  EXPECT_NEAR(anchor.y, 4.0f, 1e-5f);
  EXPECT_NEAR(drawnAngle(s), 0.7f, 1e-5f);
  s.savePreviousTransform();
  EXPECT_EQ(s.previousPosition, b2Vec2(3.0f, 4.0f));
}

TEST_F(MultibodySpriteTest, DrawsTheSamePixelsAfterALostContext) {
  MultibodyPhysicsSprite& s = *ski({1.5f, 1.5f}, {2.5f, 1.7f});
  world()->addChild(&s);
  harness->drawFrame(0.0);
  // Guards the comparison below: two blank frames would also be equal.
  ASSERT_GT(drawnPixels(), 100);
  const std::vector<unsigned char> before = framePixels();
  loseContext();
  harness->drawFrame(0.0);
  EXPECT_EQ(framePixels(), before);
}

TEST_F(MultibodySpriteTest, LosingEitherBodyReleasesTheSkiWhichThenDrawsNothing) {
  for (int gone : {0, 1}) {
    MultibodyPhysicsSprite& s = *ski({1.5f, 1.5f}, {2.5f, 1.5f});
    world()->addChild(&s);
    harness->drawFrame(0.0);
    ASSERT_GT(drawnPixels(), 100) << "the ski is drawn";
    // Bodies are kept in the order they were added, so 0 is the front body and 1 the rear.
    b2Body* body = s.bodies[static_cast<std::size_t>(gone)].body;
    EXPECT_TRUE(s.readsBody(body));
    // Losing one body lets go of both, since a span with one end gone has no place. The node stays
    // in the scene, so the next frame has to cope with a ski that has no bodies.
    physics.destroyBody(body);
    EXPECT_EQ(s.body, nullptr);
    EXPECT_TRUE(s.bodies.empty());
    EXPECT_EQ(s.physicsWorld, nullptr);
    harness->drawFrame(0.0);
    EXPECT_EQ(drawnPixels(), 0) << gone;
    world()->removeChild(&s, true);
  }
}

}  // namespace
