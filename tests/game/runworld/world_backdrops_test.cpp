// The run's backdrops at set-up: indoor fill, sky, moon and parallax layers,
// the seasons stage's transparent copies, the scrolling-background setting,
// the low-resolution skip, and the sky following a resize.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cocos2d.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/QZSprite.h"
#include "gameplay/GameContentLayer.h"
#include "registered_stage_world.h"
#include "vehicles/core/PlayerCar.h"
#include "foundation/StageIds.h"
#include "runworld_support.h"
#include "world/GameContentNode.h"
#include "world/backdrops/FlashLights.h"
#include "world/backdrops/IndoorBackground.h"
#include "world/backdrops/Moon.h"
#include "world/backdrops/NewParallax.h"
#include "world/backdrops/Parallax.h"
#include "world/backdrops/Sky.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

// Builds whole worlds on a configured stage and reads back the nodes that set-up hung under the
// sky and the content node. The tests set scrollingBackground, the resolution tier and `configure`
// before GameContentLayer::create, because set-up reads them while the layer is built. The sky's
// children are then flattened into plain records, which are counted by kind or looked up by kind
// and tag. Later tests resize a built world, compare live object counts over two runs, and step a
// full arena run frame by frame.
struct SkyChild {
  enum Kind { moon, parallax, layer, other } kind;
  int tag;
  int z;
  int opacity;  // of the first sprite, -1 without one
};

// Looks at direct children only and stops at the first sprite. A node that never had a child may
// return a null array, hence the test in the loop condition. The -1 cannot be mistaken for an
// opacity, which runs from 0 to 255.
int firstSpriteOpacity(CCNode* node) {
  CCArray* children = node->getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i)
    if (auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i))) return sprite->getOpacity();
  return -1;
}

// Keeps the order of the child array. The records hold copies of tag, z and opacity, so they stay
// usable whatever happens to the nodes afterwards.
std::vector<SkyChild> skyChildren(CCNode* sky) {
  std::vector<SkyChild> found;
  CCArray* children = sky->getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    // A node of none of the three classes is still recorded, as `other`, so a test for an empty
    // sky sees it too.
    SkyChild::Kind kind = dynamic_cast<Moon*>(child)       ? SkyChild::moon
                          : dynamic_cast<Parallax*>(child) ? SkyChild::parallax
                          : dynamic_cast<NewParallax*>(child) ? SkyChild::layer
                                                              : SkyChild::other;
    found.push_back({kind, child->getTag(), child->getZOrder(), firstSpriteOpacity(child)});
  }
  return found;
}

int countKind(const std::vector<SkyChild>& children, SkyChild::Kind kind) {
  int n = 0;
  for (const SkyChild& c : children) n += c.kind == kind;
  return n;
}

// The kind is part of the key because the tags overlap: 88 and 89 are used by parallax nodes and
// by layers alike. The result points into `children`, so that vector must outlive it.
const SkyChild* findTag(const std::vector<SkyChild>& children, SkyChild::Kind kind, int tag) {
  for (const SkyChild& c : children)
    if (c.kind == kind && c.tag == tag) return &c;
  return nullptr;
}

// Uses the same picture as SetUpStage's parallax, so the layers need no stage art of their own.
// Only the z order and the low-resolution mark vary between tests.
BackgroundLayer rowLayer(int z, bool lowResSkip) {
  BackgroundLayer layer;
  layer.zOrder = z;
  layer.texture = "Tire";
  layer.count = 2;
  layer.disableInLowres = lowResSkip;
  return layer;
}

// The stage's indoor fill picture does not exist, which it logs and survives.
using WorldBackdropsTest = RegisteredStageWorld;

