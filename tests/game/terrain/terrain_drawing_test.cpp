// Terrain drawing: vertex buffers, programs, textures, culling, blend state
// and a CountrySide ground drawn headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "terrain_test_support.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/stages/ThemedStages.h"
#include "vehicles/core/PlayerCar.h"
#include "world/terrain/Terrain.h"

namespace {

using namespace cocos2d;
using terrain_test::ScopedStageIndex;

// A vehicle with a head lamp at a known place.
class LitCar : public PlayerCar {
 public:
  CCPoint getPosition(bool spriteSource) override { return spriteSource ? CCPoint(12, 9) : CCPoint(-1, -1); }
  void rotateOffset(CCPoint& point) override {
    point = point + CCPoint(0.1f, 0.35f);
    ++lightQuestions;
  }
  float getNormalizedAngle() override { return -0.4f; }
  int lightQuestions = 0;
};

// World units to screen pixels in these tests.
constexpr float kPixelsPerUnit = 16.0f;

class TerrainDrawingTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // scene → content layer → world node (scaled to pixels) → terrain, as in a run.
    worldNode = CCNode::create();
    worldNode->setScale(kPixelsPerUnit);
    content->addChild(worldNode);
    harness->scene()->addChild(content);
  }

  Terrain* makeTerrain(Stage& stage, const char* ground, const char* surface, float side = Terrain::kGroundSide,
                       int capacity = 200, float startX = -2.0f) {
    Terrain* terrain = Terrain::create(content, physics.world(), 0.5f, capacity, startX, side, ground, surface,
                                       stage.getSurfaceHeightOffset(), stage.getSurfaceTextureScale(),
                                       stage.getSurfaceTextureWidthScale(), &stage);
    worldNode->addChild(terrain, 5);
    return terrain;
  }
  Terrain* makeGround(Stage& stage, int capacity = 200, float startX = -2.0f) {
    return makeTerrain(stage, stage.getGroundTexture(), stage.getSurfaceTexture(), Terrain::kGroundSide, capacity,
                       startX);
  }

  // The rolling line the render tests draw: 8 units up, ±1.5.
  static float lineHeight(float x) { return 8.0f + 1.5f * std::sin(x * 0.3f); }
  static void fill(Terrain* terrain, int points) {
    for (int i = 0; i < points; ++i) {
      terrain->addPoint(lineHeight(terrain->getLastX() + (terrain->getCount() < 0 ? 0.0f : 0.5f)), 0.6f);
    }
  }

  CCNode* worldNode = nullptr;
  StageCountrySide countryside;
};

