// Physics sprites: transforms from the body, interpolation, both offset
// modes, the angle offset, drawing switch, releasing the body, the shape
// sprites, and a drawn frame of a sprite on a falling box.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "physics_test_support.h"

namespace {

using namespace cocos2d;
using physics_test::FixtureTest;

// A body with a 1 × 1 box of density 1, so a dynamic one has mass and falls. The world owns it;
// tests do not destroy it themselves.
b2Body* makeBody(b2World* world, b2Vec2 position, float angle = 0.0f, b2BodyType type = b2_dynamicBody) {
  b2BodyDef def;
  def.type = type;
  def.position = position;
  def.angle = angle;
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&box, 1.0f);
  return body;
}

// A sprite without image: anchor in points (0, 0), so the transform shows
// the body directly.
PhysicsSprite* bareSprite(b2Body* body) {
  // With no image there is nothing to fit the 1 × 1 size to, so the scale stays at 1 and the
  // content size at zero.
  auto* sprite = new PhysicsSprite();
  sprite->initWithFile("absent", body, 1.0f, 1.0f);
  return sprite;
}

class PhysicsSpriteTest : public ::testing::Test {
 protected:
  PhysicsWorld world{b2Vec2(0, -10), nullptr, nullptr};
  physics_test::ScopedPool pool;  // drained before the world goes
};

// No state has been saved yet, so there is nothing to blend and the body's own pose must be used
// directly. Working out the transform also writes the place back to the node, which is why
// getPosition agrees afterwards.
TEST_F(PhysicsSpriteTest, FollowsItsBodyBeforeTheFirstStep) {
  PhysicsSprite* sprite = bareSprite(makeBody(world.world, b2Vec2(3, 4)));
  EXPECT_TRUE(sprite->isPhysicsSprite);
  EXPECT_FALSE(sprite->isIgnoreAnchorPointForPosition());
  sprite->setScale(2.0f);
  const CCAffineTransform t = sprite->nodeToParentTransform();
  EXPECT_FLOAT_EQ(t.a, 2.0f);
  EXPECT_FLOAT_EQ(t.b, 0.0f);
  EXPECT_FLOAT_EQ(t.c, 0.0f);
  EXPECT_FLOAT_EQ(t.d, 2.0f);
  EXPECT_FLOAT_EQ(t.tx, 3.0f);
  EXPECT_FLOAT_EQ(t.ty, 4.0f);
  EXPECT_EQ(sprite->getPosition(), CCPoint(3, 4));
}

TEST_F(PhysicsSpriteTest, InterpolatesBetweenTheLastTwoStates) {
  b2Body* body = makeBody(world.world, b2Vec2(0, 0));
  PhysicsSprite* sprite = bareSprite(body);
  // Saves (0, 0) and angle 0 as the older state. SetTransform then moves the body without a step,
  // so nothing overwrites what was saved.
  sprite->savePreviousTransform();
  body->SetTransform(b2Vec2(2, 0), 1.0f);
  sprite->interpolationAlpha = 0.25f;
  const CCAffineTransform t = sprite->nodeToParentTransform();
  // A quarter of the way from 0 to 2 is 0.5, and from angle 0 to 1 it is 0.25. The angle is
  // blended first and its sine and cosine taken after; blending the matrix entries would shrink
  // the sprite on the way.
  EXPECT_FLOAT_EQ(t.tx, 0.5f);
  EXPECT_FLOAT_EQ(t.a, std::cos(0.25f));
  EXPECT_FLOAT_EQ(t.b, std::sin(0.25f));
  EXPECT_EQ(sprite->getInterpolatedPosition(), CCPoint(0.5f, 0));
  EXPECT_FLOAT_EQ(sprite->getInterpolatedAngle(), 0.25f);
}

