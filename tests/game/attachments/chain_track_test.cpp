// The chain band around a tracked vehicle's wheels: its buffers, the band's
// shape at straight, sharp and degenerate wheels, how its texture runs, the
// double buffering, the side flags, the mud tint and its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "attachment_support.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/VertexBuffer.h"
#include "vehicles/attachments/ChainTrack.h"

using attachment_test::GroundStage;

namespace {

class ChainTrackTest : public attachment_test::GLScene {
 protected:
  // Wheel sprites on static bodies at the given points (pixels of the scene
  // root, which is also the band's reference frame here).
  std::vector<PhysicsSprite*> wheelsAt(const std::vector<b2Vec2>& points) {
    std::vector<PhysicsSprite*> sprites;
    for (const b2Vec2& p : points) {
      b2BodyDef def;
      def.position = p;
      auto* sprite = new PhysicsSprite();
      sprite->init();
      sprite->body = physics.world->CreateBody(&def);
      held.push_back(sprite);  // the vehicle's layer would hold them
      sprites.push_back(sprite);
    }
    return sprites;
  }
  ChainTrack* track(const std::vector<b2Vec2>& points) {
    wheels = wheelsAt(points);
    reference = cocos2d::CCNode::create();
    harness->scene()->addChild(reference);
    ChainTrack* t = ChainTrack::create(&stage, reference, wheels.data(), static_cast<int>(wheels.size()));
    harness->scene()->addChild(t);
    return t;
  }
  static b2Vec2 at(VertexBuffer* buffer, std::size_t i) { return b2Vec2(buffer->vertex(i)[0], buffer->vertex(i)[1]); }
  // Six wheels round a hexagon of radius 34 about the middle of the screen.
  static std::vector<b2Vec2> hexagon() {
    std::vector<b2Vec2> points;
    for (int k = 0; k < 6; ++k) {
      const float a = static_cast<float>(k) * b2_pi / 3.0f;  // anticlockwise: the band goes outside
      points.emplace_back(80.0f + 34.0f * std::cos(a), 60.0f + 34.0f * std::sin(a));
    }
    return points;
  }

  void TearDown() override {
    if (harness && harness->ok()) harness->scene()->removeAllChildrenWithCleanup(true);
    for (PhysicsSprite* sprite : held) sprite->release();
    held.clear();
    GLScene::TearDown();
  }

  PhysicsWorld physics{b2Vec2(0.0f, 0.0f), nullptr, nullptr};
  GroundStage stage;
  std::vector<PhysicsSprite*> held;
  std::vector<PhysicsSprite*> wheels;
  cocos2d::CCNode* reference = nullptr;
};

TEST_F(ChainTrackTest, TenVerticesAWheelInBuffersWithRoomForOneMore) {
  ChainTrack& t = *track(hexagon());
  EXPECT_EQ(t.linkCount, 6);
  EXPECT_EQ(t.vertexCount, 60);
  for (const auto& buffer : t.buffers) {
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->vertexCount(), 70u);
    EXPECT_EQ(buffer->byteSize(), 70u * 5u * sizeof(float));
  }
  EXPECT_FLOAT_EQ(t.thickness, 10.2f);
  EXPECT_FLOAT_EQ(t.innerOffset, 10.26f);
  EXPECT_EQ(t.textureScroll, 0.0f);
  EXPECT_EQ(t.mudTravel, 0.0f);
}

TEST_F(ChainTrackTest, BandIsStraightOverAWheelInLineWithItsNeighbours) {
  // A loop whose bottom run passes three wheels in a line.
  ChainTrack& t = *track({{0, 0}, {10, 0}, {20, 0}, {10, 20}});
  VertexBuffer* band = t.drawnBuffer();
  // Wheel 1's four pairs all point straight down: the same two points.
  for (std::size_t pair = 0; pair < 4; ++pair) {
    const b2Vec2 inner = at(band, 10 + 2 * pair);
    const b2Vec2 outer = at(band, 11 + 2 * pair);
    EXPECT_NEAR(inner.x, 10.0f, 1e-4f) << pair;
    EXPECT_NEAR(inner.y, -10.26f, 1e-4f) << pair;
    EXPECT_NEAR(outer.x, 10.0f, 1e-4f) << pair;
    EXPECT_NEAR(outer.y, -20.46f, 1e-4f) << pair;
  }
  // A real corner turns in steps: wheel 0's first and last directions differ.
  EXPECT_GT((at(band, 0) - at(band, 6)).Length(), 1.0f);
}

TEST_F(ChainTrackTest, ZeroLengthRunStaysAZeroVectorInsteadOfNaN) {
  ChainTrack& t = *track({{0, 0}, {0, 0}, {20, 0}, {10, 20}});
  for (VertexBuffer* buffer : {t.drawnBuffer(), t.filledBuffer()}) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(t.vertexCount); ++i)
      ASSERT_TRUE(attachment_test::finite(buffer->vertex(i), 5)) << i;
  }
  // Wheel 0's outgoing run has no length: its last direction is zero, so
  // that pair sits on the wheel.
  VertexBuffer* band = t.drawnBuffer();
  EXPECT_EQ(at(band, 6), b2Vec2(0.0f, 0.0f));
  EXPECT_EQ(at(band, 7), b2Vec2(0.0f, 0.0f));
}

