// Curved bands: the quarter ring, the nearly straight band of parallel
// ends, no NaN over random poses, and a drawn band read back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/CurvedSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/VertexBuffer.h"
#include "physics_test_support.h"

namespace {

using namespace cocos2d;
using physics_test::FixtureTest;
constexpr int F = CurvedSprite::kFloatsPerVertex;

b2Transform pose(float x, float y, float angle) { return b2Transform(b2Vec2(x, y), b2Rot(angle)); }

std::vector<float> band(const b2Transform& a, const b2Transform& b, float offsetA, float offsetB, float halfWidth,
                        int n, bool flip) {
  std::vector<float> out(static_cast<std::size_t>((2 * n + 2) * F), -99.0f);
  CurvedSprite::buildBand(a, b, offsetA, offsetB, halfWidth, n, flip, out.data());
  return out;
}

TEST(CurvedBand, QuarterRingFromAToB) {
  // A's cross-section lies on the x axis, B's (turned 90°) on x = 4: the
  // arc's centre is (4, 0) and the ends are a quarter circle apart.
  const float radius = 4.0f;
  const float halfWidth = 0.5f;
  const int n = 6;
  const std::vector<float> v = band(pose(0, 0, 0), pose(radius, -radius, b2_pi / 2), 0, 0, halfWidth, n, false);
  for (int k = 0; k <= n; ++k) {
    const float* outer = &v[(2 * k) * F];
    const float* inner = &v[(2 * k + 1) * F];
    EXPECT_NEAR(std::hypot(outer[0] - radius, outer[1]), radius + halfWidth, 1e-4) << k;
    EXPECT_NEAR(std::hypot(inner[0] - radius, inner[1]), radius - halfWidth, 1e-4) << k;
    EXPECT_EQ(outer[2], 0.0f);
    EXPECT_FLOAT_EQ(outer[3], static_cast<float>(k) / n) << k;
    EXPECT_FLOAT_EQ(inner[3], static_cast<float>(k) / n) << k;
    EXPECT_EQ(outer[4], 1.0f);  // centre to the right and no flip: outer edge v 1
    EXPECT_EQ(inner[4], 0.0f);
  }
  // Starts at A's cross-section, ends at B's.
  EXPECT_NEAR(v[0], -halfWidth, 1e-4);
  EXPECT_NEAR(v[1], 0.0f, 1e-4);
  EXPECT_NEAR(v[(2 * n) * F], radius, 1e-4);
  EXPECT_NEAR(v[(2 * n) * F + 1], -radius - halfWidth, 1e-4);
  const std::vector<float> flipped = band(pose(0, 0, 0), pose(radius, -radius, b2_pi / 2), 0, 0, halfWidth, n, true);
  EXPECT_EQ(flipped[4], 0.0f);
  EXPECT_EQ(flipped[F + 4], 1.0f);
}

TEST(CurvedBand, ParallelEndsGiveANearlyStraightBand) {
  const int n = 5;
  const float halfWidth = 0.15f;
  // Both bodies upright, one below the other: their cross-sections are
  // parallel, so the centre sits 1000 units from the midpoint along A's x axis.
  const std::vector<float> v = band(pose(0, 0, 0), pose(0.5f, -3, 0), 0.0f, 0.0f, halfWidth, n, false);
  const b2Vec2 centre(1000.25f, -1.5f);
  EXPECT_NEAR((b2Vec2(v[0], v[1]) - centre).Length(), centre.Length() + halfWidth, 1e-2);
  for (int k = 0; k <= n; ++k) {
    const float t = static_cast<float>(k) / n;
    // Outer and inner edge close to the straight band from (0, 0) to (0.5, −3).
    EXPECT_NEAR(v[(2 * k) * F], 0.5f * t - halfWidth, 0.02f) << k;
    EXPECT_NEAR(v[(2 * k + 1) * F], 0.5f * t + halfWidth, 0.02f) << k;
    EXPECT_NEAR(v[(2 * k) * F + 1], -3.0f * t, 0.02f) << k;
  }
}

TEST(CurvedBand, NoNaNOverRandomPoses) {
  std::mt19937 random(20261217);
  std::uniform_real_distribution<float> position(-50.0f, 50.0f);
  std::uniform_real_distribution<float> angle(-10.0f, 10.0f);
  std::uniform_real_distribution<float> offset(-2.0f, 2.0f);
  std::uniform_int_distribution<int> segments(1, 12);
  std::vector<float> out(2 * 13 * F + 2 * F);
  for (int trial = 0; trial < 20000; ++trial) {
    b2Transform a = pose(position(random), position(random), angle(random));
    b2Transform b = pose(position(random), position(random), angle(random));
    // Now and then the awkward cases: same pose, same angle, tiny gaps.
    if (trial % 7 == 0) b = a;
    if (trial % 11 == 0) b.q = a.q;
    if (trial % 13 == 0) b.p = a.p + b2Vec2(1e-6f, 0);
    const int n = segments(random);
    CurvedSprite::buildBand(a, b, offset(random), offset(random), 0.15f, n, trial % 2 == 0, out.data());
    for (int i = 0; i < (2 * n + 2) * F; ++i) ASSERT_TRUE(std::isfinite(out[i])) << "trial " << trial << " value " << i;
  }
}

class CurvedSpriteTest : public FixtureTest {
 protected:
  void SetUp() override {
    FixtureTest::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path shaders = physics_test::fixtures().parent_path().parent_path().parent_path().parent_path() /
                                          "Resources" / "shaders";
    auto* program = new CCGLProgram();
    ASSERT_TRUE(program->initWithVertexShaderFilename((shaders / "curvedsprite.vsh").c_str(),
                                                      (shaders / "curvedsprite.fsh").c_str()));
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    CCShaderCache::sharedShaderCache()->addProgram(program, "curved_sprite_shader");
    program->release();
  }

