// A screen left behind gives up the GL memory of the pictures the new screen
// does not draw, and draws them exactly as before when it comes back (the
// kept vehicle tab around a run); a fade never holds both screens' pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "foundation/TextureParking.h"
#include "foundation/TexturesShown.h"
#include "textures/TextureDecodeAhead.h"
#include "gl/ccShaderCompiler.h"
#include "engine_testing/ResidentCode.h"
#include "startup_support.h"

namespace {

using namespace cocos2d;
using startup_test::StartupTest;

CCScene* sceneShowing(CCTexture2D* texture, const CCPoint& at) {
  CCScene* scene = CCScene::create();
  CCSprite* sprite = CCSprite::createWithTexture(texture);
  sprite->setPosition(at);
  scene->addChild(sprite);
  return scene;
}

class TextureParkingTest : public StartupTest {
 protected:
  void drawFrames(int count) {
    for (int i = 0; i < count; ++i) harness->drawFrame();
  }
  std::vector<unsigned char> picture() {
    harness->readBack();
    return harness->frame().pixels;
  }
};

TEST_F(TextureParkingTest, TheMenusPicturesAreParkedDuringARunAndComeBackIntact) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* menuArt = cache->addImage("menu-bg.png");
  CCTexture2D* runArt = cache->addImage("fuel-canister.png");
  ASSERT_NE(menuArt, nullptr);
  ASSERT_NE(runArt, nullptr);
  // Both scenes live on, as the kept vehicle tab does while a run plays.
  CCScene* menu = sceneShowing(menuArt, ccp(400, 240));
  CCScene* run = sceneShowing(runArt, ccp(300, 200));
  menu->retain();
  run->retain();
  CCDirector* director = CCDirector::sharedDirector();

  director->replaceScene(menu);
  drawFrames(TextureParking::kSettleFrames + 3);
  EXPECT_FALSE(menuArt->isParked());
  const std::vector<unsigned char> menuBefore = picture();

  // The run comes in behind a fade, through which the menu is still drawn;
  // the run's picture is not read before the run shows.
  director->replaceScene(CCTransitionFade::create(0.2f, run));
  drawFrames(3);
  EXPECT_FALSE(menuArt->isParked()) << "parked while the fade still draws it";
  EXPECT_TRUE(runArt->isParked()) << "read before anything drew it";
  // Past the middle of the fade (0.1 s) only the run is drawn: the menu's
  // picture goes before the run's comes, so the two are never held together.
  drawFrames(6);
  EXPECT_TRUE(menuArt->isParked()) << "the menu's picture outlived the fade's middle";
  EXPECT_FALSE(runArt->isParked());
  drawFrames(20 + TextureParking::kSettleFrames + 2);
  ASSERT_EQ(director->getRunningScene(), run);
  EXPECT_TRUE(menuArt->isParked());
  EXPECT_FALSE(runArt->isParked());

  director->replaceScene(menu);
  drawFrames(TextureParking::kSettleFrames + 3);
  EXPECT_FALSE(menuArt->isParked());
  EXPECT_TRUE(runArt->isParked());
  EXPECT_EQ(picture(), menuBefore) << "the menu came back different";

  menu->release();
  run->release();
}

