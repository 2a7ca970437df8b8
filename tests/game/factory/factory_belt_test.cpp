// Conveyor belts: the settings (a text that does not parse makes no belt),
// the speed growth and its caps, the box and rollers over the polygon's
// bounds, the speed reached through the belt's record, and the drawing.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include "factory_support.h"
#include "objects/FactoryBelt.h"

using namespace cocos2d;
using factory_test::FactoryWorld;

namespace {

// The result is optional, so that "no settings given" (the defaults) and "unreadable settings" (no
// belt) stay apart. Barrel stacks differ: they use their defaults for both.
TEST(BeltSettings, AnEmptyTextIsTheDefaultsAndABrokenOneIsNothing) {
  const auto defaults = FactoryBelt::readSettings("");
  ASSERT_TRUE(defaults.has_value());
  EXPECT_FLOAT_EQ(defaults->speed, 5.0f);
  EXPECT_FLOAT_EQ(defaults->friction, 0.5f);
  EXPECT_FLOAT_EQ(defaults->restitution, 0.1f);
  EXPECT_FLOAT_EQ(defaults->density, 0.4f);
  EXPECT_FALSE(defaults->increaseSpeed);
  // The last two texts are valid JSON but not objects, and are refused like the broken ones.
  for (const char* broken : {"{\"beltSpeed\":", "belt", "[]", "null"}) EXPECT_FALSE(FactoryBelt::readSettings(broken));
  const auto read =
      FactoryBelt::readSettings("{\"beltSpeed\":-8,\"friction\":\"much\",\"increaseSpeed\":true,\"density\":-1}");
  ASSERT_TRUE(read.has_value());
  // A negative speed is kept, as its sign is the direction of travel. A negative density is
  // replaced by the default, and so is a friction that isn't a number.
  EXPECT_FLOAT_EQ(read->speed, -8.0f);
  EXPECT_FLOAT_EQ(read->friction, 0.5f);
  EXPECT_FLOAT_EQ(read->density, 0.4f);
  EXPECT_TRUE(read->increaseSpeed);
}

// The growth is added in the direction of the speed's sign and the result is then held within 35
// either way: 34 + 2 = 36 becomes 35, and -34.5 - 2 = -36.5 becomes -35. A speed of 0 counts as
// positive and grows to 2.
TEST(BeltSpeed, GrowsAwayFromZeroWithinThirtyFive) {
  struct Case {
    float speed;
    bool increase;
    float growth, grown;
  } cases[] = {
      {-10.0f, true, 2.0f, -12.0f},  // section 100
      {34.0f, true, 2.0f, 35.0f},
      {-34.5f, true, 2.0f, -35.0f},
      {0.0f, true, 2.0f, 2.0f},
      {5.0f, false, 2.0f, 5.0f},
      {50.0f, false, 2.0f, 50.0f},  // only growth is capped
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(FactoryBelt::grownSpeed(c.speed, c.increase, c.growth), c.grown) << c.speed;
}

// Offsets go up in steps of 2 until one reaches the width or passes it. A width of 10 ends exactly
// at 10, 11 ends at 12, and a width of 1 still gets two pieces, at 0 and 2.
TEST(BeltPieces, AnEndEveryMiddleStepAndAFlippedEndPastTheLast) {
  const std::vector<float> ten = FactoryBelt::pieceOffsets(10.0f);
  EXPECT_EQ(ten, (std::vector<float>{0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f}));
  const std::vector<float> eleven = FactoryBelt::pieceOffsets(11.0f);
  ASSERT_EQ(eleven.size(), 7u);
  EXPECT_FLOAT_EQ(eleven.back(), 12.0f);  // up to two units past the box
  EXPECT_EQ(FactoryBelt::pieceOffsets(1.0f), (std::vector<float>{0.0f, 2.0f}));
}

class FactoryBeltTest : public FactoryWorld {
 protected:
  // An empty polygon is replaced by an outline 12 wide and 0.6 high. With the section at (100, 5)
  // the belt then covers x from 110 to 122 and y from 4.4 to 5. Tests of an empty outline must
  // therefore call createFromJson themselves.
  FactoryBelt* make(const std::string& params, std::vector<CCPoint> polygon = {}, float growth = 0.02f) {
    if (polygon.empty()) polygon = {{10.0f, -0.6f}, {22.0f, -0.6f}, {22.0f, 0.0f}, {10.0f, 0.0f}};
    return keep(FactoryBelt::createFromJson(polygon, physics.get(), nullptr, growth, 100.0f, 5.0f, params));
  }
};

TEST_F(FactoryBeltTest, TheBeltSpansThePolygonsBoundsWithARollerAtEachEnd) {
  FactoryBelt* belt = make("{\"friction\":0.8,\"restitution\":0.2}");
  ASSERT_NE(belt, nullptr);
  b2Body* body = belt->getBeltBody();
  EXPECT_EQ(body->GetType(), b2_staticBody);
  // The body sits in the middle of the bounds: x = 100 + (10 + 22) / 2 = 116 and y = 5 + (-0.6 +
  // 0) / 2 = 4.7. The box's third vertex then gives the half sizes, 6 and 0.3.
  EXPECT_NEAR(body->GetPosition().x, 116.0f, 1e-4f);
  EXPECT_NEAR(body->GetPosition().y, 4.7f, 1e-4f);
  const auto* box = static_cast<const b2PolygonShape*>(belt->getBeltFixture()->GetShape());
  EXPECT_NEAR(box->m_vertices[2].x, 6.0f, 1e-5f);
  EXPECT_NEAR(box->m_vertices[2].y, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(belt->getBeltFixture()->GetFriction(), 0.8f);
  EXPECT_EQ(belt->getBeltFixture()->GetFilterData().categoryBits, 128);
  EXPECT_EQ(belt->getBeltFixture()->GetFilterData().maskBits, 0xFFFF);
  EXPECT_EQ(bodyRecord(body), &belt->getIdentity());
  EXPECT_EQ(belt->getIdentity().getType(), 128);
  EXPECT_EQ(belt->getIdentity().getSubtype(), 13);
  // The contact step reads the speed through the record.
  ASSERT_NE(belt->getIdentity().userValue, nullptr);
  // The record holds an untyped pointer, so this cast is right only while the belt stores its
  // speed as a float. A change of that type has to be made at every reader too.
  EXPECT_FLOAT_EQ(*static_cast<float*>(belt->getIdentity().userValue), 5.0f);
  for (b2Body* roller : {belt->getLeftRoller(), belt->getRightRoller()}) {
    // The centre lies one radius, 0.7, below the belt's top edge at y = 5, so the top of the
    // roller is level with the surface that things ride on.
    EXPECT_NEAR(roller->GetPosition().y, 5.0f - 0.7f, 1e-4f);
    EXPECT_NEAR(roller->GetFixtureList()->GetShape()->m_radius, 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(roller->GetFixtureList()->GetRestitution(), 0.2f);
    // The rollers carry no record, so the speed can be reached through the belt's box alone.
    EXPECT_EQ(bodyRecord(roller), nullptr);
  }
  EXPECT_NEAR(belt->getLeftRoller()->GetPosition().x, 110.0f, 1e-4f);
  EXPECT_NEAR(belt->getRightRoller()->GetPosition().x, 122.0f, 1e-4f);
}

TEST_F(FactoryBeltTest, SpeedGrowsWithTheSectionOnlyWhenAsked) {
  FactoryBelt* grown = make("{\"beltSpeed\":-10,\"increaseSpeed\":true}", {}, 2.0f);
  FactoryBelt* fixed = make("{\"beltSpeed\":-10}", {}, 2.0f);
  ASSERT_TRUE(grown && fixed);
  EXPECT_FLOAT_EQ(grown->getSpeed(), -12.0f);
  // The record has to lead to the grown speed, -10 - 2 = -12, and not to the -10 read from the
  // text.
  EXPECT_FLOAT_EQ(*static_cast<float*>(grown->getIdentity().userValue), -12.0f);
  EXPECT_FLOAT_EQ(fixed->getSpeed(), -10.0f);
}

TEST_F(FactoryBeltTest, ABrokenTextOrAnOutlineWithoutAreaMakesNoBelt) {
  // The outline here is a proper triangle, so only the broken text can be the reason for the null.
  // The three calls after it have a good text and an outline that is empty, flat or a single
  // point.
  EXPECT_EQ(FactoryBelt::createFromJson({{0, 0}, {4, 0}, {4, 1}}, physics.get(), nullptr, 0.0f, 0, 0, "{x"), nullptr);
  EXPECT_EQ(FactoryBelt::createFromJson({}, physics.get(), nullptr, 0.0f, 0, 0, ""), nullptr);
  EXPECT_EQ(FactoryBelt::createFromJson({{0, 0}, {4, 0}}, physics.get(), nullptr, 0.0f, 0, 0, ""), nullptr);
  EXPECT_EQ(FactoryBelt::createFromJson({{3, 3}}, physics.get(), nullptr, 0.0f, 0, 0, ""), nullptr);
  // A refused belt must not leave a body behind in the world.
  EXPECT_EQ(bodies(), 0);
  FactoryBelt* plain = make("");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->getSpeed(), 5.0f);
}

TEST_F(FactoryBeltTest, PiecesHangFromTheTopEdgeWithTurningWheels) {
  FactoryBelt* belt = make("{\"beltSpeed\":3}");
  ASSERT_NE(belt, nullptr);
  CCSpriteBatchNode* batch = belt->getBatchNode();
  ASSERT_NE(batch, nullptr);
  // A 12-wide belt: 7 positions, each with a belt piece and a wheel.
  ASSERT_EQ(batch->getChildrenCount(), 14u);
  // Children alternate, a piece at each even index and its wheel right after it, so equal indexes
  // in the two lists belong to the same position. The still-belt test relies on the same order.
  std::vector<CCSprite*> pieces, wheels;
  for (unsigned i = 0; i < batch->getChildrenCount(); ++i) {
    auto* sprite = static_cast<CCSprite*>(batch->getChildren()->objectAtIndex(i));
    (i % 2 == 0 ? pieces : wheels).push_back(sprite);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NEAR(pieces[i]->getPositionX(), 110.0f + 2.0f * static_cast<float>(i), 1e-4f);
    EXPECT_NEAR(pieces[i]->getPositionY(), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pieces[i]->getAnchorPoint().y, 0.98f);
    // At this scale 64 pixels of the picture cover one world unit.
    EXPECT_FLOAT_EQ(pieces[i]->getScale(), 1.0f / 64.0f);
    // Only the last piece is mirrored, so that one picture serves for both ends.
    EXPECT_EQ(pieces[i]->isFlipX(), i + 1 == pieces.size());
    EXPECT_NEAR(wheels[i]->getPositionY(), 5.0f - 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(wheels[i]->getScale(), 0.7f / 64.0f);
    EXPECT_EQ(wheels[i]->numberOfRunningActions(), 1u);
  }
}

TEST_F(FactoryBeltTest, AStillBeltKeepsItsWheelsStill) {
  FactoryBelt* belt = make("{\"beltSpeed\":0}");
  ASSERT_NE(belt, nullptr);
  ASSERT_NE(belt->getBatchNode(), nullptr);
  // Starts at 1 and goes up by 2 to visit the wheels and skip the belt pieces.
  for (unsigned i = 1; i < belt->getBatchNode()->getChildrenCount(); i += 2) {
    auto* wheel = static_cast<CCNode*>(belt->getBatchNode()->getChildren()->objectAtIndex(i));
    EXPECT_EQ(wheel->numberOfRunningActions(), 0u);
  }
}

TEST_F(FactoryBeltTest, RemovingTheBeltTakesItsThreeBodies) {
  FactoryBelt* belt = make("");
  ASSERT_NE(belt, nullptr);
  // The box and its two rollers; the pieces and wheels are only drawn and have no bodies.
  EXPECT_EQ(bodies(), 3);
  drop(belt);
  EXPECT_EQ(bodies(), 0);
}

}  // namespace
