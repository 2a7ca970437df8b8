// The drawn terrain always matches the current records, however many points
// were streamed since the last draw: the culled range and the buffer it reads
// must describe the same ground.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "terrain_test_support.h"
#include "world/stages/ProceduralStages.h"
#include "world/terrain/Terrain.h"

namespace {

using namespace cocos2d;

constexpr float kPixelsPerUnit = 16.0f;  // 480 × 320 px show 30 × 20 units

class TerrainDrawFreshnessTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    worldNode = CCNode::create();
    worldNode->setScale(kPixelsPerUnit);
    content->addChild(worldNode);
    harness->scene()->addChild(content);
  }

  Terrain* makeGround(float startX) {
    Terrain* terrain = Terrain::create(content, physics.world(), 0.5f, 200, startX, Terrain::kGroundSide,
                                       countryside.getGroundTexture(), countryside.getSurfaceTexture(),
                                       countryside.getSurfaceHeightOffset(), countryside.getSurfaceTextureScale(),
                                       countryside.getSurfaceTextureWidthScale(), &countryside);
    worldNode->addChild(terrain, 5);
    return terrain;
  }

  // A downhill line well below y = 0, so a vertex left at the origin would
  // pull the ground up across the sky.
  static float lineHeight(float x) { return -20.0f + 1.5f * std::sin(x * 0.3f); }
  static void stream(Terrain* terrain, int points) {
    for (int i = 0; i < points; ++i) {
      terrain->addPoint(lineHeight(terrain->getLastX() + (terrain->getCount() < 0 ? 0.0f : 0.5f)), 0.6f);
    }
  }

  // Puts the screen's lower left corner at world (x, y), as the run's camera does.
  void lookAt(float x, float y) {
    content->getCamera()->setCenterXYZ(x * kPixelsPerUnit, y * kPixelsPerUnit, 0.0f);
    content->getCamera()->setEyeXYZ(x * kPixelsPerUnit, y * kPixelsPerUnit, 0.0001f);
  }

  CCNode* worldNode = nullptr;
  StageCountrySide countryside;
};

struct StreamCase {
  const char* name;
  int initialPoints;  // streamed before both buffers are written, as at a run's start
  int laterPoints;    // streamed before the next draw
};
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class TerrainDrawnVerticesTest : public TerrainDrawFreshnessTest,
                                 public ::testing::WithParamInterface<StreamCase> {};

TEST_P(TerrainDrawnVerticesTest, EveryDrawnVertexIsACurrentRecord) {
  const StreamCase& c = GetParam();
  Terrain* terrain = makeGround(-40.0f);
  stream(terrain, c.initialPoints);
  terrain->onScreenResize(CCSize(480, 320));
  stream(terrain, c.laterPoints);
  // The newest records on screen, so the range reaches the end of the ring.
  lookAt(terrain->getLastX() - 20.0f, -30.0f);
  terrain->draw();

  const IndexRange range = terrain->getLastDrawnRange();
  ASSERT_GT(range.size(), 40);
  EXPECT_EQ(range.last, terrain->getCount());
  VertexBuffer& drawn = terrain->getVertexBuffer(terrain->getDrawnBufferIndex());
  for (int i = range.first; i < range.last; ++i) {
    const TerrainPoint& point = terrain->records()[static_cast<std::size_t>(i)];
    for (int k = 0; k < 2; ++k) {
      const float* vertex = drawn.vertex(2 * static_cast<std::size_t>(i) + k);
      ASSERT_FLOAT_EQ(vertex[0], point.x) << c.name << " record " << i;
      ASSERT_FLOAT_EQ(vertex[1], point.y) << c.name << " record " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Streaming, TerrainDrawnVerticesTest,
                         ::testing::Values(StreamCase{"one point while filling", 150, 1},
                                           StreamCase{"filled up in one go", 150, 50},
                                           StreamCase{"ring shifting", 200, 3},
                                           StreamCase{"many frames undrawn", 160, 300}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

TEST_F(TerrainDrawFreshnessTest, GroundStreamedSinceTheLastDrawStaysBelowItsLine) {
  harness->drawFrame();
  const ccColor4B sky = harness->pixelAt(240, 300);
  Terrain* terrain = makeGround(-2.0f);
  stream(terrain, 120);  // records up to x 57.5
  terrain->onScreenResize(CCSize(480, 320));
  stream(terrain, 60);  // up to x 87.5, not drawn yet
  lookAt(50.0f, -30.0f);
  harness->drawFrame();
  harness->saveFrame((terrain_test::outputDir() / "streamed_since_last_draw.png").string());

  const auto differs = [&](const ccColor4B& c) { return c.r != sky.r || c.g != sky.g || c.b != sky.b; };
  for (int px = 8; px < 480; px += 16) {
    const float x = 50.0f + px / kPixelsPerUnit;
    const int line = static_cast<int>((lineHeight(x) + 30.0f) * kPixelsPerUnit);
    EXPECT_TRUE(differs(harness->pixelAt(px, 2))) << px;
    EXPECT_TRUE(differs(harness->pixelAt(px, line - 3))) << px;
    for (int py = line + 12; py < 320; py += 6)
      ASSERT_FALSE(differs(harness->pixelAt(px, py))) << px << "," << py;
  }
}

}  // namespace
