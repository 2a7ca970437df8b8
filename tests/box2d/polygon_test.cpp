// Polygons of up to 16 vertices, in the given vertex order, checked as the
// game's data expects, split into pieces that together are the whole outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics_fixtures.h"

namespace {

using namespace b2test;
using b2compat::Error;

// Density 1 makes a body's mass equal its area, which the outline test compares directly. The
// shape stays unset, since addPolygon receives the vertices separately.
b2FixtureDef plainDef() {
  b2FixtureDef def;
  def.density = 1.0f;
  return def;
}

// ---- Acceptance and refusal ----

struct OutlineCase {
  // Doubles as the gtest parameter name, so it must be unique and hold just letters, digits and
  // underscores. The refusal test also searches for it in the log line.
  const char* name;
  std::vector<b2Vec2> vertices;
  Error expected;
  bool onlyItsCutIsDegenerate = false;  // the outline itself passes checkPolygon
};

// gtest finds this by argument-dependent lookup and prints the name instead of the object's raw
// bytes.
void PrintTo(const OutlineCase& outline, std::ostream* out) { *out << outline.name; }

// Vertex 0 and `straight` more vertices on one line, closed by a shallow arc.
std::vector<b2Vec2> straightRunFromVertexZero(int count, int straight) {
  std::vector<b2Vec2> vertices{{0, 0}};
  // With count 9 and straight 5 the arc gets 3 vertices, at x = 2.5, 5 and 7.5 below the axis. The
  // run then comes back along y = 0 through x = 10, 8, 6, 4 and 2, so 1 + 3 + 5 = 9 vertices go
  // round counter-clockwise and the run ends at vertex 0.
  const int arc = count - 1 - straight;
  for (int i = 1; i <= arc; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(arc + 1);
    vertices.emplace_back(10.0f * t, -std::sin(kPi * t));
  }
  for (int i = straight; i >= 1; --i) {
    vertices.emplace_back(10.0f * static_cast<float>(i) / static_cast<float>(straight), 0.0f);
  }
  return vertices;
}

// Takes its argument by value, so the reversal works on a copy. It expects a counter-clockwise
// outline, and vertex 0 ends up last.
std::vector<b2Vec2> clockwise(std::vector<b2Vec2> vertices) {
  std::reverse(vertices.begin(), vertices.end());
  return vertices;
}

std::vector<OutlineCase> outlineCases() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The short-edge cases scale with Box2D's slop: an edge of 0.6 slop must pass and one of 0.4
  // slop must be refused, which pins the limit between the two.
  const float slop = b2_linearSlop;
  return {
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, Error::none},
      {"eight", regularPolygon(8, 1.0f), Error::none},
      {"nine", regularPolygon(9, 1.0f), Error::none},
      {"sixteen", regularPolygon(16, 2.0f), Error::none},
      {"collinear_run", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, Error::none},
      {"edge_just_long_enough", {{0, 0}, {0.6f * slop, 0}, {0.3f, 0.5f}}, Error::none},
      {"two", {{0, 0}, {1, 0}}, Error::tooFewVertices},
      {"empty", {}, Error::tooFewVertices},
      {"seventeen", regularPolygon(17, 2.0f), Error::tooManyVertices},
      {"clockwise_square", clockwise({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Error::clockwise},
      {"clockwise_twelve", clockwise(regularPolygon(12, 1.0f)), Error::clockwise},
      {"arrow", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 1}, {0, 1}}, Error::notConvex},
      {"bow_tie", {{0, 0}, {2, 1}, {2, 0}, {0, 2}}, Error::notConvex},
      {"all_on_a_line", {{0, 0}, {1, 0}, {2, 0}}, Error::zeroArea},
      {"repeated_vertex", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, Error::shortEdge},
      {"tiny_edge", {{0, 0}, {0.4f * slop, 0}, {0.3f, 0.5f}}, Error::shortEdge},
      {"not_a_number", {{0, 0}, {1, nan}, {0, 1}}, Error::notFinite},
      // Straight runs through vertex 0: cut so that no piece is flat...
      {"straight_run_nine", straightRunFromVertexZero(9, 5), Error::none},
      {"straight_run_sixteen", straightRunFromVertexZero(16, 6), Error::none},
      // ...unless every cut has one.
      {"straight_run_too_long", straightRunFromVertexZero(16, 13), Error::zeroArea, true},
  };
}

float shoelaceArea(const std::vector<b2Vec2>& vertices) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Each cross product is twice the signed area of the triangle formed with the origin, and the
    // modulo closes the last edge. Counter-clockwise outlines come out positive: the triangle
    // (0,0), (1,0), (0,1) sums to 1 and returns 0.5.
    twice += b2Cross(vertices[i], vertices[(i + 1) % vertices.size()]);
  }
  return 0.5f * twice;
}