TEST_F(PhysicsSpriteTest, OffsetInWorldSpaceTakesPartInTheBlend) {
  b2Body* body = makeBody(world.world, b2Vec2(0, 0));
  PhysicsSprite* sprite = bareSprite(body);
  // In mode 0 the offset is added in world axes to the current state, while the saved state is the
  // bare body position. With the body at rest at 0 the blend runs from 0 to 1, and half of that is
  // 0.5.
  sprite->offsetMode = 0;
  sprite->offset = CCPoint(1, 0);
  sprite->savePreviousTransform();
  sprite->interpolationAlpha = 0.5f;
  EXPECT_FLOAT_EQ(sprite->nodeToParentTransform().tx, 0.5f);
  // The queries leave the offset out.
  EXPECT_EQ(sprite->getInterpolatedPosition(), CCPoint(0, 0));
}

TEST_F(PhysicsSpriteTest, OffsetInOwnFrameTurnsAndScalesWithTheSprite) {
  PhysicsSprite* sprite = bareSprite(makeBody(world.world, b2Vec2(1, 1), b2_pi / 2));
  sprite->setScale(2.0f);
  // The offset goes through the sprite's scale and rotation before the body's position is added:
  // (1, 0) scaled by 2 is (2, 0), turned by 90° it is (0, 2), and from (1, 1) that leads to (1,
  // 3).
  sprite->offset = CCPoint(1, 0);  // mode 1
  const CCAffineTransform t = sprite->nodeToParentTransform();
  EXPECT_NEAR(t.tx, 1.0f, 1e-5);
  EXPECT_NEAR(t.ty, 3.0f, 1e-5);
}

TEST_F(PhysicsSpriteTest, AngleOffsetTurnsOnlyTheDrawing) {
  PhysicsSprite* sprite = bareSprite(makeBody(world.world, b2Vec2(0, 0), 0.5f));
  sprite->angleOffset = b2_pi;
  const CCAffineTransform t = sprite->nodeToParentTransform();
  EXPECT_NEAR(t.a, std::cos(0.5f + b2_pi), 1e-6);
  EXPECT_NEAR(t.b, std::sin(0.5f + b2_pi), 1e-6);
  // The query still returns the body's angle, so game logic reading it does not see an offset
  // meant for the artwork.
  EXPECT_FLOAT_EQ(sprite->getInterpolatedAngle(), 0.5f);
}

// A sprite keeps its last transform while nothing it is made of changed:
// after each change, the transform a sprite asked before gives equals that
// of a sprite asked for the first time in the same state.
struct TransformChange {
  const char* what;
  // Applied in the same way to the kept and to the fresh sprite. A plain function pointer is
  // enough because the lambdas in the table capture nothing.
  void (*apply)(PhysicsSprite& sprite, b2Body& body);
};

// Moves the sprite away from its defaults, so that offset, scale and blend all take part in the
// transform. The state is saved here, before the test moves the body; saving it later would leave
// both ends of the blend equal.
void setUp(PhysicsSprite& sprite) {
  sprite.offset = CCPoint(0.25f, -0.5f);
  sprite.setScale(1.5f);
  sprite.savePreviousTransform();
  sprite.interpolate = true;
  sprite.interpolationAlpha = 0.5f;
}

