// The season cross-fade on a real sky with real parallax backdrops: fade
// values at a distance, nothing before the swap distance, backdrops without
// tagged children, the roles swapping at the next change, and the shared
// tag range of the two parallax kinds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/QZSprite.h"
#include "objects/LevelGlobals.h"
#include "objects/backdrops/BackgroundSwapper.h"
#include "terrain/terrain_test_support.h"
#include "world/backdrops/NewParallax.h"
#include "world/backdrops/Parallax.h"
#include "world/backdrops/Sky.h"
#include "world/stages/ProceduralStages.h"

namespace {

using namespace cocos2d;

// Drives the season cross-fade on a real sky in which each backdrop exists twice, a shown one and
// a transparent copy. As the distance to the next section shrinks, an update starts the swap,
// loads the new pictures into the hidden set and then shifts opacity from one set to the other. A
// global swap count decides which set comes in, so a later swapper runs the other way. The tests
// build the sky first, then feed distances to a swapper and read back opacities, sky colours and
// the stage's log of picture requests.
class SwapStage : public StageCountrySide {
 public:
  // Drops the layers the base stage brings, so the list holds just the records a test pushes.
  SwapStage() { backgroundLayers.clear(); }
  const char* getParallaxTexture() override { return "Tire"; }
  int getParallaxCount() override { return 2; }
  bool isParallaxPanorama() override { return false; }
  // Logs every request, so a test can tell how often and for which section pictures were asked.
  // The answer depends on the second argument, which lets layer 1 be told from layer 0 by its
  // texture.
  const char* getSceneryTexture(int section, int which) override {
    asked.emplace_back(section, which);
    return which > 0 ? "seasons-summer-tree" : "seasons-summer-bg";
  }
  std::vector<std::pair<int, int>> asked;
};

class SeasonSwapperTest : public terrain_test::GLTest {
 protected:
  void SetUp() override {
    terrain_test::GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    stage = new SwapStage();
    content->stage = stage;  // the layer deletes it
    // This count is global and outlives a test. At 1 the next swap brings in the copies; at 2 it
    // brings in the originals, so a value left by an earlier test would reverse the roles.
    backgroundSwapCount = 1;
  }

  // The sky as the seasons set-up builds it: two gradient layers, the
  // second transparent, and each backdrop twice, the copy transparent.
  Sky* buildSky(bool singleParallax, int layerCount, int skyLayers = 2) {
    sky = Sky::create(harness->scene(), -1, 800, 480, 1, 1);
    const ccColor4F white{1, 1, 1, 1};
    for (int i = 0; i < skyLayers; ++i)
      sky->addTexturedLayer("seasons-spring-sky", 1.001f, 0, true, CCSize(256, 256), CCPoint(0, 0), white);
    if (skyLayers > 1) sky->getLayers()[1].color.a = 0;
    content->sky = sky;
    if (singleParallax) {
      single = Parallax::create(content, CCSize(800, 480), stage);
      sky->addChild(single, 0, BackgroundSwapper::kParallaxTag);
      singleCopy = Parallax::create(content, CCSize(800, 480), stage);
      singleCopy->setLayerOpacity(0);
      sky->addChild(singleCopy, 0, BackgroundSwapper::kParallaxSwapTag);
    }
    // Sized once before the loop, because the address of each record is handed to
    // NewParallax::create. Growing the vector inside the loop could move the earlier records.
    records.resize(static_cast<std::size_t>(layerCount));
    for (int i = 0; i < layerCount; ++i) {
      BackgroundLayer& record = records[static_cast<std::size_t>(i)];
      record.texture = "seasons-bg-far";
      record.continuousParallax = true;
      record.zOrder = i;
      stage->backgroundLayers.push_back(record);
      NewParallax* shown = NewParallax::create(content, sky, CCSize(800, 480), stage, &record, layerCount);
      // The tags are how the swapper finds its children: base plus index for the shown layers,
      // another base plus index for the copies.
      sky->addChild(shown, i, BackgroundSwapper::kLayerTag + i);
      NewParallax* copy = NewParallax::create(content, sky, CCSize(800, 480), stage, &record, layerCount);
      copy->setLayerOpacity(0);
      sky->addChild(copy, i, BackgroundSwapper::kLayerSwapTag + i);
      layers.push_back(shown);
      layerCopies.push_back(copy);
    }
    return sky;
  }

