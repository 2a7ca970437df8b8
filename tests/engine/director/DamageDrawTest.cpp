// A frame drawn only where it changed must be the frame drawn whole: every
// frame of each scene below is drawn with damage only, read back, then drawn
// whole again from the same state and compared byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderTestSupport.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "labels/CCLabelBMFont.h"
#include "labels/bmfont_fixture.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"

using namespace cocos2d;

namespace {

ccColor4B checker(int x, int yFromTop) {
  const bool light = ((x / 4) + (yFromTop / 4)) % 2 == 0;
  return light ? ccColor4B{230, 200, 40, 255} : ccColor4B{20, 90, 200, 160};
}

// A sprite class that starts drawing a rectangle of its own, away from its
// picture, once told to: learned as trusted first, then caught drawing by itself.
class LateSelfDrawingSprite : public CCSprite {
 public:
  static LateSelfDrawingSprite* create(const std::string& file) {
    auto* sprite = new LateSelfDrawingSprite();
    sprite->initWithFile(file.c_str());
    sprite->autorelease();
    return sprite;
  }
  void draw() override {
    CCSprite::draw();
    if (drawsRect) ccDrawSolidRect(CCPoint(-60, -40), CCPoint(-50, -30), ccColor4F{0.2f, 1, 0.4f, 1});
  }
  bool drawsRect = false;
};

class DamageDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    picture = render_test::writePng("damage-checker.png", 16, 16, checker);
    fnt = bmfont_test::writeFixtureFont();
    director = harness.director();
    director->setDrawOnlyDamage(true);
  }
  void TearDown() override {
    director->setDrawOnlyDamage(false);
    harness.scene()->removeAllChildren();
  }

  CCSprite* sprite(float x, float y) {
    CCSprite* s = CCSprite::create(picture.c_str());
    s->setPosition(CCPoint(x, y));
    harness.scene()->addChild(s);
    return s;
  }

  // Runs `frames` frames; `change` runs before frame i is drawn.
  void expectDamageFramesMatchWholeFrames(int frames, const std::function<void(int)>& change) {
    for (int i = 0; i < frames; ++i) {
      change(i);
      harness.drawFrame(1.0 / 60.0);
      const testing_support::RgbaImage damaged = harness.frame();
      const CCFrameDamage::Kind kind = director->lastFrameDamage().kind;
      // The same state drawn whole (no time passes).
      director->forgetDrawnFrame();
      harness.drawFrame(0.0);
      ASSERT_EQ(director->lastFrameDamage().kind, CCFrameDamage::Kind::Whole);
      EXPECT_EQ(render_test::differingPixels(damaged, harness.frame()), 0)
          << "frame " << i << " drawn as kind " << static_cast<int>(kind);
    }
  }

  PixelHarness harness{160, 120};
  CCDirector* director = nullptr;
  std::string picture;
  std::string fnt;
};

TEST_F(DamageDrawTest, StillSceneIsDrawnOnceThenNotAgain) {
  sprite(40, 40);
  sprite(100, 70)->setRotation(30);
  CCLabelBMFont* label = CCLabelBMFont::create("AB A", fnt.c_str());
  ASSERT_NE(label, nullptr);
  label->setPosition(CCPoint(80, 100));
  harness.scene()->addChild(label);
  const auto before = director->drawnFrameCounts();
  expectDamageFramesMatchWholeFrames(6, [](int) {});
  // After the first frame (classes not seen yet) nothing is drawn.
  EXPECT_GE(director->drawnFrameCounts().skipped - before.skipped, 5u);
}

TEST_F(DamageDrawTest, GlowingSpriteIsDrawnInItsBoxOnly) {
  sprite(30, 30);
  CCSprite* glow = sprite(110, 80);
  glow->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
      CCFadeTo::create(0.1f, 60), CCFadeTo::create(0.1f, 255))));
  // Colour alone on one, transform alone on another.
  sprite(60, 90)->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
      CCScaleTo::create(0.15f, 1.6f), CCScaleTo::create(0.15f, 1.0f))));
  const auto before = director->drawnFrameCounts();
  expectDamageFramesMatchWholeFrames(24, [](int) {});
  EXPECT_GE(director->drawnFrameCounts().region - before.region, 20u);
}

TEST_F(DamageDrawTest, LabelTextChangesAndChildrenComeAndGo) {
  CCSprite* under = sprite(80, 60);
  CCSprite* moving = sprite(20, 20);
  CCLabelBMFont* label = CCLabelBMFont::create("A", fnt.c_str());
  ASSERT_NE(label, nullptr);
  label->setPosition(CCPoint(60, 90));
  harness.scene()->addChild(label);
  CCSprite* removed = sprite(120, 30);
  CCSprite* added = nullptr;
  const auto before = director->drawnFrameCounts();
  expectDamageFramesMatchWholeFrames(14, [&](int i) {
    if (i == 3) label->setString("AB");
    if (i == 5) label->setString("B");
    if (i == 6) removed->removeFromParentAndCleanup(true);
    if (i == 8) {
      added = sprite(130, 90);
      added->setColor(ccc3(255, 120, 120));
    }
    if (i == 9) under->setZOrder(5);   // now drawn over the label
    if (i == 10) added->setVisible(false);
    if (i >= 11) moving->setPosition(CCPoint(20 + 3 * i, 20));
  });
  EXPECT_GE(director->drawnFrameCounts().region - before.region, 6u);
}

TEST_F(DamageDrawTest, AProgramsUniformsArePartOfWhatItsSpriteDraws) {
  CCGLProgram* tinted = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
  ASSERT_NE(tinted, nullptr);
  sprite(30, 30);
  sprite(110, 70)->setShaderProgram(tinted);
  const GLint colour = tinted->getUniformLocationForName("u_color");
  ASSERT_GE(colour, 0);
  expectDamageFramesMatchWholeFrames(8, [&](int i) {
    // Set every frame, changed every other one.
    tinted->use();
    tinted->setUniformLocationWith4f(colour, (i / 2) % 2 ? 1.0f : 0.3f, 0.6f, 0.2f, 1.0f);
  });
}

TEST_F(DamageDrawTest, SelfDrawingIsDrawnWholeEvenWhenItStartsLate) {
  sprite(30, 90);
  LateSelfDrawingSprite* late = LateSelfDrawingSprite::create(picture);
  late->setPosition(CCPoint(120, 80));
  harness.scene()->addChild(late);
  int colourStep = 0;
  const auto before = director->drawnFrameCounts();
  expectDamageFramesMatchWholeFrames(12, [&](int i) {
    // A trusted class that starts drawing by itself in a boxed frame.
    if (i == 3) late->setRotation(10);
    if (i == 4) late->drawsRect = true;
    if (i == 4) late->setRotation(20);
    if (i == 7) {
      harness.scene()->addChild(render_test::CallbackNode::create([&colourStep](CCNode*) {
        ccDrawSolidRect(CCPoint(5, 5), CCPoint(25, 25), ccColor4F{colourStep % 2 ? 1.0f : 0.3f, 0.2f, 0.2f, 1});
      }));
    }
    if (i >= 7) ++colourStep;
  });
  EXPECT_GE(director->drawnFrameCounts().redrawn - before.redrawn, 1u);
}

}  // namespace
