// The first run's drawing states drawn ahead while the loader waits: nothing
// of it may show, nor leak into what is drawn next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ShaderPrograms.h"
#include "terrain_test_support.h"
#include "world/RunDrawingWarmUp.h"
#include "world/terrain/Terrain.h"
#include "world/terrain/TerrainMath.h"

namespace {

using namespace cocos2d;

// Runs a function from inside the scene's drawing, so a test can place GL work between the draws
// of two sibling nodes.
class WarmUpDrawHook : public CCNode {
 public:
  static WarmUpDrawHook* create(std::function<void()> onDraw) {
    auto* node = new WarmUpDrawHook();
    node->init();
    node->m_onDraw = std::move(onDraw);
    // The node is handed over autoreleased, as cocos2d's create functions do; the parent it is
    // added to keeps it alive.
    node->autorelease();
    return node;
  }
  // The function is called unchecked, and an empty std::function would throw, so callers pass at
  // least an empty lambda.
  void draw() override { m_onDraw(); }

 private:
  std::function<void()> m_onDraw;
};

// A half-clear picture: sprites drawn with it blend over what is below.
CCTexture2D* warmUpHalfClearTexture() {
  std::vector<unsigned char> rgba(8 * 8 * 4, 0);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 100;
    rgba[i + 1] = 40;
    rgba[i + 2] = 20;
    rgba[i + 3] = 128;
  }
  auto* texture = new CCTexture2D();
  texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
  // The colours are already multiplied by alpha, none above 128. The flag must be set before a
  // sprite is made, since the sprite picks its blend function from it.
  texture->setHasPremultipliedAlpha(true);
  texture->autorelease();
  return texture;
}

// The source factor counts only for blended draws; with blend false, the source argument is
// ignored. Keys are compared by their characters, as equal keys may lie at different addresses.
bool listWarms(const std::vector<WarmUpDraw>& draws, const char* program, bool blend, GLenum source) {
  return std::any_of(draws.begin(), draws.end(), [&](const WarmUpDraw& d) {
    return std::strcmp(d.programKey, program) == 0 && d.blend == blend && (!blend || d.blendSource == source);
  });
}

class RunDrawingWarmUpTest : public terrain_test::GLTest {
 protected:
  // A solid square, then `between`, then a half-clear sprite over the square
  // and the black around it: the frame it all draws.
  testing_support::RgbaImage frameWith(const std::function<void()>& between) {
    // Clears the previous call's nodes, so two frames differ only in what `between` does.
    harness->scene()->removeAllChildren();
    harness->scene()->addChild(WarmUpDrawHook::create([] {
      ccDrawSolidRect(CCPoint(10, 10), CCPoint(60, 60), ccc4f(0.2f, 0.6f, 0.9f, 1));
    }));
    // Siblings of equal z order draw in the order they were added, which puts this after the
    // square and before the sprite.
    harness->scene()->addChild(WarmUpDrawHook::create(between));
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    // The 8-point picture becomes 64 points wide, reaching from 28 to 92 around its centre at 60,
    // so it overlaps the square's corner and the black beyond.
    sprite->setScale(8);
    sprite->setPosition(CCPoint(60, 60));
    harness->scene()->addChild(sprite);
    harness->drawFrame();
    return harness->frame();
  }

  void TearDown() override {
    // Gives back the test's own retain. The pointer is still null in tests that make no texture.
    if (texture) texture->release();
    texture = nullptr;
    terrain_test::GLTest::TearDown();
  }

  CCTexture2D* texture = nullptr;  // retained: each frame makes its sprite again
};

TEST_F(RunDrawingWarmUpTest, NothingOfItShowsNorChangesWhatIsDrawnAfter) {
  texture = warmUpHalfClearTexture();
  // The texture comes autoreleased and has to outlast the nodes of the first frame to be used in
  // the second.
  texture->retain();
  const testing_support::RgbaImage plain = frameWith([] {});
  int drawn = 0;
  // The warm-up runs in mid-frame: anything it paints alters the square or the black, and any
  // state it leaves behind can alter the sprite drawn next.
  const testing_support::RgbaImage warmed = frameWith([&drawn] { drawn = warmUpDrawStates(runDrawingWarmUps()); });
  // This fixture holds the terrain programs and the sprite program.
  EXPECT_GT(drawn, 8);
  ASSERT_EQ(plain.pixels.size(), warmed.pixels.size());
  EXPECT_TRUE(plain.pixels == warmed.pixels) << "the frame differs where the warm-up ran";
  // The point (20, 20) lies in the square but outside the sprite, which begins at 28. Equal
  // colours would mean the sprite was not there to reveal leaked state.
  EXPECT_NE(harness->pixelAt(60, 60).r, harness->pixelAt(20, 20).r) << "the sprite blends over the square";
}