class Outlines : public testing::TestWithParam<OutlineCase> {};

TEST_P(Outlines, AcceptedOrRefusedWithOneLogLine) {
  const OutlineCase& outline = GetParam();
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  // Starts after the world and body exist, so their creation cannot add to the lines counted
  // below.
  LogCapture log;

  const b2compat::PolygonResult result =
      b2compat::addPolygon(body, plainDef(), outline.vertices, outline.name);

  EXPECT_EQ(result.error, outline.expected) << b2compat::describe(result.error);
  // The separate check sees the outline but not its cut, so a case refused just for a flat piece
  // must still pass here. It runs before the log is examined, so the line counts below also
  // require it to log nothing.
  EXPECT_EQ(b2compat::checkPolygon(outline.vertices),
            outline.onlyItsCutIsDegenerate ? Error::none : outline.expected);
  if (outline.expected == Error::none) {
    EXPECT_FALSE(result.fixtures.empty());
    EXPECT_NEAR(body->GetMass(), shoelaceArea(outline.vertices), 1e-4f);  // density 1
    EXPECT_EQ(fixtureCount(body), static_cast<int>(result.fixtures.size()));
    EXPECT_TRUE(log.lines.empty());
  } else {
    // Refusal is all or nothing: no piece may be returned, and none may stay behind on the body,
    // even where the outline passed and its cut failed.
    EXPECT_TRUE(result.fixtures.empty());
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    // An assertion that stops the test, because the next line indexes the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(outline.name), std::string::npos) << log.lines[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Box2dPolygon, Outlines, testing::ValuesIn(outlineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Box2dPolygon, NullBodyIsRefused) {
  LogCapture log;
  // The outline itself is valid, so the null body is the sole ground for refusal.
  const auto result = b2compat::addPolygon(nullptr, plainDef(), regularPolygon(5, 1.0f), "lid");
  EXPECT_EQ(result.error, Error::nullBody);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Box2dPolygon, UpToEightVerticesKeepTheirOrder) {
  b2compat::World world(b2Vec2(0, 0));
  for (int count = 3; count <= 8; ++count) {
    b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
    // Vertex 0 at the top: a hull would start elsewhere.
    const auto vertices = regularPolygon(count, 1.0f, b2Vec2(0, 0), kPi / 2);
    const auto result = b2compat::addPolygon(body, plainDef(), vertices);
    ASSERT_EQ(result.fixtures.size(), 1u);
    const auto* shape = static_cast<const b2PolygonShape*>(result.fixtures[0]->GetShape());
    // Stops the test on a wrong count, since the loop below reads that many vertices from the
    // shape.
    ASSERT_EQ(shape->m_count, count);
    for (int i = 0; i < count; ++i) {
      // Compared exactly, without tolerance: the vertices must arrive unchanged as well as in
      // order.
      EXPECT_EQ(shape->m_vertices[i].x, vertices[static_cast<std::size_t>(i)].x);
      EXPECT_EQ(shape->m_vertices[i].y, vertices[static_cast<std::size_t>(i)].y);
    }
    EXPECT_TRUE(shape->Validate());
  }
}

// ---- Split outlines weigh what the whole outline weighs ----

class SplitOutline : public testing::TestWithParam<int> {};

TEST_P(SplitOutline, PiecesTogetherAreTheAnalyticPolygon) {
  const int count = GetParam();
  const float radius = 1.5f;
  const float density = 2.0f;
  // Off the body's origin, so that the centre of mass and the inertia depend on where the pieces
  // lie and not just on their size.
  const b2Vec2 centre(0.7f, -0.4f);
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(3, 2));
  b2FixtureDef def = plainDef();
  def.density = density;

  const auto result =
      b2compat::addPolygon(body, def, regularPolygon(count, radius, centre, 0.3f));
  ASSERT_TRUE(result);
  // This is (count - 2) / 6 rounded up: an outline divides into count - 2 triangles, and a piece
  // of 8 vertices covers 6 of them. Fourteen vertices give 17 / 6 = 2 pieces, fifteen give 18 / 6
  // = 3.
  EXPECT_EQ(static_cast<int>(result.fixtures.size()), (count - 2 + 5) / 6);
  for (b2Fixture* piece : result.fixtures) {
    const auto* shape = static_cast<const b2PolygonShape*>(piece->GetShape());
    EXPECT_LE(shape->m_count, 8);
    EXPECT_TRUE(shape->Validate());
  }

  const double n = count;
  // The polygon is n equal triangles meeting at the centre. For 12 vertices of radius 1.5 the area
  // is 6.75, so the mass at density 2 is 13.5.
  const double area = 0.5 * n * radius * radius * std::sin(2.0 * std::numbers::pi / n);
  const double mass = density * area;
  const double inertiaAboutCentre =
      mass * radius * radius * (2.0 + std::cos(2.0 * std::numbers::pi / n)) / 6.0;
  const double centreSquared = centre.x * centre.x + centre.y * centre.y;
  EXPECT_NEAR(body->GetMass(), mass, 1e-4 * mass);
  EXPECT_NEAR(body->GetLocalCenter().x, centre.x, 1e-4);
  EXPECT_NEAR(body->GetLocalCenter().y, centre.y, 1e-4);
  // GetInertia is taken about the body's origin, not its centre of mass, so the parallel-axis term
  // is added. For 12 vertices that is about 14.51 + 13.5 * 0.65 = 23.28.
  EXPECT_NEAR(body->GetInertia(), inertiaAboutCentre + mass * centreSquared, 1e-3);
  EXPECT_NEAR(result.centroid.x, centre.x, 1e-4);
  EXPECT_NEAR(result.centroid.y, centre.y, 1e-4);
}