  b2Body* body(float x, float y, float angle) {
    b2BodyDef def;
    def.position.Set(x, y);
    def.angle = angle;
    return world.world->CreateBody(&def);
  }

  PhysicsWorld world{b2Vec2(0, 0), nullptr, nullptr};
};

TEST_F(CurvedSpriteTest, CreationSetsUpBufferTextureAndProgram) {
  CurvedSprite* vine = CurvedSprite::create("vine", body(0, 0, 0), body(1, 0, 0), 0, 0, 0.15f, 5, false);
  ASSERT_NE(vine, nullptr);
  EXPECT_EQ(vine->vertexCount(), 12);
  ASSERT_NE(vine->vertexBuffer(), nullptr);
  EXPECT_EQ(vine->vertexBuffer()->stride(), 20u);
  EXPECT_EQ(vine->vertexBuffer()->enabledAttributeMask(), 5u);
  EXPECT_EQ(vine->getShaderProgram(), CCShaderCache::sharedShaderCache()->programForKey("curved_sprite_shader"));
  EXPECT_EQ(vine->body, vine->bodyA);
  vine->setColor(ccc3(255, 51, 0));
  EXPECT_FLOAT_EQ(vine->color[0], 1.0f);
  EXPECT_FLOAT_EQ(vine->color[1], 0.2f);
  EXPECT_FLOAT_EQ(vine->color[2], 0.0f);
  EXPECT_FLOAT_EQ(vine->color[3], 1.0f);
}

TEST_F(CurvedSpriteTest, DrawnBandShowsBetweenTheBodies) {
  // Two upright bodies, one 40 pixels above the other: a straight band 8
  // pixels wide between them.
  CurvedSprite* vine = CurvedSprite::create("vine", body(32, 52, 0), body(32, 12, 0), 0, 0, 4.0f, 5, false);
  ASSERT_NE(vine, nullptr);
  harness->scene()->addChild(vine);
  harness->drawFrame();
  const ccColor4B green = ccc4(0, 200, 0, 255);
  EXPECT_TRUE(colorNear(harness->pixelAt(32, 32), green, 3));
  EXPECT_TRUE(colorNear(harness->pixelAt(30, 20), green, 3));
  EXPECT_FALSE(colorNear(harness->pixelAt(20, 32), green, 3));
  EXPECT_FALSE(colorNear(harness->pixelAt(44, 32), green, 3));
  EXPECT_FALSE(colorNear(harness->pixelAt(32, 58), green, 3));
  // B turned a quarter and moved: the band becomes a quarter ring around
  // (12, 52), and the geometry follows on the next draw.
  vine->bodyB->SetTransform(b2Vec2(12, 32), b2_pi / 2);
  harness->drawFrame();
  EXPECT_TRUE(colorNear(harness->pixelAt(26, 38), green, 3));
  EXPECT_FALSE(colorNear(harness->pixelAt(32, 16), green, 3));
  harness->scene()->removeChild(vine, true);
}

// Destroying the second body through the world must release the band from
// it too: afterwards it forgets both bodies and draws nothing.
TEST_F(CurvedSpriteTest, DestroyingEitherBodyReleasesTheBandFromBoth) {
  for (int destroyed : {0, 1}) {
    SCOPED_TRACE(destroyed);
    b2Body* a = body(32, 52, 0);
    b2Body* b = body(32, 12, 0);
    CurvedSprite* vine = CurvedSprite::create("vine", a, b, 0, 0, 4.0f, 5, false);
    ASSERT_NE(vine, nullptr);
    world.addSprite(vine);
    EXPECT_TRUE(vine->readsBody(a));
    EXPECT_TRUE(vine->readsBody(b));
    EXPECT_FALSE(vine->readsBody(nullptr));
    harness->scene()->addChild(vine);
    world.destroyBody(destroyed == 0 ? a : b);
    EXPECT_EQ(vine->bodyA, nullptr);
    EXPECT_EQ(vine->bodyB, nullptr);
    EXPECT_EQ(vine->body, nullptr);
    EXPECT_FALSE(vine->drawEnabled);
    harness->drawFrame();
    EXPECT_FALSE(colorNear(harness->pixelAt(32, 32), ccc4(0, 200, 0, 255), 3)) << "nothing drawn";
    harness->scene()->removeChild(vine, true);
    world.destroyBody(destroyed == 0 ? b : a);
  }
}

}  // namespace