TEST_F(RunDrawingWarmUpTest, ProgramsTheCacheDoesNotHoldArePassedOver) {
  WarmUpDraw missing;
  missing.programKey = "no_such_program";
  WarmUpDraw sprite;
  sprite.programKey = kCCShader_PositionTextureColor;
  // The result counts the states drawn. A missing program on either side shows that it neither
  // counts nor ends the list early.
  EXPECT_EQ(warmUpDrawStates({missing, sprite, missing}), 1);
}

TEST_F(RunDrawingWarmUpTest, BlendingIsLeftOnOrOffAsFound) {
  const std::vector<WarmUpDraw> draws = runDrawingWarmUps();
  // The list holds both blended and unblended draws, so either starting state is disturbed on the
  // way and has to be put back.
  for (const bool on : {false, true}) {
    if (on) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    warmUpDrawStates(draws);
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, on);
  }
}

TEST(RunDrawingWarmUpList, StatesAreAlikeByProgramNameAndEveryField) {
  const std::string key = "terrain_shader";
  WarmUpDraw a;
  a.programKey = "terrain_shader";
  WarmUpDraw b = a;
  // Same characters at another address, so comparing pointers would fail here. The key string must
  // outlive b, which only points into it.
  b.programKey = key.c_str();
  EXPECT_TRUE(a == b) << "the same key from another string";
  const std::vector<std::function<void(WarmUpDraw&)>> changes = {
      [](WarmUpDraw& d) { d.programKey = "sky_gradient"; },
      [](WarmUpDraw& d) { d.vertices = WarmUpDraw::Vertices::PositionAndTexture; },
      [](WarmUpDraw& d) { d.mode = GL_TRIANGLE_STRIP; },
      [](WarmUpDraw& d) { d.blend = false; },
      [](WarmUpDraw& d) { d.blendSource = GL_SRC_ALPHA; },
      [](WarmUpDraw& d) { d.blendDestination = GL_ONE; },
      [](WarmUpDraw& d) { d.wrapS = GL_REPEAT; },
      [](WarmUpDraw& d) { d.wrapT = GL_REPEAT; },
      [](WarmUpDraw& d) { d.filter = GL_NEAREST; },
      [](WarmUpDraw& d) { d.powerOfTwoWide = false; },
      [](WarmUpDraw& d) { d.powerOfTwoHigh = false; },
  };
  // Each change starts from a fresh copy of a, so a single field differs at a time. An entry must
  // set something other than the default, and a new field in WarmUpDraw needs an entry of its own.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    WarmUpDraw changed = a;
    changes[i](changed);
    EXPECT_FALSE(a == changed) << "change " << i;
  }
}

TEST(RunDrawingWarmUpList, CoversTheSkyEveryTerrainProgramAndNamesOnlyKnownPrograms) {
  const std::vector<WarmUpDraw> draws = runDrawingWarmUps();
  // The sprite program is cocos2d's own and is added by hand; the others come from the list of
  // shader specs.
  std::vector<std::string> known{kCCShader_PositionTextureColor};
  for (const ShaderProgramSpec& spec : shaderProgramSpecs()) known.emplace_back(spec.key);
  for (const WarmUpDraw& draw : draws) {
    EXPECT_NE(std::find(known.begin(), known.end(), draw.programKey), known.end())
        << draw.programKey << " is no program start-up links";
  }
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // Starting at i + 1 compares each pair once and no draw with itself. A repeated state would be
    // drawn twice for no gain.
    for (std::size_t j = i + 1; j < draws.size(); ++j) {
      EXPECT_FALSE(draws[i] == draws[j]) << draws[i].programKey << " twice";
    }
  }
  // Every choice a terrain can make: its ground unblended, its surface premultiplied.
  for (const float side : {Terrain::kGroundSide, Terrain::kCeilingSide}) {
    for (const bool electric : {false, true}) {
      for (const bool night : {false, true}) {
        // Two values for each of four choices give 16 combinations, and several may share a
        // program.
        for (int mode = 0; mode < 2; ++mode) {
          const TerrainPrograms programs = chooseTerrainPrograms(side, electric, night, mode);
          EXPECT_TRUE(listWarms(draws, programs.ground, false, GL_ONE)) << programs.ground;
          EXPECT_TRUE(listWarms(draws, programs.surface, true, GL_ONE)) << programs.surface;
        }
      }
    }
  }
  EXPECT_TRUE(listWarms(draws, "sky_gradient", false, GL_ONE));
  EXPECT_TRUE(listWarms(draws, "sky_gradient", true, GL_ONE));
  // The sky is needed with both source factors, because the blend function is part of the state
  // being warmed.
  EXPECT_TRUE(listWarms(draws, "sky_gradient", true, GL_SRC_ALPHA));
}

}  // namespace