TEST_F(PhysicsSpriteTest, AKeptTransformEqualsAFreshOneAfterEveryChange) {
  const TransformChange changes[] = {
      {"nothing", [](PhysicsSprite&, b2Body&) {}},
      {"body moved", [](PhysicsSprite&, b2Body& body) { body.SetTransform(b2Vec2(4, 1), 0.3f); }},
      {"body turned", [](PhysicsSprite&, b2Body& body) { body.SetTransform(body.GetPosition(), 1.2f); }},
      {"blend", [](PhysicsSprite& sprite, b2Body&) { sprite.interpolationAlpha = 0.75f; }},
      {"previous state", [](PhysicsSprite& sprite, b2Body&) { sprite.previousAngle = -0.4f; }},
      {"no blend", [](PhysicsSprite& sprite, b2Body&) { sprite.interpolate = false; }},
      {"offset", [](PhysicsSprite& sprite, b2Body&) { sprite.offset = CCPoint(-1.0f, 2.0f); }},
      {"offset mode", [](PhysicsSprite& sprite, b2Body&) { sprite.offsetMode = 0; }},
      {"angle offset", [](PhysicsSprite& sprite, b2Body&) { sprite.angleOffset = 0.7f; }},
      {"scale", [](PhysicsSprite& sprite, b2Body&) { sprite.setScaleY(0.5f); }},
      {"anchor", [](PhysicsSprite& sprite, b2Body&) { sprite.setAnchorPoint(CCPoint(0.5f, 0.5f)); }},
      {"size", [](PhysicsSprite& sprite, b2Body&) {
         // Size enters the transform through the anchor in points, so with an anchor of (0, 0) a
         // new size would change nothing. With the anchor at one half, a size of 3 × 2 moves it to
         // (1.5, 1).
         sprite.setAnchorPoint(CCPoint(0.5f, 0.5f));
         // Works out the transform between the two changes, so that the new anchor is already
         // taken in and the size alone has to make the kept one out of date.
         sprite.nodeToParentTransform();
         sprite.setContentSize(CCSize(3.0f, 2.0f));
       }},
      {"anchor ignored", [](PhysicsSprite& sprite, b2Body&) { sprite.ignoreAnchorPointForPosition(true); }},
      {"node moved by hand", [](PhysicsSprite& sprite, b2Body&) { sprite.setPosition(CCPoint(9, 9)); }},
  };
  for (const TransformChange& change : changes) {
    SCOPED_TRACE(change.what);
    // Every change gets its own bodies in the shared world. That world is never stepped here, so
    // the boxes lying on top of each other do not push one another.
    b2Body* keptBody = makeBody(world.world, b2Vec2(1, 2), 0.1f);
    PhysicsSprite* kept = bareSprite(keptBody);
    setUp(*kept);
    keptBody->SetTransform(b2Vec2(2, 2), 0.2f);
    // This read creates the transform that is kept. Without it the sprite would have nothing out
    // of date to return, and the comparison would prove nothing.
    kept->nodeToParentTransform();
    change.apply(*kept, *keptBody);
    const CCAffineTransform t = kept->nodeToParentTransform();

    // The same steps again without the early read, so this sprite has to work out its transform
    // from the changed state.
    b2Body* freshBody = makeBody(world.world, b2Vec2(1, 2), 0.1f);
    PhysicsSprite* fresh = bareSprite(freshBody);
    setUp(*fresh);
    freshBody->SetTransform(b2Vec2(2, 2), 0.2f);
    change.apply(*fresh, *freshBody);
    const CCAffineTransform expected = fresh->nodeToParentTransform();
    // Compared exactly, with no tolerance: both sprites do the same arithmetic on the same
    // numbers, so even a tiny difference means that an old value was used.
    EXPECT_EQ(t.a, expected.a);
    EXPECT_EQ(t.b, expected.b);
    EXPECT_EQ(t.c, expected.c);
    EXPECT_EQ(t.d, expected.d);
    EXPECT_EQ(t.tx, expected.tx);
    EXPECT_EQ(t.ty, expected.ty);
    EXPECT_EQ(kept->getPosition(), fresh->getPosition());
  }
}

// Frames with drawing off take down what a sprite's transform is made of
// and work it out when read: whatever reads it, and whenever, it must be bit
// for bit what working it out at the walk gave. Two sprites share a body:
// one is walked undrawn, the other worked out at the walk.
struct TransformReader {
  const char* what;
  // Returns plain floats, so that points, boxes and whole transforms can be compared by the same
  // code.
  std::vector<float> (*read)(PhysicsSprite& sprite);
};

// Asks for the position alone, without asking for the transform first. After an undrawn walk the
// getter itself has to finish the postponed work.
std::vector<float> placeOf(PhysicsSprite& sprite) {
  const CCPoint p = sprite.getPosition();
  return {p.x, p.y};
}