TEST_F(WorldBackdropsTest, SeasonsStageGetsEveryScrollingLayerTwiceWithTheCopyTransparent) {
  scrollingBackground = true;
  configure = [](SetUpStage& s) {
    s.indoorFill = "missing-fill.png";
    s.moon = true;
    s.parallax = true;
    s.swapper = true;
    // The two z orders differ, so a copy can be matched to its original: the copy of the first
    // layer must be at -2 and that of the second at 3.
    s.backgroundLayers = {rowLayer(-2, false), rowLayer(3, false)};
  };
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);

  // The indoor fill sits in the world, behind the terrain.
  int indoor = 0;
  CCArray* world = layer->contentNode->getChildren();
  for (unsigned i = 0; i < world->count(); ++i) {
    auto* node = static_cast<CCNode*>(world->objectAtIndex(i));
    if (dynamic_cast<IndoorBackground*>(node)) {
      ++indoor;
      EXPECT_EQ(node->getZOrder(), -3);
    }
  }
  EXPECT_EQ(indoor, 1);

  // Stops here on a missing sky, since skyChildren reads through the pointer without a check.
  ASSERT_NE(layer->sky, nullptr);
  const std::vector<SkyChild> children = skyChildren(layer->sky);
  EXPECT_EQ(countKind(children, SkyChild::moon), 1);
  ASSERT_NE(findTag(children, SkyChild::parallax, 88), nullptr);
  const SkyChild* hiddenParallax = findTag(children, SkyChild::parallax, 89);
  ASSERT_NE(hiddenParallax, nullptr);
  EXPECT_EQ(hiddenParallax->z, 0);

  struct Expected {
    int tag, z;
    bool hidden;
  };
  // Originals are tagged 88 plus their index in backgroundLayers, copies 99 plus the same index.
  // The second layer, index 1, therefore has the tags 89 and 100.
  for (const Expected& e : {Expected{88, -2, false}, Expected{89, 3, false}, Expected{99, -2, true},
                            Expected{100, 3, true}}) {
    const SkyChild* found = findTag(children, SkyChild::layer, e.tag);
    ASSERT_NE(found, nullptr) << "layer tag " << e.tag;
    EXPECT_EQ(found->z, e.z) << "layer tag " << e.tag;
    if (e.hidden) {
      // Zero also proves that the copy holds a sprite, as a layer without one would read -1.
      EXPECT_EQ(found->opacity, 0) << "layer tag " << e.tag;
    } else {
      EXPECT_NE(found->opacity, 0) << "layer tag " << e.tag;
    }
  }
  // Two layers, each made twice. A fifth layer under an unexpected tag would slip past the lookups
  // above but not past this count.
  EXPECT_EQ(countKind(children, SkyChild::layer), 4);
}

TEST_F(WorldBackdropsTest, WithoutScrollingBackgroundOnlyTheSkyAndIndoorFillRemain) {
  scrollingBackground = false;
  // The stage asks for a moon, a parallax and a layer, so an empty sky below can only come from
  // the player's setting overriding the stage.
  configure = [](SetUpStage& s) {
    s.indoorFill = "missing-fill.png";
    s.moon = true;
    s.parallax = true;
    s.backgroundLayers = {rowLayer(1, false)};
  };
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->sky, nullptr);
  EXPECT_TRUE(skyChildren(layer->sky).empty());
  // The sky hangs on the layer itself, not on the content node that holds the indoor fill.
  EXPECT_EQ(layer->sky->getParent(), layer);
}

TEST_F(WorldBackdropsTest, LowResolutionSkipsMarkedLayersAndTheOthersKeepTheirIndexTag) {
  scrollingBackground = true;
  // The first and third layers are marked to be skipped. The one left has index 1 and must keep
  // the tag 88 + 1 = 89; numbering only the layers actually made would give it 88.
  configure = [](SetUpStage& s) { s.backgroundLayers = {rowLayer(1, true), rowLayer(2, false), rowLayer(3, true)}; };
  AppDelegate app;
  displayFacts().resolutionTier = 0;
  GameContentLayer* low = GameContentLayer::create();
  ASSERT_NE(low, nullptr);
  const std::vector<SkyChild> lowChildren = skyChildren(low->sky);
  ASSERT_EQ(countKind(lowChildren, SkyChild::layer), 1);
  EXPECT_NE(findTag(lowChildren, SkyChild::layer, 89), nullptr);

  // The tier is read when a layer is built, so the change shows in a second world and not in
  // `low`.
  displayFacts().resolutionTier = 1;
  GameContentLayer* normal = GameContentLayer::create();
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(countKind(skyChildren(normal->sky), SkyChild::layer), 3);
}

TEST_F(WorldBackdropsTest, AResizeKeepsTheSkyCentredOnTheCameraAndTheNewWindow) {
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  auto* sky = dynamic_cast<Sky*>(layer->sky);
  ASSERT_NE(sky, nullptr);
  float cx = 0, cy = 0, cz = 0;
  // Taken before the resize: the sky's expected place is half the new window plus this centre, so
  // 400 + cx and 300 + cy for 800 by 600.
  layer->getCamera()->getCenterXYZ(&cx, &cy, &cz);

  layer->onScreenResize(CCSize(800.0f, 600.0f));
  EXPECT_FLOAT_EQ(sky->getPositionX(), 400.0f + cx);
  EXPECT_FLOAT_EQ(sky->getPositionY(), 300.0f + cy);
  EXPECT_FLOAT_EQ(sky->getWidth(), 800.0f);
  EXPECT_FLOAT_EQ(sky->getHeight(), 600.0f);
  // The focus must match the car without a world step in between, so the resize itself has to
  // refresh it.
  const CCPoint carAt = layer->car->getPosition(true);
  EXPECT_FLOAT_EQ(sky->focus.x, carAt.x);
  EXPECT_FLOAT_EQ(sky->focus.y, carAt.y);
  EXPECT_FLOAT_EQ(layer->windowSize.width, 800.0f);
}

