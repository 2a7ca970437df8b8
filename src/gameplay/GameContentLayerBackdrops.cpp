// The run's backdrops: the indoor wall fill in the world, and behind it the
// sky with the scenery that moves with it (sun, moon, clouds, planet,
// parallax layers). On the seasons stage every swappable layer comes twice,
// the copy transparent, so the season swapper can cross-fade into the next
// picture.
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/WindowArea.h"
#include "gameplay/GameContentLayer.h"
#include "objects/backdrops/Cloud.h"
#include "objects/backdrops/Earth.h"
#include "objects/backdrops/Sun.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/Stage.h"
#include "world/backdrops/IndoorBackground.h"
#include "world/backdrops/Moon.h"
#include "world/backdrops/NewParallax.h"
#include "world/backdrops/Parallax.h"
#include "world/backdrops/Sky.h"

using namespace cocos2d;

namespace {
constexpr int kIndoorFillZ = -3;
constexpr float kIndoorFillScale = 70.0f;
constexpr int kParallaxTag = 88;
constexpr int kParallaxSwapTag = 89;
constexpr int kLayerTag = 88;
constexpr int kLayerSwapTag = 99;

bool lowResolutionTier() { return displayFacts().resolutionTier == 0; }
}  // namespace

void GameContentLayer::createSky() {
  Sky* runSky = Sky::create(this, -1, windowSize.width, windowSize.height, 1.0f, 1.0f);
  if (!runSky) return;
  runSky->setFollowsWindow(true);
  runSky->blendAll = stage->hasBackgroundSwapper() ? 1 : 0;
  const ccColor4F white{1.0f, 1.0f, 1.0f, 1.0f};
  auto add = [runSky, &white](const char* texture, bool gradient, const CCSize& tile) {
    runSky->addTexturedLayer(texture, 1.001f, 0.0f, gradient, tile, CCPoint(0.0f, 0.0f), white);
    if (!runSky->blendAll) return;
    runSky->addTexturedLayer(texture, 1.001f, 0.0f, gradient, tile, CCPoint(0.0f, 0.0f), white);
    runSky->getLayers()[1].color.a = 0.0f;
  };
  if (const char* tiled = stage->getSkyImageTexture()) add(tiled, false, stage->getSkyImageSize());
  if (const char* gradient = stage->getSkyTexture()) add(gradient, true, CCSize(256.0f, 256.0f));
  sky = runSky;
}

CCNode* GameContentLayer::runSky() const { return sky; }

void GameContentLayer::createBackdrops() {
  if (const char* fill = stage->getIndoorBackgroundFill()) {
    if (IndoorBackground* indoor = IndoorBackground::create(this, fill, kIndoorFillScale))
      contentNode->addChild(indoor, kIndoorFillZ);
  }
  createSky();
  // The scenery spans the window's width but keeps to the design height, so
  // in a tall window the hills stay where the ground expects them.
  const CCSize scenery(windowSize.width, CCDirector::sharedDirector()->getWinSize().height);
  if (stage->hasSun() && sky) sky->addChild(Sun::create(this, sky, scenery));
  if (!scrollingBackground) return;
  if (!sky) {
    CCLog("No sky: the moon, clouds, planet and parallax layers are left out");
    return;
  }
  const bool swaps = stage->hasBackgroundSwapper();
  if (stage->hasMoon()) sky->addChild(Moon::create(sky, stage, scenery));
  if (stage->hasClouds()) sky->addChild(Cloud::create(this, sky, scenery, stage->getCloudKind()));
  if (stage->hasPlanet()) sky->addChild(Earth::create(this, sky, scenery));
  if (stage->hasParallax()) {
    sky->addChild(Parallax::create(this, scenery, stage), 0, kParallaxTag);
    if (swaps) {
      Parallax* hidden = Parallax::create(this, scenery, stage);
      hidden->setLayerOpacity(0);
      sky->addChild(hidden, 0, kParallaxSwapTag);
    }
  }
  const int count = stage->getBackgroundLayerCount();
  for (int i = 0; i < count; ++i) {
    const BackgroundLayer* record = stage->getBackgroundLayer(i);
    if (record->disableInLowres && lowResolutionTier()) continue;
    sky->addChild(NewParallax::create(this, sky, scenery, stage, record, count), record->zOrder, kLayerTag + i);
    if (swaps) {
      NewParallax* hidden = NewParallax::create(this, sky, scenery, stage, record, count);
      hidden->setLayerOpacity(0);
      sky->addChild(hidden, record->zOrder, kLayerSwapTag + i);
    }
  }
}

void GameContentLayer::onScreenResize(const CCSize& size) {
  CCLayer::onScreenResize(size);
  // The world is seen through the whole window, which shares the design
  // area's centre.
  windowSize = windowSizeAround(size);
  if (!sky) return;
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  getCamera()->getCenterXYZ(&cx, &cy, &cz);
  sky->setPosition(CCPoint(size.width * 0.5f + cx, size.height * 0.5f + cy));
  if (car) sky->focus = car->getPosition(true);
  sky->updateGeometry();
}