std::vector<float> transformOf(PhysicsSprite& sprite) {
  const CCAffineTransform t = sprite.nodeToParentTransform();
  return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

// Reads in the order given.
std::vector<float> readBoth(PhysicsSprite& sprite, std::vector<float> (*first)(PhysicsSprite&),
                            std::vector<float> (*second)(PhysicsSprite&)) {
  // The order matters: the first read may do the postponed work, and the second then sees its
  // result. Callers pick the order they want to test.
  std::vector<float> values = first(sprite);
  const std::vector<float> more = second(sprite);
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

// Comparing bits is stricter than comparing floats: it tells 0 from −0, and it lets a NaN match an
// identical one.
std::vector<std::uint32_t> bitsOf(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
  return bits;
}

// The first rows just read. The later ones change the sprite first and then read, since a change
// made while work is still postponed must not lose or overwrite the pose noted at the walk.
const TransformReader kTransformReaders[] = {
    {"position", placeOf},
    {"position x and y", [](PhysicsSprite& s) { return std::vector<float>{s.getPositionX(), s.getPositionY()}; }},
    {"position into floats",
     [](PhysicsSprite& s) {
       float x = 0.0f, y = 0.0f;
       s.getPosition(&x, &y);
       return std::vector<float>{x, y};
     }},
    {"transform", [](PhysicsSprite& s) { return readBoth(s, transformOf, placeOf); }},
    {"bounding box",
     [](PhysicsSprite& s) {
       const CCRect box = s.boundingBox();
       return std::vector<float>{box.origin.x, box.origin.y, box.size.width, box.size.height};
     }},
    {"to world", [](PhysicsSprite& s) {
       const CCPoint p = s.convertToWorldSpace(CCPoint(1, 1));
       return std::vector<float>{p.x, p.y};
     }},
    {"to node", [](PhysicsSprite& s) {
       const CCPoint p = s.convertToNodeSpace(CCPoint(1, 1));
       return std::vector<float>{p.x, p.y};
     }},
    {"x set by hand", [](PhysicsSprite& s) {
       // Sets one coordinate while the other is still postponed: y has to come from the pose noted
       // at the walk, not from whatever the node held before it.
       s.setPositionX(9.0f);
       return readBoth(s, placeOf, transformOf);
     }},
    {"y set by hand", [](PhysicsSprite& s) {
       s.setPositionY(9.0f);
       return readBoth(s, placeOf, transformOf);
     }},
    {"moved by hand", [](PhysicsSprite& s) {
       s.setPosition(9.0f, 8.0f);
       return readBoth(s, placeOf, transformOf);
     }},
    {"scaled", [](PhysicsSprite& s) {
       s.setScale(2.0f);
       return readBoth(s, placeOf, transformOf);
     }},
    {"body released", [](PhysicsSprite& s) {
       // Releasing leaves the node where the body was, so the postponed pose has to be dealt with
       // before the link to the body is cut.
       s.releaseBody();
       return readBoth(s, placeOf, transformOf);
     }},
    {"body let go", [](PhysicsSprite& s) {
       // Clears the field directly, so no method gets a chance to finish the postponed work. The
       // read that follows has no body to ask and must manage with what was noted at the walk.
       s.body = nullptr;
       return readBoth(s, transformOf, placeOf);
     }},
};

TEST_F(PhysicsSpriteTest, AnUndrawnWalkReadsAsWorkingItOutAtTheWalk) {
  for (const bool stepAfterWalk : {false, true}) {
    for (const TransformReader& reader : kTransformReaders) {
      SCOPED_TRACE(std::string(reader.what) + (stepAfterWalk ? ", after a step" : ""));
      // A world for each case, so that leftover step time and sprites do not carry over. Gravity
      // also pulls sideways, which makes x change as well as y.
      PhysicsWorld falling(b2Vec2(3, -10), nullptr, nullptr);
      b2Body* body = makeBody(falling.world, b2Vec2(1, 2), 0.3f);
      body->SetAngularVelocity(2.0f);
      // Created through the world, which lists them and so keeps their saved state and blend up to
      // date when it steps.
      PhysicsSprite* sprites[2] = {falling.createSpriteFromFile("absent", body, 1, 1),
                                   falling.createSpriteFromFile("absent", body, 1, 1)};
      for (PhysicsSprite* s : sprites) {
        s->setContentSize(CCSize(2.0f, 1.0f));
        s->setAnchorPoint(CCPoint(0.5f, 0.5f));
        s->setScale(1.5f);
        s->offset = CCPoint(0.25f, -0.5f);
        s->angleOffset = 0.4f;
      }
      // Two whole steps and half of a third. The half is left over as the blend, so the sprites
      // stand between two different states instead of exactly on the body.
      falling.step(1.0 / 60.0 * 2.5);
      ASSERT_TRUE(sprites[0]->interpolate);
      // The first sprite just notes what its transform is made of, the second works it out at the
      // same moment. From here on both must give the same answers.
      sprites[0]->visitWithoutDrawing();
      sprites[1]->nodeToParentTransform();
      // Moves the body between walk and read. A position read that looked at the body now, instead
      // of at what was noted, would differ from the second sprite.
      if (stepAfterWalk) falling.step(1.0 / 60.0);
      EXPECT_EQ(bitsOf(reader.read(*sprites[0])), bitsOf(reader.read(*sprites[1])));
      // The body moves on; a later read is what working it out then gives.
      EXPECT_EQ(bitsOf(transformOf(*sprites[0])), bitsOf(transformOf(*sprites[1])));
      EXPECT_EQ(bitsOf(placeOf(*sprites[0])), bitsOf(placeOf(*sprites[1])));
    }
  }
}

TEST_F(PhysicsSpriteTest, AnUndrawnWalkGoesOnToTheSpritesChildren) {
  b2Body* carBody = makeBody(world.world, b2Vec2(1, 2));
  b2Body* wheelBody = makeBody(world.world, b2Vec2(5, 6), 0.5f);
  PhysicsSprite* car = bareSprite(carBody);
  PhysicsSprite* wheel = bareSprite(wheelBody);
  car->addChild(wheel);
  car->visitWithoutDrawing();
  // Moves the wheel's body after the walk. The wheel must still report (5, 6), which shows that
  // the walk reached the child and noted its pose. That is the body's own position, with nothing
  // taken off for the parent at (1, 2).
  wheelBody->SetTransform(b2Vec2(-3, -4), 0.0f);
  EXPECT_EQ(car->getPosition(), CCPoint(1, 2));
  EXPECT_EQ(wheel->getPosition(), CCPoint(5, 6));
}

// With a null body the queries return the node's own position and an angle of 0, and the transform
// follows setPosition as for an ordinary node.
TEST_F(PhysicsSpriteTest, WithoutBodyItIsAPlainNode) {
  PhysicsSprite* sprite = bareSprite(nullptr);
  sprite->setPosition(CCPoint(7, 8));
  EXPECT_EQ(sprite->getInterpolatedPosition(), CCPoint(7, 8));
  EXPECT_EQ(sprite->getInterpolatedAngle(), 0.0f);
  EXPECT_FLOAT_EQ(sprite->nodeToParentTransform().tx, 7.0f);
}

// A batch uses this answer to decide whether a sprite's quad must be placed again. A sleeping
// dynamic body does not move, so its quad can stay as it is.
TEST_F(PhysicsSpriteTest, DirtyWhileTheBodyIsAwake) {
  b2Body* body = makeBody(world.world, b2Vec2(0, 0));
  PhysicsSprite* sprite = bareSprite(body);
  EXPECT_TRUE(sprite->isDirty());
  body->SetAwake(false);
  EXPECT_FALSE(sprite->isDirty());
}

TEST_F(PhysicsSpriteTest, StaticBodyAlwaysCountsAsMoved) {
  // Pick-ups and scenery sit on static bodies, which never wake: a batch
  // would otherwise never place their quads.
  PhysicsSprite* sprite = bareSprite(makeBody(world.world, b2Vec2(0, 0), 0.0f, b2_staticBody));
  EXPECT_TRUE(sprite->isDirty());
}

TEST_F(PhysicsSpriteTest, ReleasingTheBodyLeavesTheNodeWhereTheBodyWas) {
  b2Body* body = makeBody(world.world, b2Vec2(5, 6), b2_pi / 2);
  PhysicsSprite* sprite = world.createSpriteFromFile("absent", body, 1, 1);
  // The test's own reference keeps the sprite alive through the checks after releaseBody; it is
  // given back at the end.
  sprite->retain();
  EXPECT_EQ(sprite->physicsWorld, &world);
  EXPECT_TRUE(world.sprites.contains(sprite));
  sprite->releaseBody();
  EXPECT_EQ(sprite->body, nullptr);
  EXPECT_EQ(sprite->physicsWorld, nullptr);
  EXPECT_FALSE(world.sprites.contains(sprite));
  EXPECT_EQ(sprite->getPosition(), CCPoint(5, 6));
  // Cocos2d counts degrees clockwise and Box2D radians counterclockwise, so π / 2 becomes −90.
  EXPECT_NEAR(sprite->getRotation(), -90.0f, 1e-4);
  EXPECT_NE(world.world->GetBodyCount(), 0);  // the body stays
  sprite->release();
}

TEST_F(PhysicsSpriteTest, DestroyedSpriteLeavesTheWorldList) {
  PhysicsSprite* sprite = world.createSpriteFromFile("absent", makeBody(world.world, b2Vec2(0, 0)), 1, 1);
  sprite->retain();
  // Retain and release cancel out, which leaves the pool with the last reference. The world's list
  // holds none of its own: once the pool lets go the sprite dies and takes itself off the list, so
  // the world is not left with a dangling pointer.
  sprite->release();  // the pool still holds it
  EXPECT_EQ(world.sprites.size(), 1u);
  CCPoolManager::sharedPoolManager()->finalize();
  EXPECT_TRUE(world.sprites.empty());
}

// An unknown frame still gives a usable sprite. It is tied to the body and follows it, with no
// texture to draw, and it keeps the name it was asked for.
TEST_F(PhysicsSpriteTest, MissingFrameKeepsTheBodyAndDrawsNothing) {
  b2Body* body = makeBody(world.world, b2Vec2(1, 2));
  PhysicsSprite* sprite = world.createSpriteFromFrameSized("no-such-frame.png", body, 1, 1);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->body, body);
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getTextureFilename(), "no-such-frame.png");
  EXPECT_FLOAT_EQ(sprite->nodeToParentTransform().ty, 2.0f);
}

