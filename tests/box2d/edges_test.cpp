// Edges and open chains are two-sided: they stop bodies from either side.
#include <gtest/gtest.h>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

enum class Shape { edge, chain };

// One run of the ball: what it lands on, and the sign that sets both the gravity and the side it
// starts from.
struct EdgeCase {
  Shape shape;
  float fallDirection;  // -1: falls down onto it from above, +1: rises into it from below
};

class TwoSided : public testing::TestWithParam<EdgeCase> {};

// Gravity and start are mirrored together. With fallDirection -1 the ball starts at y = 2 under
// gravity -10; with +1 it starts at y = -2 under gravity +10. Multiplying the final height by the
// side lets one expected value serve both.
TEST_P(TwoSided, StopsABallFromEitherSide) {
  const EdgeCase param = GetParam();
  b2compat::World world(b2Vec2(0, 10.0f * param.fallDirection));
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  b2FixtureDef def;
  def.friction = 0.5f;
  if (param.shape == Shape::edge) {
    ASSERT_NE(b2compat::addEdge(ground, def, b2Vec2(-5, 0), b2Vec2(5, 0)), nullptr);
  } else {
    // The ball comes down at x = 1, right on the point shared by the second and third segments, so
    // the joint between two edges is tested as well.
    const std::vector<b2Vec2> points{{-5, 0}, {-1, 0}, {1, 0}, {5, 0}};
    ASSERT_EQ(b2compat::addChain(ground, def, points).fixtures.size(), 3u);
  }
  b2Body* ball = makeBody(world.world(), b2_dynamicBody, b2Vec2(1.0f, -2.0f * param.fallDirection));
  addCircle(ball, 0.25f, 1.0f);
  for (int i = 0; i < 120; ++i) world.step(kStep);

  // Resting against the edge on the side it came from, sunk into the edge's
  // skin by Box2D's usual slop.
  const float side = -param.fallDirection;
  // With Box2D's constants this is 0.25 + 0.01 - 0.005 = 0.255. A ball that passed through would
  // be far off on the other side, with the opposite sign.
  EXPECT_NEAR(side * ball->GetPosition().y, 0.25f + b2_polygonRadius - b2_linearSlop, 0.001f);
}

// Both shapes from both sides. A one-sided edge would stop the ball in only one case of each pair.
INSTANTIATE_TEST_SUITE_P(Box2dEdges, TwoSided,
                         testing::Values(EdgeCase{Shape::edge, -1}, EdgeCase{Shape::edge, 1},
                                         EdgeCase{Shape::chain, -1},
                                         EdgeCase{Shape::chain, 1}));

// Four points give three separate edge fixtures, where edge i runs from point i to point i + 1.
// Box2D's own chain shape is one-sided, so each edge is checked for being two-sided, and each must
// carry the friction, filter and user data of the one definition passed in.
TEST(Box2dEdges, ChainIsOneTwoSidedEdgePerSegmentWithTheChainSettings) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  int owner = 0;
  b2FixtureDef def;
  def.friction = 0.9f;
  def.filter.categoryBits = 0x0002;
  b2compat::setUserData(def, &owner);
  const std::vector<b2Vec2> points{{0, 0}, {1, 0.5f}, {2, 0.5f}, {3, 0}};

  const auto result = b2compat::addChain(ground, def, points);
  ASSERT_TRUE(result);
  ASSERT_EQ(result.fixtures.size(), 3u);
  for (std::size_t i = 0; i < result.fixtures.size(); ++i) {
    const b2Fixture* fixture = result.fixtures[i];
    ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
    const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
    EXPECT_FALSE(edge->m_oneSided);
    EXPECT_EQ(edge->m_vertex1, points[i]);
    EXPECT_EQ(edge->m_vertex2, points[i + 1]);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.9f);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(b2compat::getUserData<int>(result.fixtures[i]), &owner);
  }
}

TEST(Box2dEdges, ChainDropsPointsOnTopOfEachOther) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  LogCapture log;
  // The third point is 0.001 away from the second and counts as the same. The earlier one is kept,
  // so the second edge runs from (1, 0) to (2, 0) without a gap, and three segments become two.
  const std::vector<b2Vec2> points{{0, 0}, {1, 0}, {1, 0.001f}, {2, 0}};
  const auto result = b2compat::addChain(ground, b2FixtureDef(), points, "ridge");
  ASSERT_EQ(result.fixtures.size(), 2u);
  const auto* second = static_cast<const b2EdgeShape*>(result.fixtures[1]->GetShape());
  EXPECT_EQ(second->m_vertex1, b2Vec2(1, 0));
  EXPECT_EQ(second->m_vertex2, b2Vec2(2, 0));
  ASSERT_EQ(log.lines.size(), 1u);
  // The name passed to addChain has to appear in the log, so that the faulty chain can be found.
  EXPECT_NE(log.lines[0].find("ridge"), std::string::npos);
}

// Every refused call must report its own reason, log one line and leave the body without fixtures,
// with no half-built chain.
TEST(Box2dEdges, BadChainsAndEdgesCreateNothing) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  LogCapture log;
  const std::vector<b2Vec2> single{{0, 0}};
  // Enough points by count, but only one remains once duplicates are dropped. That is why it fails
  // as shortEdge, while the list with a single point fails as tooFewVertices.
  const std::vector<b2Vec2> onePoint{{0, 0}, {0, 0}};
  EXPECT_EQ(b2compat::addChain(ground, b2FixtureDef(), single).error,
            b2compat::Error::tooFewVertices);
  EXPECT_EQ(b2compat::addChain(ground, b2FixtureDef(), onePoint).error, b2compat::Error::shortEdge);
  // The same bad points with no body report nullBody, so the body is checked before the points.
  EXPECT_EQ(b2compat::addChain(nullptr, b2FixtureDef(), onePoint).error, b2compat::Error::nullBody);
  EXPECT_EQ(b2compat::addEdge(ground, b2FixtureDef(), b2Vec2(1, 1), b2Vec2(1, 1)), nullptr);
  EXPECT_EQ(b2compat::addEdge(nullptr, b2FixtureDef(), b2Vec2(0, 0), b2Vec2(1, 1)), nullptr);
  EXPECT_EQ(ground->GetFixtureList(), nullptr);
  // One line for each of the five calls above, including the two that only return nullptr.
  EXPECT_EQ(log.lines.size(), 5u);
}

}  // namespace