// At a fade's middle the pictures the incoming screen shows stay as they
// are: only the outgoing screen's own ones are parked, and a hidden sprite's
// picture counts as not shown.
TEST_F(TextureParkingTest, AFadeKeepsWhatTheIncomingScreenShowsAndParksTheRest) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* outgoingOnly = cache->addImage("menu-bg.png");
  CCTexture2D* shared = cache->addImage("fuel-canister.png");
  CCTexture2D* hiddenInIncoming = cache->addImage("fuel-icon.png");
  CCTexture2D* incomingOnly = cache->addImage("fuel-warning.png");
  ASSERT_TRUE(outgoingOnly && shared && hiddenInIncoming && incomingOnly);
  CCScene* outgoing = sceneShowing(outgoingOnly, ccp(400, 240));
  outgoing->addChild(CCSprite::createWithTexture(shared));
  outgoing->addChild(CCSprite::createWithTexture(hiddenInIncoming));
  CCScene* incoming = sceneShowing(incomingOnly, ccp(300, 200));
  incoming->retain();  // built behind the outgoing screen, as a run is
  // The shared picture sits in a batch, as bitmap labels' pages do.
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(shared);
  batch->addChild(CCSprite::createWithTexture(shared));
  incoming->addChild(batch);
  CCNode* hiddenLayer = CCNode::create();
  hiddenLayer->setVisible(false);
  hiddenLayer->addChild(CCSprite::createWithTexture(hiddenInIncoming));
  incoming->addChild(hiddenLayer);

  CCDirector::sharedDirector()->replaceScene(outgoing);
  drawFrames(TextureParking::kSettleFrames + 3);
  ASSERT_FALSE(outgoingOnly->isParked());
  ASSERT_FALSE(shared->isParked());
  ASSERT_FALSE(hiddenInIncoming->isParked());
  ASSERT_TRUE(incomingOnly->isParked());

  CCTransitionFade* fade = CCTransitionFade::create(0.2f, incoming);
  fade->retain();
  fade->takeOutgoingScene(outgoing);
  TextureParking parking;
  EXPECT_EQ(parking.frameUpdate(fade), 0) << "parked before the incoming screen shows";
  fade->hideOutShowIn();
  EXPECT_EQ(parking.frameUpdate(fade), 2);
  EXPECT_TRUE(outgoingOnly->isParked());
  EXPECT_TRUE(hiddenInIncoming->isParked());
  EXPECT_FALSE(shared->isParked()) << "the incoming screen would read it again at once";
  EXPECT_TRUE(incomingOnly->isParked()) << "noting a picture must not read it";
  EXPECT_EQ(parking.frameUpdate(fade), 0) << "parked twice in one fade";
  fade->release();
  incoming->release();
}

// Draws a picture of its own, as the ground and the sky do.
class OwnPictureNode : public CCNode, public ShowsTextures {
 public:
  explicit OwnPictureNode(CCTexture2D* texture) : texture_(texture) { autorelease(); }
  void forEachTextureShown(const std::function<void(CCTexture2D*)>& visit) const override { visit(texture_); }

 private:
  CCTexture2D* texture_;
};

TEST_F(TextureParkingTest, AFadeKeepsThePicturesIncomingNodesDrawThemselves) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* ground = cache->addImage("fuel-canister.png");
  CCTexture2D* menuArt = cache->addImage("menu-bg.png");
  ASSERT_TRUE(ground && menuArt);
  CCScene* outgoing = sceneShowing(menuArt, ccp(400, 240));
  outgoing->addChild(CCSprite::createWithTexture(ground));
  CCScene* incoming = CCScene::create();
  incoming->retain();
  incoming->addChild(new OwnPictureNode(ground));
  CCDirector::sharedDirector()->replaceScene(outgoing);
  drawFrames(TextureParking::kSettleFrames + 3);
  ASSERT_FALSE(ground->isParked());

  CCTransitionFade* fade = CCTransitionFade::create(0.2f, incoming);
  fade->retain();
  fade->takeOutgoingScene(outgoing);
  TextureParking parking;
  parking.frameUpdate(fade);
  fade->hideOutShowIn();
  EXPECT_EQ(parking.frameUpdate(fade), 1);
  EXPECT_TRUE(menuArt->isParked());
  EXPECT_FALSE(ground->isParked()) << "the incoming ground would read it again at once";
  fade->release();
  incoming->release();
}