class PhysicsSpriteImageTest : public FixtureTest {
 protected:
  PhysicsWorld world{b2Vec2(0, -10), nullptr, nullptr};
};

TEST_F(PhysicsSpriteImageTest, SetBodyCoversTheSizeWhateverTheVariant) {
  for (bool hd : {false, true}) {
    useRules(hd, false);
    b2Body* body = makeBody(world.world, b2Vec2(0, 0));
    // 2 units over 128 pixels and 1 unit over 64 both give 1/64. This image has no HD file, so the
    // result is the same in both rounds.
    PhysicsSprite* sprite = world.createSpriteFromFile("plain", body, 2.0f, 1.0f);  // 128 × 64 pixels
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f / 64.0f) << hd;
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f / 64.0f) << hd;
    PhysicsSprite* crate = world.createSpriteFromFile("crate", body, 2.0f, 2.0f);  // 32 or 64 pixels
    // The scale is worked out from the pixels actually loaded: 2 / 32 for the normal crate and 2 /
    // 64 for the HD one, which both cover 2 units. Multiplying by the resolution factor as well
    // would make the HD crate half as wide.
    EXPECT_FLOAT_EQ(crate->getScaleX() * crate->getContentSize().width, 2.0f) << hd;
  }
}

TEST_F(PhysicsSpriteImageTest, CreateKeepsTheResolutionFactor) {
  useRules(true, false);
  b2Body* body = makeBody(world.world, b2Vec2(0, 0));
  PhysicsSprite* sprite = world.createSprite("crate", body, 2.0f);  // HD: 64 pixels
  // Unlike the calls that take a width and a height, createSprite goes through the factor: 2 / 64
  // is halved once more to 1/64.
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f * 2.0f / 64.0f);
  EXPECT_TRUE(world.sprites.contains(sprite));
}

