// The director's drawing switch: with drawing off a frame runs every step
// but the drawing one, so the picture keeps the last drawn frame while time
// goes on; what drawing settles (transforms, batched sprites' places) is
// settled all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"

using namespace cocos2d;

namespace {

// Fills the window with its colour and counts its updates.
class FillNode : public CCNode {
 public:
  static FillNode* create() {
    auto* node = new FillNode();
    node->autorelease();
    node->scheduleUpdate();
    return node;
  }
  void draw() override {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(size.width, size.height), fill);
  }
  void update(float) override { ++updates; }

  ccColor4F fill{1, 0, 0, 1};
  int updates = 0;
};

TEST(DirectorDrawingSwitch, FrameWithoutDrawingKeepsThePictureButRunsTheFrame) {
  PixelHarness harness(32, 32);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  FillNode* node = FillNode::create();
  harness.scene()->addChild(node);
  CCDirector* director = harness.director();
  ASSERT_TRUE(director->isDrawingEnabled()) << "drawing is on unless switched off";

  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 16), ccc4(255, 0, 0, 255)));

  node->fill = ccColor4F{0, 0, 1, 1};
  director->setDrawingEnabled(false);
  const int updatesBefore = node->updates;
  const unsigned framesBefore = director->getTotalFrames();
  harness.drawFrame();
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 16), ccc4(255, 0, 0, 255))) << "nothing was drawn";
  EXPECT_EQ(node->updates, updatesBefore + 2);
  EXPECT_EQ(director->getTotalFrames(), framesBefore + 2);

  director->setDrawingEnabled(true);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 16), ccc4(0, 0, 255, 255)));
}

// Counts how often its transform is read, as a physics sprite reads its body then.
class SettlingSprite : public CCSprite {
 public:
  static SettlingSprite* create(CCTexture2D* texture) {
    auto* sprite = new SettlingSprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
  }
  CCAffineTransform nodeToParentTransform() override {
    ++reads;
    return CCSprite::nodeToParentTransform();
  }
  int reads = 0;
};

TEST(DirectorDrawingSwitch, FrameWithoutDrawingSettlesWhatDrawingWould) {
  PixelHarness harness(32, 32);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  CCDirector* director = harness.director();
  auto* texture = new CCTexture2D();
  const unsigned char pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2)));
  texture->autorelease();

  CCNode* hidden = CCNode::create();
  hidden->setVisible(false);
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture);
  harness.scene()->addChild(hidden);
  harness.scene()->addChild(batch);

  struct Case {
    const char* where;
    CCNode* parent;
    bool settled;
  };
  const std::vector<Case> cases = {
      {"under the scene", harness.scene(), true},
      {"in a batch node", batch, true},
      {"under an invisible node", hidden, false},
  };
  std::vector<SettlingSprite*> sprites;
  for (const Case& c : cases) {
    SettlingSprite* sprite = SettlingSprite::create(texture);
    c.parent->addChild(sprite);
    sprites.push_back(sprite);
  }
  harness.drawFrame();
  director->setDrawingEnabled(false);
  for (SettlingSprite* sprite : sprites) {
    sprite->setPosition(CCPoint(7, 5));
    sprite->reads = 0;
  }
  harness.drawFrame();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(sprites[i]->reads > 0, cases[i].settled) << cases[i].where;
  }
  // A batched sprite's place in its batch follows its move without a draw.
  const CCAffineTransform toBatch = sprites[1]->getTransformToBatch();
  const CCAffineTransform own = sprites[1]->nodeToParentTransform();
  EXPECT_FLOAT_EQ(toBatch.tx, own.tx);
  EXPECT_FLOAT_EQ(toBatch.ty, own.ty);
  director->setDrawingEnabled(true);
}

}  // namespace