// A run's pictures are read on workers while its fade plays: those its
// visible nodes show, sprites and nodes that draw their own alike, and
// drawn exactly as pictures read by their first draw.
TEST_F(TextureParkingTest, ARunsShownPicturesAreDecodedAheadAndDrawTheSame) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* sprite = cache->addImage("fuel-canister.png");
  CCTexture2D* ground = cache->addImage("fuel-warning.png");
  CCTexture2D* hidden = cache->addImage("fuel-icon.png");
  ASSERT_TRUE(sprite && ground && hidden);
  CCScene* plainRun = sceneShowing(sprite, ccp(300, 200));
  plainRun->addChild(CCSprite::createWithTexture(ground));
  CCDirector::sharedDirector()->replaceScene(plainRun);
  drawFrames(TextureParking::kSettleFrames + 3);
  const std::vector<unsigned char> readByTheDraw = picture();
  CCDirector::sharedDirector()->replaceScene(CCScene::create());
  drawFrames(TextureParking::kSettleFrames + 3);
  ASSERT_TRUE(sprite->isParked() && ground->isParked() && hidden->isParked());

  CCScene* run = sceneShowing(sprite, ccp(300, 200));
  OwnPictureNode* own = new OwnPictureNode(ground);
  run->addChild(own);
  CCSprite* hiddenSprite = CCSprite::createWithTexture(hidden);
  hiddenSprite->setVisible(false);
  run->addChild(hiddenSprite);
  decodeAheadTexturesShownBy(run, 0);
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 0u) << "nothing beyond the budget";
  const size_t spriteBytes = static_cast<size_t>(sprite->getPixelsWide()) * sprite->getPixelsHigh() * 4;
  decodeAheadTexturesShownBy(run, spriteBytes);
  TextureDecodeAhead::shared().settle();
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 1u) << "the first shown, within the budget";
  decodeAheadTexturesShownBy(run, 64u << 20);
  TextureDecodeAhead::shared().settle();
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 2u) << "the sprite's and the ground's, not the hidden one's";

  // Drawn as the plain run: the ground's picture through a sprite.
  own->removeFromParentAndCleanup(true);
  run->addChild(CCSprite::createWithTexture(ground));
  CCDirector::sharedDirector()->replaceScene(run);
  drawFrames(1);
  ASSERT_NE(TextureDecodeAhead::existing(), nullptr);
  EXPECT_EQ(TextureDecodeAhead::existing()->pendingCount(), 0u) << "both drawn from what the workers decoded";
  EXPECT_EQ(picture(), readByTheDraw);
  drawFrames(TextureParking::kSettleFrames + 3);
  EXPECT_EQ(TextureDecodeAhead::existing(), nullptr) << "the workers go once the screen has settled";
  EXPECT_TRUE(hidden->isParked());
}

// While a fade still shows the outgoing screen, the pictures workers have
// decoded for the incoming one go to GL, so the frame that first shows it
// only draws; a picture nobody decoded is still read by its draw.
TEST_F(TextureParkingTest, AFadesOutgoingFramesUploadTheIncomingScreensDecodedPictures) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* menuArt = cache->addImage("menu-bg.png");
  CCTexture2D* decoded = cache->addImage("fuel-canister.png");
  CCTexture2D* notDecoded = cache->addImage("fuel-icon.png");
  ASSERT_TRUE(menuArt && decoded && notDecoded);
  CCScene* outgoing = sceneShowing(menuArt, ccp(400, 240));
  CCDirector::sharedDirector()->replaceScene(outgoing);
  drawFrames(TextureParking::kSettleFrames + 3);
  ASSERT_TRUE(decoded->isParked() && notDecoded->isParked());

  CCScene* incoming = sceneShowing(decoded, ccp(300, 200));
  incoming->retain();
  incoming->addChild(CCSprite::createWithTexture(notDecoded));
  cache->decodeAhead(decoded);
  TextureDecodeAhead::shared().settle();
  CCTransitionFade* fade = CCTransitionFade::create(0.2f, incoming);
  fade->retain();
  fade->takeOutgoingScene(outgoing);
  TextureParking parking;
  parking.frameUpdate(fade);
  EXPECT_FALSE(decoded->isParked()) << "uploaded behind the outgoing screen";
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 0u);
  EXPECT_TRUE(notDecoded->isParked()) << "not read on this thread before its draw";
  EXPECT_FALSE(menuArt->isParked()) << "the outgoing screen still shows";

  fade->hideOutShowIn();
  EXPECT_EQ(parking.frameUpdate(fade), 1);
  EXPECT_TRUE(menuArt->isParked());
  EXPECT_FALSE(decoded->isParked()) << "the incoming screen keeps what it shows";
  fade->release();
  incoming->release();
}

// Programs are compiled while a screen is made (the loader links them all);
// once the next screen has settled the driver's compiler memory goes back.
TEST_F(TextureParkingTest, ASettledScreenHandsTheShaderCompilerBack) {
  auto* program = new CCGLProgram();
  program->autorelease();
  ASSERT_TRUE(program->initWithVertexShaderByteArray(
      "attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }",
      "void main() { gl_FragColor = vec4(1.0); }"));
  ASSERT_TRUE(program->link());
  CCTexture2D* art = CCTextureCache::sharedTextureCache()->addImage("menu-bg.png");
  ASSERT_NE(art, nullptr);
  CCDirector::sharedDirector()->replaceScene(sceneShowing(art, ccp(400, 240)));
  drawFrames(TextureParking::kSettleFrames + 3);
  EXPECT_FALSE(ccReleaseShaderCompilerIfUsed()) << "still held after the screen settled";
}