TEST_F(PhysicsSpriteImageTest, FramesSizeBySheetPixels) {
  // Frames are looked up by name in this shared cache, so the sheet has to be loaded before a
  // sprite can ask for one.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("atlas/parts.plist");
  b2Body* body = makeBody(world.world, b2Vec2(0, 0));
  // The last argument divides here, as pixels per unit: 16 gives a scale of 1/16 on both axes. The
  // call below takes a size in units instead: 4 / 32 across and 1 / 16 up.
  PhysicsSprite* divided = world.createSpriteFromFrame("box.png", body, 16.0f);  // 32 × 16 pixels
  EXPECT_FLOAT_EQ(divided->getScaleX(), 1.0f / 16.0f);
  PhysicsSprite* sized = PhysicsSprite::createWithFrame("box.png", body, 4.0f, 1.0f);
  EXPECT_FLOAT_EQ(sized->getScaleX(), 4.0f / 32.0f);
  EXPECT_FLOAT_EQ(sized->getScaleY(), 1.0f / 16.0f);
  // The static create knows nothing of the world wrapper, so the sprite has no link to it.
  EXPECT_EQ(sized->physicsWorld, nullptr);
}

TEST_F(PhysicsSpriteImageTest, ShapeWithWorldOwnsItsBody) {
  auto* coin = new PhysicsSpriteShape();
  // Two references now: one from new, which the initialiser hands to the pool, and this one. The
  // release further down drops the count to one and draining the pool drops it to zero, so the
  // moment of destruction is known exactly.
  coin->retain();
  coin->initWithBody(world.world, false, true, "crate", CCPoint(3, 4), CCSize(1, 1), 2, 56, 0.0f, 0.2f, false, 1.3f,
                     false);
  ASSERT_NE(coin->ownedBody, nullptr);
  EXPECT_EQ(coin->body, coin->ownedBody);
  EXPECT_EQ(coin->ownedBody->GetType(), b2_staticBody);
  b2Fixture* fixture = coin->ownedBody->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(fixture->GetType(), b2Shape::e_circle);
  // The size is the full width, so a coin 1 unit wide has a radius of 0.5.
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.5f);
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 2);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 56);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 1.3f);
  EXPECT_EQ(world.world->GetBodyCount(), 1);
  coin->release();
  CCPoolManager::sharedPoolManager()->finalize();  // the initialiser autoreleased it
  // The body goes with the sprite, because the sprite made it. With a body passed in from outside,
  // releasing it leaves the body in the world.
  EXPECT_EQ(world.world->GetBodyCount(), 0);

  auto* package = new PhysicsSpriteShape();
  package->initWithBody(world.world, true, false, "box.png", CCPoint(0, 0), CCSize(2, 1), 4096, 72, 0.5f, 0.05f, true,
                        1.3f, true);
  ASSERT_NE(package->ownedBody, nullptr);
  EXPECT_TRUE(package->ownedBody->IsBullet());
  EXPECT_FLOAT_EQ(package->ownedBody->GetAngle(), 0.5f);  // radians, unconverted
  const auto* box = static_cast<const b2PolygonShape*>(package->ownedBody->GetFixtureList()->GetShape());
  // SetAsBox lists the corners counterclockwise from the lower left, so vertex 2 is the upper
  // right one: half of 2 × 1 is (1, 0.5).
  EXPECT_FLOAT_EQ(box->m_vertices[2].x, 1.0f);
  EXPECT_FLOAT_EQ(box->m_vertices[2].y, 0.5f);
  EXPECT_FLOAT_EQ(box->m_radius, b2_polygonRadius);
}