// Range leaves out its end, so this runs 9 to 16 vertices: from the first count that needs a split
// up to the largest accepted.
INSTANTIATE_TEST_SUITE_P(Box2dPolygon, SplitOutline, testing::Range(9, 17));

// The centroid the sensors stretch about: weighted by area, so a trapezium's
// lies below its corners' average; an outline without area falls back to
// the average of its points instead of dividing by zero.
TEST(Box2dPolygon, AreaCentroidWeighsByAreaAndFallsBackToTheAverage) {
  struct Case {
    const char* name;
    std::vector<b2Vec2> vertices;
    b2Vec2 expected;
  };
  // The trapezium has parallel sides 4 and 2 at height 3, so its centroid lies at 3 / 3 * (4 + 2 *
  // 2) / (4 + 2) = 4/3, while its corners average 1.5. The clockwise square must give the same
  // centre as the other one: winding may not flip the result.
  const Case cases[] = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1, 1}},
      {"trapezium", {{0, 0}, {4, 0}, {3, 3}, {1, 3}}, {2, 4.0f / 3.0f}},
      {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {1, 1}},
      {"points on a line", {{0, 0}, {1, 1}, {5, 5}}, {2, 2}},
      {"one point", {{3, -4}}, {3, -4}},
      {"empty", {}, {0, 0}},
  };
  for (const Case& c : cases) {
    const b2Vec2 centroid = b2compat::areaCentroid(c.vertices);
    EXPECT_NEAR(centroid.x, c.expected.x, 1e-5) << c.name;
    EXPECT_NEAR(centroid.y, c.expected.y, 1e-5) << c.name;
  }
}

TEST(Box2dPolygon, EveryPieceSharesTheFixtureSettings) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  // Serves just as a distinct address to recognise in the user data; its value is not read.
  int owner = 0;
  b2FixtureDef def;
  // The settings below all differ from b2FixtureDef's defaults, so a piece that lost one would
  // show it.
  def.density = 2.5f;
  def.friction = 0.3f;
  def.restitution = 0.2f;
  def.isSensor = true;
  def.filter.categoryBits = 0x0004;
  def.filter.maskBits = 0x00f0;
  def.filter.groupIndex = -3;
  b2compat::setUserData(def, &owner);

  const auto result = b2compat::addPolygon(body, def, regularPolygon(16, 1.0f));
  ASSERT_EQ(result.fixtures.size(), 3u);
  for (b2Fixture* piece : result.fixtures) {
    EXPECT_FLOAT_EQ(piece->GetDensity(), 2.5f);
    EXPECT_FLOAT_EQ(piece->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(piece->GetRestitution(), 0.2f);
    EXPECT_TRUE(piece->IsSensor());
    EXPECT_EQ(piece->GetFilterData().categoryBits, 0x0004);
    EXPECT_EQ(piece->GetFilterData().maskBits, 0x00f0);
    EXPECT_EQ(piece->GetFilterData().groupIndex, -3);
    EXPECT_EQ(b2compat::getUserData<int>(piece), &owner);
  }
}

// ---- Bodies meet the exact outline ----

// Distance from p to the closed outline.
float distanceToOutline(const std::vector<b2Vec2>& outline, b2Vec2 p) {
  float best = b2_maxFloat;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const b2Vec2 a = outline[i];
    const b2Vec2 ab = outline[(i + 1) % outline.size()] - a;
    // Projects p onto the edge and clamps to its ends, so a point past a corner is measured to
    // that corner. Edges must have length, or the division is by zero. The distance carries no
    // sign: points inside the outline also give a positive value.
    const float t = std::clamp(b2Dot(p - a, ab) / b2Dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, (p - (a + t * ab)).Length());
  }
  return best;
}