TEST_F(WorldBackdropsTest, LeavingARunWithEveryBackdropFreesEveryObject) {
  scrollingBackground = true;
  configure = [](SetUpStage& s) {
    s.indoorFill = "missing-fill.png";
    s.moon = true;
    s.parallax = true;
    s.swapper = true;
    s.backgroundLayers = {rowLayer(-2, false), rowLayer(3, false)};
  };
  // One complete visit: build, draw three frames, leave for an empty scene. replaceScene only
  // notes the next scene and the director swaps on a later draw, so the frames after it are what
  // lets the old world go.
  const auto playAndLeave = [this] {
    CCScene* scene = CCScene::create();
    scene->addChild(GameContentLayer::create());
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 3; ++i) harness->drawFrame();
    harness->director()->replaceScene(CCScene::create());
    harness->drawFrame();
    harness->drawFrame();
  };
  playAndLeave();  // warms the caches a run fills
  // Autoreleased objects live until their pool is popped, so they have to go before anything is
  // counted. The push puts a pool back for the pop in TearDown.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  // Sprite frames hold references to their textures, so the frames are dropped before the texture
  // cache is emptied.
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeAllTextures();
  // The baseline follows a full visit and the same clean-up as the second one, so what is made
  // once and kept is in both counts. A single object left behind by the second visit gives before
  // + 1.
  const long before = CCObject::liveObjectCount();
  playAndLeave();
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeAllTextures();
  EXPECT_EQ(CCObject::liveObjectCount(), before);
}

// The arena's stand layer pops camera flashes over its crowd, the middle
// three quarters of its picture: thirty of them, and within the longest wait
// of one (9.9 s) several have flashed, each inside the stand.
TEST_F(WorldBackdropsTest, CameraFlashesPopOverTheArenasStand) {
  scrollingBackground = true;
  // This run uses the game's own arena stage, not the configurable one. `drive` owns the world, so
  // the flash pointers gathered below are valid only while it lives.
  DrivingRun drive(stage_id::kTrickTrack, 1, harness->scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->sky, nullptr);
  std::vector<FlashParticle*> flashes;
  CCSize picture;
  int flashingLayers = 0;
  CCArray* children = layer->sky->getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i) {
    auto* backdrop = dynamic_cast<NewParallax*>(children->objectAtIndex(i));
    // Layers without flash lights are passed over; exactly one must remain.
    if (!backdrop || !backdrop->flashNode) continue;
    ++flashingLayers;
    EXPECT_EQ(backdrop->getZOrder(), 0) << "the far layer holds the stand";
    CCSpriteBatchNode* batch = backdrop->flashNode->getBatch();
    ASSERT_NE(batch, nullptr) << "the flash picture did not load";
    picture = backdrop->entries.at(0).sprite->getContentSize();
    CCArray* particles = batch->getChildren();
    for (unsigned k = 0; particles && k < particles->count(); ++k)
      flashes.push_back(static_cast<FlashParticle*>(particles->objectAtIndex(k)));
  }
  EXPECT_EQ(flashingLayers, 1);
  ASSERT_EQ(flashes.size(), 30u);
  int flashed = 0;
  // 600 steps of 1/60 s make 10 s, just over the longest wait of 9.9 s, so every flash has time to
  // run out its first wait.
  for (int frame = 0; frame < 60 * 10; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness->drawFrame(1.0 / 60.0);
    for (FlashParticle* flash : flashes) {
      if (flash->getState() != 0 || flash->getTimer() > 0.0f) continue;  // flashes from this frame on
      ++flashed;
      // Where it pops on the picture (the lights drift with the scrolling).
      const CCPoint at = flash->getParent()->getParent()->getPosition() + flash->getPosition();
      EXPECT_GE(at.x, 0.0f) << "frame " << frame;
      EXPECT_LE(at.x, picture.width) << "frame " << frame;
      // An eighth is left free at the bottom and at the top: on a picture 320 high, y must lie
      // between 40 and 280. Across, the full width is allowed.
      EXPECT_GE(at.y, 0.125f * picture.height) << "frame " << frame;
      EXPECT_LE(at.y, 0.875f * picture.height) << "frame " << frame;
    }
  }
  EXPECT_GT(flashed, 10);
}

}  // namespace
