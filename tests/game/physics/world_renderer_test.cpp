// The physics debug renderer: draw calls per shape, the transform axes, and
// the world drawn through Box2D's debug-draw interface.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/PhysicsWorld.h"
#include "physics_test_support.h"
#include "world/WorldRenderer.h"

namespace {

using namespace cocos2d;
using physics_test::DrawHook;
using physics_test::FixtureTest;

struct Segment {
  b2Vec2 from;
  b2Vec2 to;
  b2Color color;
};

// Records each segment before passing it on to the base class. Because DrawSegment is virtual, the
// segments that WorldRenderer draws for its own transforms and solid circles land here too, in
// drawing order.
class RecordingRenderer : public WorldRenderer {
 public:
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
    segments.push_back({p1, p2, color});
    WorldRenderer::DrawSegment(p1, p2, color);
  }
  std::vector<Segment> segments;
};

class WorldRendererTest : public FixtureTest {
 protected:
  template <class Fn>
  unsigned draws(Fn&& fn) {
    // The counter keeps running across the whole process, so the result is the difference around
    // the call and earlier draws do not matter.
    const unsigned before = g_uNumberOfDraws;
    fn();
    return g_uNumberOfDraws - before;
  }
};

TEST_F(WorldRendererTest, CountsOneDrawPerCall) {
  WorldRenderer renderer;
  EXPECT_EQ(renderer.GetFlags(), static_cast<uint32>(b2Draw::e_shapeBit | b2Draw::e_jointBit));
  const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const b2Color red(1, 0, 0);
  EXPECT_EQ(draws([&] { renderer.DrawPolygon(square, 4, red); }), 1u);
  EXPECT_EQ(draws([&] { renderer.DrawSolidPolygon(square, 4, red); }), 2u);
  EXPECT_EQ(draws([&] { renderer.DrawCircle(b2Vec2(0, 0), 1, red); }), 1u);
  // The three draws include the radius line, which goes through DrawSegment as the next test
  // shows.
  EXPECT_EQ(draws([&] { renderer.DrawSolidCircle(b2Vec2(0, 0), 1, b2Vec2(1, 0), red); }), 3u);
  EXPECT_EQ(draws([&] { renderer.DrawSegment(b2Vec2(0, 0), b2Vec2(1, 1), red); }), 1u);
  EXPECT_EQ(draws([&] { renderer.DrawTransform(b2Transform(b2Vec2(0, 0), b2Rot(0))); }), 2u);
  EXPECT_EQ(draws([&] { renderer.DrawPoint(b2Vec2(0, 0), 4, red); }), 1u);
  EXPECT_EQ(draws([&] { renderer.DrawAABB(b2AABB{b2Vec2(0, 0), b2Vec2(1, 1)}, red); }), 1u);
  EXPECT_EQ(draws([&] { renderer.DrawString(0, 0, "ignored"); }), 0u);
}

TEST_F(WorldRendererTest, TransformAxesAreRedAndGreen) {
  RecordingRenderer renderer;
  renderer.DrawTransform(b2Transform(b2Vec2(0, 0), b2Rot(0)));
  ASSERT_EQ(renderer.segments.size(), 2u);
  const Segment& x = renderer.segments[0];
  const Segment& y = renderer.segments[1];
  EXPECT_EQ(x.from, b2Vec2(0, 0));
  // With no rotation the x axis is (1, 0), so an end at 0.4 gives the drawn axis length in world
  // units.
  EXPECT_FLOAT_EQ(x.to.x, 0.4f);
  EXPECT_FLOAT_EQ(x.to.y, 0.0f);
  EXPECT_EQ(x.color.r, 1.0f);
  EXPECT_EQ(x.color.g, 0.0f);
  EXPECT_FLOAT_EQ(y.to.x, 0.0f);
  EXPECT_FLOAT_EQ(y.to.y, 0.4f);
  EXPECT_EQ(y.color.g, 1.0f);
  EXPECT_EQ(y.color.r, 0.0f);
  renderer.segments.clear();
  renderer.DrawSolidCircle(b2Vec2(1, 2), 3, b2Vec2(0, 1), b2Color(0, 0, 1));
  ASSERT_EQ(renderer.segments.size(), 1u);  // the radius line
  // The line runs from the centre along the axis for one radius: (1, 2) + 3 × (0, 1) = (1, 5).
  EXPECT_EQ(renderer.segments[0].to, b2Vec2(1, 5));
}

TEST_F(WorldRendererTest, DrawsTheWorldsShapesScaledByTheRatio) {
  // Declared before the world that holds its address, so it is destroyed after it.
  WorldRenderer renderer(4.0f);
  PhysicsWorld world(b2Vec2(0, -10), nullptr, &renderer);
  b2BodyDef def;
  def.position.Set(6, 6);  // 24, 24 on screen
  b2Body* body = world.world->CreateBody(&def);
  b2PolygonShape box;
  // SetAsBox takes half extents: the box is 4 units wide, and at ratio 4 it covers pixels 16 to 32
  // on both axes.
  box.SetAsBox(2, 2);  // 16 × 16 pixels
  body->CreateFixture(&box, 1);
  unsigned drawn = 0;
  // The world has to be drawn while a frame is being rendered, so a node in the scene makes the
  // call. Its lambda refers to locals of this test.
  harness->scene()->addChild(DrawHook::create([&] {
    const unsigned before = g_uNumberOfDraws;
    world.world->DebugDraw();
    drawn = g_uNumberOfDraws - before;
  }));
  harness->drawFrame();
  EXPECT_EQ(drawn, 2u);  // one static box: fill and outline
  const ccColor4B inside = harness->pixelAt(24, 24);
  const ccColor4B outside = harness->pixelAt(48, 48);
  EXPECT_GT(inside.r + inside.g + inside.b, 30);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
  // Pixel 10 lies left of the box's edge at 16, so a box drawn too large or off its place shows up
  // here.
  EXPECT_EQ(harness->pixelAt(10, 24).g, 0);
  // Removes the hook before the locals it refers to go out of scope.
  harness->scene()->removeAllChildrenWithCleanup(true);
}

}  // namespace