// A screen of its own kind: its first layer is of a class of its own.
class OtherScreenLayer : public CCLayer {
 public:
  static OtherScreenLayer* create() {
    auto* layer = new OtherScreenLayer();
    layer->init();
    layer->autorelease();
    return layer;
  }
};

CCScene* otherScreenShowing(CCTexture2D* texture, const CCPoint& at) {
  CCScene* scene = CCScene::create();
  OtherScreenLayer* layer = OtherScreenLayer::create();
  CCSprite* sprite = CCSprite::createWithTexture(texture);
  sprite->setPosition(at);
  layer->addChild(sprite);
  scene->addChild(layer);
  return scene;
}

// Whether less of the program's own code is resident after one of the next
// frames than before it (code only comes in unless let go; the director
// shows a new scene from the frame after the change).
bool ownCodeFallsWithin(int frames, const std::function<void()>& drawFrame) {
  std::size_t highest = engine_testing::residentOwnCodeKiB();
  bool fell = false;
  for (int frame = 0; frame < frames; ++frame) {
    drawFrame();
    const std::size_t resident = engine_testing::residentOwnCodeKiB();
    fell = fell || resident < highest;
    highest = std::max(highest, resident);
  }
  return fell;
}

// Start-up's code (and the last screen's) is not kept resident into the
// next screen: a new kind of screen lets every library's code go once, and
// it comes back only as far as the screen runs it.
TEST_F(TextureParkingTest, ANewScreenLetsTheCodeTheLastOneRanGo) {
  CCTexture2D* art = CCTextureCache::sharedTextureCache()->addImage("menu-bg.png");
  ASSERT_NE(art, nullptr);
  CCDirector* director = CCDirector::sharedDirector();
  director->replaceScene(sceneShowing(art, ccp(400, 240)));
  drawFrames(TextureParking::kSettleFrames + 3);
  ASSERT_GT(engine_testing::residentOwnCodeKiB(), 0u);
  director->replaceScene(otherScreenShowing(art, ccp(300, 200)));
  EXPECT_TRUE(ownCodeFallsWithin(3, [this] { drawFrames(1); }))
      << "the code the set-up and the last screen ran stayed resident";
  const std::vector<unsigned char> shown = picture();
  drawFrames(TextureParking::kSettleFrames + 3);
  EXPECT_EQ(picture(), shown) << "the new screen drew differently after its code came back";
}

// A run started again from a run (directly or behind its fade) runs the
// code the last run ran: letting it go would only fault it back in, in the
// new run's first frames. Another kind of screen after it still lets go.
TEST_F(TextureParkingTest, AScreenOfTheKindShownLastKeepsItsCode) {
  CCTexture2D* art = CCTextureCache::sharedTextureCache()->addImage("menu-bg.png");
  ASSERT_NE(art, nullptr);
  CCDirector* director = CCDirector::sharedDirector();
  director->replaceScene(otherScreenShowing(art, ccp(400, 240)));
  drawFrames(TextureParking::kSettleFrames + 3);
  ASSERT_GT(engine_testing::residentOwnCodeKiB(), 0u);
  const auto drawOne = [this] { drawFrames(1); };

  director->replaceScene(otherScreenShowing(art, ccp(300, 200)));
  EXPECT_FALSE(ownCodeFallsWithin(TextureParking::kSettleFrames + 3, drawOne)) << "let go for a screen of the same kind";
  director->replaceScene(CCTransitionFade::create(0.2f, otherScreenShowing(art, ccp(200, 100))));
  EXPECT_FALSE(ownCodeFallsWithin(20, drawOne)) << "let go for a fade into a screen of the same kind";

  director->replaceScene(CCTransitionFade::create(0.2f, sceneShowing(art, ccp(400, 240))));
  EXPECT_TRUE(ownCodeFallsWithin(20, drawOne)) << "kept for a fade into another kind of screen";
}

}  // namespace