TEST_F(PhysicsSpriteImageTest, ShapeWithoutWorldIsAPlainSprite) {
  auto* sprite = new PhysicsSpriteShape();
  sprite->retain();
  sprite->initWithBody(nullptr, true, false, "crate", CCPoint(3, 4), CCSize(1, 1), 1, 0xFFFF, 0, 1, false, 1, false);
  // Without a world there is no body to create and so none to destroy later. The position then
  // goes to the node itself.
  EXPECT_EQ(sprite->ownedBody, nullptr);
  EXPECT_EQ(sprite->body, nullptr);
  EXPECT_EQ(sprite->getPosition(), CCPoint(3, 4));
  sprite->release();
}

TEST_F(PhysicsSpriteImageTest, DrawnFrameShowsTheInterpolatedBody) {
  // A 4 × 4 unit red crate falling in a 64 × 64 scene, one unit per pixel.
  PhysicsWorld falling(b2Vec2(0, -100), nullptr, nullptr);
  b2Body* body = makeBody(falling.world, b2Vec2(32, 40));
  PhysicsSprite* sprite = falling.createSpriteFromFile("crate", body, 8.0f, 8.0f);
  harness->scene()->addChild(sprite);
  falling.step(1.0 / 60.0 * 10.5);  // ten steps and half of the next
  // Checked first because the bounds below assume a blend of one half.
  ASSERT_NEAR(sprite->interpolationAlpha, 0.5f, 1e-3);
  const CCPoint drawn = sprite->getInterpolatedPosition();
  // The drawn place must be no higher than halfway between the last two states, with a little room
  // for rounding, and still above the body's current place. A sprite drawn straight at its body
  // would fail the second check.
  EXPECT_LT(drawn.y, body->GetPosition().y + 0.5f * (sprite->previousPosition.y - body->GetPosition().y) + 1e-3f);
  EXPECT_GT(drawn.y, body->GetPosition().y);
  harness->drawFrame();
  const int cx = static_cast<int>(drawn.x);
  const int cy = static_cast<int>(std::floor(drawn.y));
  EXPECT_TRUE(colorNear(harness->pixelAt(cx, cy), ccc4(255, 0, 0, 255)));
  // The crate is 8 units high and so reaches 4 from its middle: 3 pixels up or down is still red,
  // 6 is outside.
  EXPECT_TRUE(colorNear(harness->pixelAt(cx, cy + 3), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(cx, cy - 3), ccc4(255, 0, 0, 255)));
  EXPECT_FALSE(colorNear(harness->pixelAt(cx, cy + 6), ccc4(255, 0, 0, 255)));
  EXPECT_FALSE(colorNear(harness->pixelAt(cx, cy - 6), ccc4(255, 0, 0, 255)));
  // Switched off, it draws nothing but keeps following.
  sprite->drawEnabled = false;
  harness->drawFrame();
  EXPECT_FALSE(colorNear(harness->pixelAt(cx, cy), ccc4(255, 0, 0, 255)));
  harness->scene()->removeChild(sprite, true);
}

TEST_F(PhysicsSpriteImageTest, StaticBodyInABatchIsDrawnWhereTheBodyIs) {
  PhysicsWorld still(b2Vec2(0, -100), nullptr, nullptr);
  b2Body* body = makeBody(still.world, b2Vec2(20, 30), 0.0f, b2_staticBody);
  PhysicsSprite* sprite = still.createSpriteFromFile("crate", body, 8.0f, 8.0f);
  // A batch draws all its children with one texture, so it is made from the sprite's own.
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(sprite->getTexture());
  batch->addChild(sprite);
  harness->scene()->addChild(batch);
  // The steps leave a static body where it is and do not wake it, so the sprite cannot count on
  // movement to get its quad placed.
  still.step(1.0 / 60.0 * 3);
  harness->drawFrame();
  EXPECT_TRUE(colorNear(harness->pixelAt(20, 30), ccc4(255, 0, 0, 255)));
  EXPECT_FALSE(colorNear(harness->pixelAt(4, 4), ccc4(255, 0, 0, 255))) << "not left at the batch's origin";
  harness->scene()->removeChild(batch, true);
}

}  // namespace