TEST_F(ChainTrackTest, TextureRunsOneRepeatPerTwentyUnitsFromTheScrollPlusTwo) {
  ChainTrack& t = *track({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
  t.textureScroll = -0.7f;
  t.updateGeometry(false);
  VertexBuffer* band = t.filledBuffer();
  EXPECT_FLOAT_EQ(band->vertex(0)[3], 1.3f);
  for (std::size_t pair = 0; pair < 20; ++pair) {
    const float* inner = band->vertex(2 * pair);
    const float* outer = band->vertex(2 * pair + 1);
    EXPECT_EQ(inner[3], outer[3]) << "a pair shares its u";
    EXPECT_FLOAT_EQ(inner[4], 0.05f);
    EXPECT_FLOAT_EQ(outer[4], 0.95f);
  }
  // Wheel 0 to wheel 1 is a straight run of 40 units along the band's middle: two repeats.
  EXPECT_NEAR(band->vertex(9)[3] - band->vertex(7)[3], 2.0f, 1e-4f);
  for (std::size_t pair = 1; pair < 20; ++pair) EXPECT_GE(band->vertex(2 * pair)[3], band->vertex(2 * pair - 2)[3]);
}

TEST_F(ChainTrackTest, DrawnBufferHoldsThePreviousUpdatesGeometry) {
  ChainTrack& t = *track(hexagon());
  const b2Vec2 before = at(t.filledBuffer(), 0);
  EXPECT_EQ(at(t.drawnBuffer(), 0), before) << "both filled at creation";
  wheels[0]->body->SetTransform(wheels[0]->body->GetPosition() + b2Vec2(5.0f, 0.0f), 0.0f);
  const int drawn = t.currentBuffer;
  t.updateGeometry(false);
  EXPECT_NE(t.currentBuffer, drawn);
  EXPECT_EQ(at(t.drawnBuffer(), 0), before) << "this frame draws last frame's band";
  EXPECT_NE(at(t.filledBuffer(), 0), before);
  t.updateGeometry(false);
  EXPECT_NE(at(t.drawnBuffer(), 0), before) << "and the next frame the new one";
}

TEST_F(ChainTrackTest, SideFlagsAreRewrittenInBothBuffersOnResize) {
  ChainTrack& t = *track(hexagon());
  for (const auto& buffer : t.buffers)
    for (std::size_t i = 0; i < buffer->vertexCount(); ++i) buffer->vertex(i)[2] = 7.0f;
  t.onScreenResize(cocos2d::CCSize(320, 200));
  for (const auto& buffer : t.buffers)
    for (std::size_t i = 0; i < buffer->vertexCount(); ++i)
      EXPECT_EQ(buffer->vertex(i)[2], i % 2 == 0 ? 1.0f : 0.0f) << i;
}

TEST_F(ChainTrackTest, MudTintCapsAtHalfOnTheMudPoolOnly) {
  ChainTrack& t = *track(hexagon());
  struct Case {
    int kind;
    float travel, tint;
  };
  const Case cases[] = {{attachment_test::kMudPool, 250.0f, 0.25f}, {attachment_test::kMudPool, 500.0f, 0.5f},
                        {attachment_test::kMudPool, 900.0f, 0.5f},  {1, 500.0f, 0.0f},
                        {2, 900.0f, 0.0f},                          {6, 100.0f, 0.0f}};
  for (const Case& c : cases) {
    stage.kind = c.kind;
    t.mudTravel = c.travel;
    EXPECT_NEAR(t.mudParam(), c.tint, 1e-6f) << c.kind << " " << c.travel;
    harness->drawFrame(0.0);
    GLfloat params[3] = {-1, -1, -1};
    ASSERT_GE(t.paramsLocation, 0);
    glGetUniformfv(t.program->getProgram(), t.paramsLocation, params);
    EXPECT_NEAR(params[0], c.tint, 1e-6f);
    EXPECT_EQ(params[1], 0.0f);
    EXPECT_EQ(params[2], 0.0f);
  }
}

// Headless: band pixels all round six wheels, the inner edge darker than the
// same texture drawn as outer edge, and the same frame after a lost context.
TEST_F(ChainTrackTest, DrawsABandAllRoundDarkerOnItsInnerEdge) {
  ChainTrack& t = *track(hexagon());
  harness->drawFrame(0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  const float middle = t.innerOffset + 0.5f * t.thickness;
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * b2_pi / 3.0f;
    const int x = static_cast<int>(80.0f + (34.0f + middle) * std::cos(a));
    const int y = static_cast<int>(60.0f + (34.0f + middle) * std::sin(a));
    EXPECT_FALSE(attachment_test::isBackground(harness->pixelAt(x, y))) << "wheel " << k;
  }
  EXPECT_TRUE(attachment_test::isBackground(harness->pixelAt(80, 60))) << "open inside the loop";
  const std::vector<unsigned char> frame = framePixels();

  // The same band with every vertex flagged outer: only the inner edge lightens.
  auto brightness = [&](int x, int y) {
    const cocos2d::ccColor4B c = harness->pixelAt(x, y);
    return c.r + c.g + c.b;
  };
  // Across the top run (between wheels 1 and 2): a row near the inner edge
  // and one near the outer edge.
  const int topRun = static_cast<int>(60.0f + 34.0f * std::sin(b2_pi / 3.0f));
  const int innerY = topRun + 12, outerY = topRun + 19;
  const int innerShaded = brightness(80, innerY);
  const int outerShaded = brightness(80, outerY);
  for (const auto& buffer : t.buffers) {
    for (std::size_t i = 0; i < buffer->vertexCount(); ++i) buffer->vertex(i)[2] = 0.0f;
    buffer->upload();
  }
  harness->drawFrame(0.0);
  const int innerLightened = brightness(80, innerY) - innerShaded;
  const int outerLightened = brightness(80, outerY) - outerShaded;
  EXPECT_GT(innerLightened, 20) << "the inner edge was shaded";
  EXPECT_LT(outerLightened, innerLightened / 2) << "the outer edge much less";

  t.onScreenResize(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height)));
  loseContext();
  harness->drawFrame(0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(framePixels(), frame);
}

}  // namespace