// Radius of a regular polygon (vertex 0 at startAngle) in direction angle.
float outlineRadius(int count, float radius, float startAngle, float angle) {
  const float sector = 2.0f * kPi / static_cast<float>(count);
  // fmod keeps the sign of its first operand, so an angle before startAngle comes out negative and
  // is moved up one sector. With 12 vertices, angle 0.01 and start 0.3 give -0.29, then about
  // 0.234.
  float offset = std::fmod(angle - startAngle, sector);
  if (offset < 0.0f) offset += sector;
  // The distance from the centre to an edge's middle, divided by the cosine of the angle away from
  // that middle. At a vertex the two cosines cancel and the full radius is returned.
  return radius * std::cos(sector / 2.0f) / std::cos(offset - sector / 2.0f);
}

class OutlineContact : public testing::TestWithParam<int> {};

TEST_P(OutlineContact, RayCastsHitTheOutline) {
  const int count = GetParam();
  const float radius = 1.5f;
  const float start = 0.3f;
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  const auto outline = regularPolygon(count, radius, b2Vec2(0, 0), start);
  ASSERT_TRUE(b2compat::addPolygon(body, plainDef(), outline));

  for (int i = 0; i < 72; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / 72.0f + 0.01f;
    const b2Vec2 direction(std::cos(angle), std::sin(angle));
    b2RayCastInput input;
    input.p1 = 4.0f * direction;
    input.p2 = b2Vec2(0, 0);
    input.maxFraction = 1.0f;
    // Hits have fractions up to 1, so 2 marks a ray that met no piece, and the assertion after the
    // loop catches it. The smallest fraction over the pieces is where the ray enters the whole
    // outline.
    float nearest = 2.0f;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      b2RayCastOutput output;
      if (f->RayCast(&output, input, 0)) nearest = std::min(nearest, output.fraction);
    }
    ASSERT_LT(nearest, 1.0f) << "angle " << angle;
    // The ray runs from radius 4 to the centre, so a fraction of 0.6375 means a hit at radius 4 *
    // 0.3625 = 1.45.
    const float hitRadius = 4.0f * (1.0f - nearest);
    EXPECT_NEAR(hitRadius, outlineRadius(count, radius, start, angle), 1e-4f) << "angle " << angle;
  }
}

TEST_P(OutlineContact, DroppedCirclesRestOnTheOutline) {
  const int count = GetParam();
  const float ball = 0.25f;
  const auto outline = regularPolygon(count, 1.5f, b2Vec2(0, 0), 0.3f);
  // Onto every edge, near both ends and in the middle, falling along its normal.
  for (std::size_t edge = 0; edge < outline.size(); ++edge) {
    const b2Vec2 a = outline[edge];
    const b2Vec2 b = outline[(edge + 1) % outline.size()];
    // Crossing a vector with a positive scalar turns it clockwise by 90 degrees, which points
    // outward on a counter-clockwise outline: a bottom edge along (1, 0) gives (0, -1).
    b2Vec2 normal = b2Cross(b - a, 1.0f);
    normal.Normalize();
    for (const float along : {0.15f, 0.5f, 0.85f}) {
      // Gravity is turned to pull straight into this edge, and a fresh world for each drop keeps
      // earlier balls out of the way.
      b2compat::World world(-10.0f * normal);
      b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
      ASSERT_TRUE(b2compat::addPolygon(ground, plainDef(), outline));
      const b2Vec2 target = a + along * (b - a);
      b2Body* circle = makeBody(world.world(), b2_dynamicBody, target + 1.0f * normal);
      addCircle(circle, ball, 1.0f);
      // The ball's surface starts 0.75 above the edge and lands after roughly 0.4 s; the 90 steps
      // cover 1.5 s, which leaves time to settle.
      for (int s = 0; s < 90; ++s) world.step(kStep);

      // Resting in the polygon's skin, on the edge it fell on.
      const b2Vec2 centre = circle->GetPosition();
      const float gap = distanceToOutline(outline, centre) - ball;
      EXPECT_GE(gap, -0.001f) << "edge " << edge << " at " << along;
      EXPECT_LE(gap, b2_polygonRadius) << "edge " << edge << " at " << along;
      // The height above this edge must agree with the distance to the nearest part of the
      // outline, which shows that the ball rests on this edge and not on a neighbour.
      EXPECT_NEAR(b2Dot(centre - target, normal), ball + gap, 1e-3f);
      // No sliding along the edge, as a bump where two pieces meet would cause. The edge vector is
      // not normalised, so the tolerance applies to drift times edge length.
      EXPECT_NEAR(b2Dot(centre - target, b - a), 0.0f, 1e-3f);
    }
  }
}

// Twelve vertices make two pieces and sixteen make three, so both ways of splitting are met by
// rays and balls.
INSTANTIATE_TEST_SUITE_P(Box2dPolygon, OutlineContact, testing::Values(12, 16));

}  // namespace