  // The first sprite stands for the whole backdrop in these checks.
  static int opacityOf(Parallax* p) { return p->sprites.at(0)->sprite->getOpacity(); }
  static int opacityOf(NewParallax* p) { return p->entries.at(0).sprite->getOpacity(); }
  float skyAlpha(int i) { return sky->getLayers()[static_cast<std::size_t>(i)].color.a; }

  SwapStage* stage = nullptr;
  Sky* sky = nullptr;
  Parallax* single = nullptr;
  Parallax* singleCopy = nullptr;
  std::vector<BackgroundLayer> records;
  std::vector<NewParallax*> layers;
  std::vector<NewParallax*> layerCopies;
};

TEST_F(SeasonSwapperTest, FadesByDistanceFromTheSwapDistanceToTheSectionStart) {
  buildSky(true, 2);
  BackgroundSwapper swapper(7, "seasons-summer-sky", content, 60.0f);

  // The swap distance is 60, so at 60.5 nothing may start: no count, no opacity change and no
  // picture request.
  swapper.update(60.5f);  // still beyond the swap distance: untouched
  EXPECT_FALSE(swapper.started);
  EXPECT_EQ(backgroundSwapCount, 1);
  EXPECT_EQ(opacityOf(single), 255);
  EXPECT_EQ(opacityOf(singleCopy), 0);
  EXPECT_FLOAT_EQ(skyAlpha(0), 1.0f);
  EXPECT_FLOAT_EQ(skyAlpha(1), 0.0f);
  EXPECT_TRUE(stage->asked.empty());

  // Both gradient layers were made from the same picture, so this one pointer serves to check that
  // layer 1 changed and that layer 0 did not.
  CCTexture2D* oldSky = sky->getLayers()[1].texture;
  // The fade is (60 - 45) / 60 = 0.25. Incoming sprites get 255 * 0.25 = 63.75, cut to 63, and
  // outgoing ones 255 * 0.75 = 191.25, cut to 191. The sky colours are floats and keep 0.25 and
  // 0.75 exactly.
  swapper.update(45.0f);  // a quarter of the way
  EXPECT_TRUE(swapper.started);
  EXPECT_EQ(backgroundSwapCount, 2);
  EXPECT_EQ(swapper.incomingSkyLayer, 1);
  EXPECT_EQ(swapper.outgoingSkyLayer, 0);
  EXPECT_EQ(swapper.incomingParallax, singleCopy);
  EXPECT_EQ(swapper.outgoingParallax, single);
  ASSERT_EQ(swapper.incomingLayers.size(), 2u);
  ASSERT_EQ(swapper.outgoingLayers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(swapper.incomingLayers[i], layerCopies[i]);
    EXPECT_EQ(swapper.outgoingLayers[i], layers[i]);
    EXPECT_EQ(opacityOf(layers[i]), 191);
    EXPECT_EQ(opacityOf(layerCopies[i]), 63);
  }
  EXPECT_EQ(opacityOf(single), 191);
  EXPECT_EQ(opacityOf(singleCopy), 63);
  EXPECT_FLOAT_EQ(skyAlpha(0), 0.75f);
  EXPECT_FLOAT_EQ(skyAlpha(1), 0.25f);
  // The incoming set shows the new season's pictures.
  EXPECT_NE(sky->getLayers()[1].texture, oldSky);
  EXPECT_EQ(sky->getLayers()[0].texture, oldSky);
  // The single backdrop and layer 0 each ask for picture 0 of section 7, and layer 1 asks for
  // picture 1. The outgoing set asks for nothing.
  const std::vector<std::pair<int, int>> asked{{7, 0}, {7, 0}, {7, 1}};
  EXPECT_EQ(stage->asked, asked);
  // The texture cache hands back the same object for the same file, so comparing pointers is
  // enough to tell which picture a sprite shows.
  CCTexture2D* tree = CCTextureCache::sharedTextureCache()->addImage("seasons-summer-tree.png");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(layerCopies[1]->entries[0].sprite->getTexture(), tree);
  EXPECT_NE(layers[1]->entries[0].sprite->getTexture(), tree);

  // The fade is 59.99 / 60, about 0.9998. Cutting off the fraction gives 254 and 0, so full
  // opacity is not reached until the distance is 0.
  swapper.update(0.01f);  // nearly at the section start
  EXPECT_EQ(opacityOf(singleCopy), 254);
  EXPECT_EQ(opacityOf(single), 0);
  EXPECT_NEAR(skyAlpha(1), 1.0f, 1e-3);
  // The fade follows the distance both ways, so reversing gives the old season back its full
  // opacity. Starting happens once: the count stays at 2 and no picture is asked for again.
  swapper.update(60.0f);  // back at the edge of the range (the car reversed)
  EXPECT_EQ(opacityOf(singleCopy), 0);
  EXPECT_EQ(opacityOf(single), 255);
  EXPECT_EQ(backgroundSwapCount, 2);  // started once
  EXPECT_EQ(stage->asked.size(), 3u);
}

TEST_F(SeasonSwapperTest, NextSwapRunsTheOtherWay) {
  buildSky(true, 2);
  BackgroundSwapper first(3, "seasons-summer-sky", content, 60.0f);
  // Starts the first swap, which raises the count to 2 and leaves the copies as the shown set.
  first.update(0.5f);
  BackgroundSwapper second(9, "seasons-autumn-sky", content, 60.0f);
  // Now the originals come in: 255 * 0.75 gives 191 for them and 63 for the copies, the same split
  // as before with the roles exchanged.
  second.update(15.0f);  // t = 0.75
  EXPECT_EQ(backgroundSwapCount, 3);
  EXPECT_EQ(second.incomingSkyLayer, 0);
  EXPECT_EQ(second.outgoingSkyLayer, 1);
  EXPECT_EQ(second.incomingParallax, single);
  EXPECT_EQ(second.outgoingParallax, singleCopy);
  ASSERT_EQ(second.incomingLayers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(second.incomingLayers[i], layers[i]);
    EXPECT_EQ(second.outgoingLayers[i], layerCopies[i]);
    EXPECT_EQ(opacityOf(layers[i]), 191);
    EXPECT_EQ(opacityOf(layerCopies[i]), 63);
  }
  EXPECT_EQ(opacityOf(single), 191);
  EXPECT_FLOAT_EQ(skyAlpha(0), 0.75f);
  EXPECT_FLOAT_EQ(skyAlpha(1), 0.25f);
}

TEST_F(SeasonSwapperTest, BackdropWithoutTaggedChildrenFadesOnlyTheSky) {
  buildSky(false, 0);
  // It carries the right tag but the wrong class, so the lookup has to check the type before using
  // the child as a backdrop.
  sky->addChild(CCNode::create(), 0, BackgroundSwapper::kParallaxSwapTag);  // a plain node is no backdrop
  BackgroundSwapper swapper(2, "seasons-winter-sky", content, 60.0f);
  swapper.update(30.0f);
  EXPECT_EQ(swapper.incomingParallax, nullptr);
  EXPECT_EQ(swapper.outgoingParallax, nullptr);
  EXPECT_TRUE(swapper.incomingLayers.empty());
  EXPECT_TRUE(swapper.outgoingLayers.empty());
  EXPECT_FLOAT_EQ(skyAlpha(0), 0.5f);
  EXPECT_FLOAT_EQ(skyAlpha(1), 0.5f);
}

// The single backdrop's spare tag 89 is also layer 1's tag (88 + 1): each
// lookup must find its own kind, or a layer is driven as the wrong class.
TEST_F(SeasonSwapperTest, SharedTagsFindOnlyTheirOwnKindOfBackdrop) {
  {
    SCOPED_TRACE("layers only");
    buildSky(false, 2);
    // Confirms the clash is real: a plain lookup by tag returns layer 1 here, so the null checks
    // below depend on the type test.
    ASSERT_EQ(sky->getChildByTag(BackgroundSwapper::kParallaxSwapTag), layers[1]);
    BackgroundSwapper swapper(4, "seasons-summer-sky", content, 60.0f);
    swapper.update(45.0f);
    EXPECT_EQ(swapper.incomingParallax, nullptr);
    EXPECT_EQ(swapper.outgoingParallax, nullptr);
    ASSERT_EQ(swapper.outgoingLayers.size(), 2u);
    EXPECT_EQ(swapper.outgoingLayers[1], layers[1]);
    EXPECT_EQ(opacityOf(layers[1]), 191);
    EXPECT_EQ(opacityOf(layerCopies[1]), 63);
    // The layer still has its single entry, so it was not treated as the other kind of backdrop.
    EXPECT_EQ(layers[1]->entries.size(), 1u);
  }
  // Clears the state of the first half. Removing the sky takes its backdrops with it, so the
  // pointers to them are dropped too, and the count goes back to 1 so that the copies come in
  // again.
  sky->removeFromParentAndCleanup(true);
  layers.clear();
  layerCopies.clear();
  stage->backgroundLayers.clear();
  backgroundSwapCount = 1;
  {
    SCOPED_TRACE("layers added before the single backdrop");
    // Layer tags 88 and 89 come first in the child list, the single backdrop after.
    sky = Sky::create(harness->scene(), -1, 800, 480, 1, 1);
    content->sky = sky;
    // Both records exist before their addresses are handed out, for the same reason as in
    // buildSky.
    records.assign(2, BackgroundLayer{});
    for (int i = 0; i < 2; ++i) {
      records[static_cast<std::size_t>(i)].texture = "seasons-bg-far";
      records[static_cast<std::size_t>(i)].continuousParallax = true;
      stage->backgroundLayers.push_back(records[static_cast<std::size_t>(i)]);
      layers.push_back(NewParallax::create(content, sky, CCSize(800, 480), stage, &records[static_cast<std::size_t>(i)], 2));
      sky->addChild(layers.back(), 0, BackgroundSwapper::kLayerTag + i);
      layerCopies.push_back(NewParallax::create(content, sky, CCSize(800, 480), stage, &records[static_cast<std::size_t>(i)], 2));
      sky->addChild(layerCopies.back(), 0, BackgroundSwapper::kLayerSwapTag + i);
    }
    single = Parallax::create(content, CCSize(800, 480), stage);
    sky->addChild(single, 0, BackgroundSwapper::kParallaxTag);
    singleCopy = Parallax::create(content, CCSize(800, 480), stage);
    sky->addChild(singleCopy, 0, BackgroundSwapper::kParallaxSwapTag);
    BackgroundSwapper swapper(4, "seasons-summer-sky", content, 60.0f);
    swapper.update(45.0f);
    // Layer 1 comes before the spare backdrop in the child list and has the same tag, so a search
    // that stopped at the first match would find the layer and miss this one.
    EXPECT_EQ(swapper.incomingParallax, singleCopy);
    EXPECT_EQ(swapper.outgoingParallax, single);
    ASSERT_EQ(swapper.outgoingLayers.size(), 2u);
    EXPECT_EQ(swapper.outgoingLayers[0], layers[0]);
    // The copies were not made transparent in this half, so 63 can only come from the update.
    EXPECT_EQ(opacityOf(singleCopy), 63);
    EXPECT_EQ(opacityOf(layers[1]), 191);
  }
}

TEST_F(SeasonSwapperTest, SkyWithoutTheSpareLayerOrWithoutASkyIsLeftAlone) {
  buildSky(false, 0, 1);
  BackgroundSwapper swapper(1, "seasons-summer-sky", content, 60.0f);
  // With a fade of 0.75 the one existing layer still goes down to 0.25, even though nothing takes
  // its place.
  swapper.update(15.0f);  // the incoming layer 1 does not exist: ignored
  EXPECT_TRUE(swapper.started);
  ASSERT_EQ(sky->getLayers().size(), 1u);
  EXPECT_FLOAT_EQ(skyAlpha(0), 0.25f);

  content->sky = nullptr;
  BackgroundSwapper orphan(1, "seasons-summer-sky", content, 60.0f);
  // Without a sky there is nothing to look up, yet the swap counts as started and the lists stay
  // empty.
  orphan.update(15.0f);
  EXPECT_TRUE(orphan.started);
  EXPECT_EQ(orphan.incomingParallax, nullptr);
  EXPECT_TRUE(orphan.incomingLayers.empty());
  BackgroundSwapper unowned(1, nullptr, nullptr, 60.0f);
  // Distance 0 is the far end of the fade. With neither a picture name nor a layer, the update
  // still has to run through and mark itself started.
  unowned.update(0.0f);
  EXPECT_TRUE(unowned.started);
}

TEST(SeasonFadeOpacityTest, ClampsAndTruncates) {
  // Values outside [0, 1] are held to the ends. Inside, the fraction is cut, not rounded: 0.999 *
  // 255 = 254.745 gives 254, so only 1 or more is fully opaque.
  const std::pair<float, int> cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.25f, 63}, {0.75f, 191}, {0.999f, 254},
                                         {1.0f, 255}, {1.5f, 255}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(BackgroundSwapper::fadeOpacity(x), expected) << x;
}

}  // namespace