TEST_F(TerrainDrawingTest, BuffersAreSizedOnceWithSurfaceMarks) {
  Terrain* terrain = makeGround(countryside, 200);
  for (int b = 0; b < 2; ++b) {
    VertexBuffer& buffer = terrain->getVertexBuffer(b);
    ASSERT_EQ(buffer.vertexCount(), 402u);
    EXPECT_EQ(buffer.stride(), 20u);
    EXPECT_EQ(buffer.enabledAttributeMask(), 5u);  // position and texture coordinates
    for (std::size_t i = 0; i < buffer.vertexCount(); ++i) ASSERT_EQ(buffer.vertex(i)[2], i % 2 == 0 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(terrain->getDrawnBufferIndex(), 0);
}

TEST_F(TerrainDrawingTest, UpdatesAlternateBuffersAndResizeFillsBoth) {
  Terrain* terrain = makeGround(countryside);
  fill(terrain, 30);
  // The rewrite goes into the buffer the last draw did not read, and the
  // draw moves on to it; the other one keeps the previous rewrite.
  terrain->updateVertexBuffer(terrain->getCount());
  EXPECT_EQ(terrain->getDrawnBufferIndex(), 1);
  EXPECT_FLOAT_EQ(terrain->getVertexBuffer(1).vertex(0)[0], terrain->records()[0].x);
  EXPECT_FLOAT_EQ(terrain->getVertexBuffer(0).vertex(0)[0], 0.0f);
  terrain->addPoint(3.0f, 0.6f);
  terrain->updateVertexBuffer(terrain->getCount());
  EXPECT_EQ(terrain->getDrawnBufferIndex(), 0);
  EXPECT_FLOAT_EQ(terrain->getVertexBuffer(0).vertex(2 * 29)[1], 3.0f);
  EXPECT_NE(terrain->getVertexBuffer(1).vertex(2 * 29)[1], 3.0f);

  terrain->addPoint(4.0f, 0.6f);
  ASSERT_TRUE(terrain->isDirty());
  terrain->onScreenResize(CCSize(480, 320));
  EXPECT_FALSE(terrain->isDirty());
  const std::size_t bytes = terrain->getVertexBuffer(0).byteSize();
  EXPECT_EQ(std::memcmp(terrain->getVertexBuffer(0).data(), terrain->getVertexBuffer(1).data(), bytes), 0);
  // Both vertices of a pair sit on the point; only z tells them apart.
  const float* top = terrain->getVertexBuffer(0).vertex(2 * 30);
  const float* partner = terrain->getVertexBuffer(0).vertex(2 * 30 + 1);
  EXPECT_FLOAT_EQ(top[1], 4.0f);
  EXPECT_FLOAT_EQ(partner[1], 4.0f);
  EXPECT_EQ(top[2], 1.0f);
  EXPECT_EQ(partner[2], 0.0f);
  EXPECT_FLOAT_EQ(top[3], partner[3]);
}

TEST_F(TerrainDrawingTest, TextureCoordinatesStayBoundedOverTenKilometres) {
  Terrain* terrain = makeGround(countryside, 200, -40.0f);
  const auto largest = [&] {
    terrain->updateVertexBuffer(terrain->getCount());
    VertexBuffer& written = terrain->getVertexBuffer(terrain->getDrawnBufferIndex());
    float u = 0, v = 0;
    for (int i = 0; i < 2 * terrain->getCount(); ++i) {
      u = std::max(u, std::fabs(written.vertex(i)[3]));
      v = std::max(v, std::fabs(written.vertex(i)[4]));
    }
    return std::pair(u, v);
  };
  // A climbing ground, so both coordinates would grow without the origins.
  const auto height = [](float x) { return 0.05f * x + 3.0f * std::sin(x * 0.1f); };
  terrain->addPoint(height(-40.0f), 0.6f);
  for (int i = 0; i < 199; ++i) terrain->addPoint(height(terrain->getLastX() + 0.5f), 0.6f);
  const auto [startU, startV] = largest();
  // The ring spans 199 × 0.5 = 99.5 units: ±5 repeats around an even origin.
  EXPECT_LE(startU, 6.0f);
  while (terrain->getLastX() < 10000.0f) terrain->addPoint(height(terrain->getLastX() + 0.5f), 0.6f);
  const auto [endU, endV] = largest();
  EXPECT_LE(endU, startU + 1.0f);
  EXPECT_LE(endV, startV + 1.0f);
  EXPECT_LE(endV, 4.0f);
  EXPECT_GT(terrain->getLastY(), 400.0f);  // the ground really climbed
}

TEST_F(TerrainDrawingTest, CeilingTerrainUsesTheTopProgramsAndReachesTheTopEdge) {
  StageCave cave;
  ASSERT_TRUE(cave.hasCeiling());
  Terrain* ceiling = makeTerrain(cave, cave.getCeilingGroundTexture(), cave.getCeilingSurfaceTexture(),
                                 Terrain::kCeilingSide);
  EXPECT_GT(ceiling->getSide(), 0.0f);
  EXPECT_STREQ(ceiling->getProgramNames().ground, "terrain_shader_top");
  EXPECT_STREQ(ceiling->getProgramNames().surface, "terrain_top_surface_shader");
  EXPECT_EQ(ceiling->getGroundProgram(),
            CCShaderCache::sharedShaderCache()->programForKey("terrain_shader_top"));
  EXPECT_EQ(ceiling->getSurfaceProgram(),
            CCShaderCache::sharedShaderCache()->programForKey("terrain_top_surface_shader"));
}

struct StageProgramCase {
  const char* name;
  Stage* (*make)();
  const char* ground;
  const char* surface;
};

class TerrainStageProgramTest : public TerrainDrawingTest, public ::testing::WithParamInterface<StageProgramCase> {};

TEST_P(TerrainStageProgramTest, StagePicksItsPrograms) {
  std::unique_ptr<Stage> stage(GetParam().make());
  Terrain* terrain = makeGround(*stage);
  EXPECT_STREQ(terrain->getProgramNames().ground, GetParam().ground);
  EXPECT_STREQ(terrain->getProgramNames().surface, GetParam().surface);
  EXPECT_NE(terrain->getGroundProgram(), nullptr);
  EXPECT_NE(terrain->getSurfaceProgram(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, TerrainStageProgramTest,
    ::testing::Values(
        StageProgramCase{"CountrySide", []() -> Stage* { return new StageCountrySide; }, "terrain_shader",
                         "terrain_surface_shader"},
        StageProgramCase{"AlienPlanet", []() -> Stage* { return new StageAlienPlanet; }, "terrain_electric_shader",
                         "terrain_surface_shader"},
        StageProgramCase{"Night", []() -> Stage* { return new StageNight; }, "terrain_night_shader",
                         "terrain_night_surface_shader"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainDrawingTest, MissingSurfaceTextureDrawsOnlyTheGround) {
  Terrain* terrain = makeTerrain(countryside, countryside.getGroundTexture(), "no-such-surface");
  ASSERT_NE(terrain->getGroundTexture(), nullptr);
  EXPECT_EQ(terrain->getSurfaceTexture(), nullptr);
  fill(terrain, 120);
  const unsigned before = g_uNumberOfDraws;
  terrain->draw();
  EXPECT_EQ(g_uNumberOfDraws, before + 1);
  Terrain* bare = makeTerrain(countryside, "", "no-such-surface");
  fill(bare, 120);
  bare->draw();
  EXPECT_EQ(g_uNumberOfDraws, before + 1);
  EXPECT_FALSE(bare->isDirty());
}

TEST_F(TerrainDrawingTest, FewerThanTwoRecordsDrawNothing) {
  Terrain* terrain = makeGround(countryside);
  terrain->addPoint(1, 0.6f);
  terrain->addPoint(1, 0.6f);
  const unsigned before = g_uNumberOfDraws;
  terrain->draw();
  EXPECT_EQ(g_uNumberOfDraws, before);
  EXPECT_EQ(terrain->getLastDrawnRange().size(), 0);
}

TEST_F(TerrainDrawingTest, DrawCoversOnlyTheVisibleRecords) {
  // 480 px at 16 px per unit: the screen spans x 0..30 of the world node.
  Terrain* terrain = makeGround(countryside, 200, -40.0f);
  fill(terrain, 200);  // records from -39.5 to 59.5
  terrain->draw();
  const IndexRange range = terrain->getLastDrawnRange();
  const IndexRange expected = terrainVisibleRange(terrain->records().oldest().x, terrain->records().newest().x,
                                                  terrain->getCount(), 0.0f, 30.0f);
  EXPECT_EQ(range.first, expected.first);
  EXPECT_EQ(range.last, expected.last);
  EXPECT_GT(range.first, 70);
  EXPECT_LT(range.last, 150);
  // The camera moves the window.
  content->getCamera()->setCenterXYZ(160.0f, 0.0f, 0.0f);  // 10 units to the right
  terrain->draw();
  EXPECT_GT(terrain->getLastDrawnRange().first, range.first + 15);
}

TEST_F(TerrainDrawingTest, CountrySideGroundFillsBelowTheLineOnly) {
  harness->drawFrame();
  const ccColor4B sky = harness->pixelAt(240, 300);
  Terrain* terrain = makeGround(countryside);
  ASSERT_NE(terrain->getGroundTexture(), nullptr);
  ASSERT_NE(terrain->getSurfaceTexture(), nullptr);
  fill(terrain, 120);
  terrain->updateVertexBuffer(terrain->getCount());
  terrain->updateVertexBuffer(terrain->getCount());
  harness->drawFrame();
  harness->saveFrame((terrain_test::outputDir() / "countryside_ground.png").string());

  const auto differs = [&](const ccColor4B& c) { return c.r != sky.r || c.g != sky.g || c.b != sky.b; };
  for (int px = 8; px < 480; px += 16) {
    const float x = px / kPixelsPerUnit;
    const int line = static_cast<int>(lineHeight(x) * kPixelsPerUnit);
    // The fill reaches the screen's bottom edge and the line.
    EXPECT_TRUE(differs(harness->pixelAt(px, 2))) << px;
    EXPECT_TRUE(differs(harness->pixelAt(px, line / 2))) << px;
    EXPECT_TRUE(differs(harness->pixelAt(px, line - 3))) << px;
    // Grass sticks out a little above the line, nothing more.
    for (int py = line + 12; py < 320; py += 6)
      ASSERT_FALSE(differs(harness->pixelAt(px, py))) << px << "," << py;
  }
  // The surface strip is drawn over the fill: the colours along the line
  // are not those deep in the ground.
  int surfaceDiffers = 0;
  for (int px = 8; px < 480; px += 16) {
    const int line = static_cast<int>(lineHeight(px / kPixelsPerUnit) * kPixelsPerUnit);
    const ccColor4B deep = harness->pixelAt(px, 10);
    const ccColor4B top = harness->pixelAt(px, line - 1);
    if (std::abs(deep.g - top.g) > 20 || std::abs(deep.r - top.r) > 20) ++surfaceDiffers;
  }
  EXPECT_GT(surfaceDiffers, 20);
}

TEST_F(TerrainDrawingTest, CaveCeilingFillsAboveItsLineOnly) {
  harness->drawFrame();
  const ccColor4B empty = harness->pixelAt(240, 10);
  StageCave cave;
  Terrain* ceiling = makeTerrain(cave, cave.getCeilingGroundTexture(), cave.getCeilingSurfaceTexture(),
                                 Terrain::kCeilingSide);
  ASSERT_NE(ceiling->getGroundTexture(), nullptr);
  ASSERT_NE(ceiling->getSurfaceTexture(), nullptr);
  // A ceiling 14 units up (224 px), reaching down from the top edge.
  for (int i = 0; i < 120; ++i) ceiling->addPoint(14.0f, 0.6f);
  ceiling->onScreenResize(CCSize(480, 320));
  harness->drawFrame();
  harness->saveFrame((terrain_test::outputDir() / "cave_ceiling.png").string());
  const auto differs = [&](const ccColor4B& c) { return c.r != empty.r || c.g != empty.g || c.b != empty.b; };
  for (int px = 8; px < 480; px += 16) {
    EXPECT_TRUE(differs(harness->pixelAt(px, 317))) << px;  // filled up to the top edge
    EXPECT_TRUE(differs(harness->pixelAt(px, 260))) << px;
    for (int py = 2; py < 224 - 20; py += 6) ASSERT_FALSE(differs(harness->pixelAt(px, py))) << px << "," << py;
  }
}

TEST_F(TerrainDrawingTest, RollercoasterGroundLeavesBlendCacheAndGLInAgreement) {
  ScopedStageIndex stage(20);
  StageRollercoaster rollercoaster;
  // The main road's pictures stand in for the stage's own.
  Terrain* terrain = makeTerrain(rollercoaster, countryside.getGroundTexture(), countryside.getSurfaceTexture());
  ASSERT_NE(terrain->getGroundTexture(), nullptr);
  ASSERT_NE(terrain->getSurfaceTexture(), nullptr);
  fill(terrain, 120);
  // The ground pass blends here: with blending on, the fill must still be drawn.
  const unsigned before = g_uNumberOfDraws;
  glEnable(GL_BLEND);
  terrain->draw();
  EXPECT_EQ(g_uNumberOfDraws, before + 2);
  // The surface pass ends with premultiplied blending on.
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // Re-applying the cache changes nothing: it holds what GL holds.
  ccGLBlendResetToCache();
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
  // A later sprite asking for the ground pass's function really gets it.
  ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  EXPECT_EQ(source, GL_SRC_ALPHA);
}

// A stage whose strip is tall and moved a long way, so an offset taken in
// strip heights instead of world units lands far from where it should.
class TallStripStage : public StageCountrySide {
 public:
  TallStripStage(float scale, float offset) : scale(scale), offset(offset) {}
  float getSurfaceTextureScale() override { return scale; }
  float getSurfaceHeightOffset() override { return offset; }
  float getCeilingSurfaceTextureScale() override { return scale; }
  float getCeilingSurfaceHeightOffset() override { return offset; }
  float scale, offset;
};

struct StripCase {
  const char* name;
  Stage* (*make)();
  float side;
};

class SurfaceStripOffsetTest : public TerrainDrawingTest, public ::testing::WithParamInterface<StripCase> {};

// The strip's drawn edge against the terrain line at the same x: the edge
// lies a quarter strip height plus the stage's offset, in world units, out
// from the line (up for the ground, down for a ceiling). An opaque picture
// stands in for the surface picture, so every strip pixel shows.
TEST_P(SurfaceStripOffsetTest, OffsetIsInWorldUnitsWhateverTheStripHeight) {
  std::unique_ptr<Stage> stage(GetParam().make());
  const bool ceiling = GetParam().side > 0;
  harness->drawFrame();
  const ccColor4B empty = harness->pixelAt(240, ceiling ? 10 : 310);
  const float scale = ceiling ? stage->getCeilingSurfaceTextureScale() : stage->getSurfaceTextureScale();
  const float offset = ceiling ? stage->getCeilingSurfaceHeightOffset() : stage->getSurfaceHeightOffset();
  Terrain* terrain = Terrain::create(content, physics.world(), 0.5f, 200, -2.0f, GetParam().side, "",
                                     countryside.getGroundTexture(), offset, scale, 0.5f, stage.get());
  ASSERT_NE(terrain, nullptr);
  ASSERT_NE(terrain->getSurfaceTexture(), nullptr);
  worldNode->addChild(terrain, 5);
  // The ceiling hangs 6 units above the rolling ground line.
  const float lift = ceiling ? 6.0f : 0.0f;
  for (int i = 0; i < 120; ++i) {
    const float x = terrain->getLastX() + (terrain->getCount() < 0 ? 0.0f : 0.5f);
    terrain->addPoint(lineHeight(x) + lift, 0.6f);
  }
  terrain->onScreenResize(CCSize(480, 320));
  harness->drawFrame();
  harness->saveFrame((terrain_test::outputDir() / (std::string("strip_offset_") + GetParam().name + ".png")).string());

  const float stripHeight = 1.25f * scale;
  const auto differs = [&](const ccColor4B& c) { return c.r != empty.r || c.g != empty.g || c.b != empty.b; };
  for (int px = 8; px < 480; px += 16) {
    const float x = px / kPixelsPerUnit;
    const float line = lineHeight(x) + lift;
    // The drawn edge: the first strip pixel met coming from the empty side.
    int edge = -1;
    if (ceiling) {
      for (int py = 0; py < 320 && edge < 0; ++py)
        if (differs(harness->pixelAt(px, py))) edge = py;
    } else {
      for (int py = 319; py >= 0 && edge < 0; --py)
        if (differs(harness->pixelAt(px, py))) edge = py;
    }
    ASSERT_GE(edge, 0) << px;
    const float drawn = (static_cast<float>(edge) + 0.5f) / kPixelsPerUnit;
    const float expected = ceiling ? line - offset - 0.25f * stripHeight : line + offset + 0.25f * stripHeight;
    EXPECT_NEAR(drawn, expected, 2.0f / kPixelsPerUnit) << GetParam().name << " at x " << x << ", line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SurfaceStripOffsetTest,
    ::testing::Values(
        // The rail strip: 3.75 units tall, 0.56 up.
        StripCase{"Rollercoaster", []() -> Stage* { return new StageRollercoaster; }, Terrain::kGroundSide},
        StripCase{"TallGroundStripMovedDown", []() -> Stage* { return new TallStripStage(2.0f, -0.5f); },
                  Terrain::kGroundSide},
        StripCase{"TallCeilingStripMovedDown", []() -> Stage* { return new TallStripStage(2.0f, 1.0f); },
                  Terrain::kCeilingSide}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainDrawingTest, NightTerrainDrawsWithTheVehiclesLight) {
  StageNight night;
  Terrain* terrain = makeTerrain(night, countryside.getGroundTexture(), countryside.getSurfaceTexture());
  ASSERT_TRUE(terrain->getProgramNames().lightUniforms);
  fill(terrain, 120);
  LitCar car;
  content->car = &car;
  while (glGetError() != GL_NO_ERROR) {
  }
  const unsigned before = g_uNumberOfDraws;
  terrain->draw();
  EXPECT_EQ(g_uNumberOfDraws, before + 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Both passes asked the vehicle for its light.
  EXPECT_EQ(car.lightQuestions, 2);
  GLfloat light[2] = {0, 0};
  GLfloat angle = 0;
  CCGLProgram* surface = terrain->getSurfaceProgram();
  glGetUniformfv(surface->getProgram(), surface->getUniformLocationForName("u_lightPos"), light);
  glGetUniformfv(surface->getProgram(), surface->getUniformLocationForName("u_lightAngle"), &angle);
  EXPECT_FLOAT_EQ(light[0], 12.1f);
  EXPECT_FLOAT_EQ(light[1], 9.35f);
  EXPECT_FLOAT_EQ(angle, -0.4f);
  content->car = nullptr;
}

}  // namespace
