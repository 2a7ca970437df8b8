// Mud on the car: every registered sprite of a dirty kind keeps a canvas
// holding its own image with the splats drawn over it, shown by an overlay
// child. Splats are drawn once into the canvas, a drawn frame's splats for
// one part in one pass (DirtOverlay); after a rebuilt GL context the
// canvases come back cleared and restoreDirt redraws them from the stored
// amounts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/PhysicsSprite.h"
#include "vehicles/core/DirtOverlay.h"
#include "vehicles/core/PlayerCar.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using cocos2d::CCRenderTexture;
using cocos2d::CCSprite;

namespace {
constexpr int kMudPoolTerrain = 4;
constexpr int kTrainIndex = 29;
constexpr int kDirtImages = 9;
constexpr int kWeightedKind = 5;
constexpr int kSootVariant = 1;
constexpr int kRestoreCap = 10000;

// A sprite drawing `texture` (or its rect) at the canvas origin, unflipped.
void drawImageInto(CCRenderTexture* canvas, CCSprite* source, int width, int height) {
  // The copy uses the source's texture rect, so a sprite cut from an atlas brings only its own
  // part of the texture to the canvas.
  CCSprite* copy = CCSprite::createWithTexture(source->getTexture(), source->getTextureRect());
  if (!copy) return;
  // A CCSprite's flip changes its own texture coordinates and not its children. The overlay is
  // such a child, so the flip has to be drawn into the canvas.
  copy->setFlipX(source->isFlipX());
  copy->setFlipY(source->isFlipY());
  copy->setAnchorPoint(CCPoint(0.5f, 0.5f));
  copy->setPosition(CCPoint(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f));
  // One/zero blending replaces the canvas pixels, alpha included, so nothing left in the canvas
  // shows through the image.
  copy->setBlendFunc({GL_ONE, GL_ZERO});
  canvas->begin();
  copy->visit();
  canvas->end();
}
}  // namespace

// The train's soot needs no stage, while the mud needs one of the right terrain. The mode test
// comes last because it overrides both flags; pumpkinDirtEnabled is left alone.
void PlayerCar::setDirtFlags() {
  const DisplayFacts& facts = displayFacts();
  const bool screenAllows = renderDirt && facts.resolutionTier != 0 && facts.screenLongSide > 640;
  dirtEnabled = screenAllows && stage && stage->getTerrainKind() == kMudPoolTerrain;
  trainDirtEnabled = screenAllows && vehicleIndex == kTrainIndex;
  if (stage && stage->getGameMode() == 1) dirtEnabled = trainDirtEnabled = false;
}

void PlayerCar::loadDirtImages() {
  if (!dirtEnabled && !trainDirtEnabled) return;
  for (int i = 1; i <= kDirtImages; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "dirt-car-%02d.png", i);
    // An image that fails to load is skipped. The list can therefore be shorter than nine or
    // empty, which is why splat checks for empty and picks by the list's size.
    if (CCSprite* image = CCSprite::create(name)) {
      // create returns an autoreleased sprite that no node holds, so this reference keeps it alive
      // until releaseDirt.
      image->retain();
      dirtImages_.push_back(image);
    }
  }
}

// Gives back the references taken by loadDirtImages and addDirtTarget. Sprites and overlays belong
// to the node tree and are only forgotten here.
void PlayerCar::releaseDirt() {
  for (CCSprite* image : dirtImages_) image->release();
  dirtImages_.clear();
  for (auto& targets : dirtTargets) {
    for (DirtTarget& target : targets) {
      if (target.canvas) target.canvas->release();
      if (target.spare) target.spare->release();
    }
    targets.clear();
  }
}

void PlayerCar::addDirtTarget(int kind, CCSprite* sprite) {
  cocos2d::CCTexture2D* texture = sprite->getTexture();
  const cocos2d::CCRect rect = sprite->getTextureRect();
  const int width = static_cast<int>(rect.size.width + 0.5f);
  const int height = static_cast<int>(rect.size.height + 0.5f);
  if (!texture || width <= 0 || height <= 0) {
    // Nothing to draw the mud over: the sprite only keeps its tint.
    if (!warnedUntexturedTarget_) cocos2d::CCLog("Car sprite without an image gets no dirt");
    warnedUntexturedTarget_ = true;
    return;
  }
  DirtTarget target;
  target.sprite = sprite;
  target.width = width;
  target.height = height;
  target.canvas = CCRenderTexture::create(width, height);
  target.spare = CCRenderTexture::create(width, height);
  // Both canvases are still autoreleased at this point, so leaving with only one of them made
  // needs no clean-up.
  if (!target.canvas || !target.spare) return;
  target.canvas->retain();
  target.spare->retain();
  // Only the spare is cleared: the first splat covers the whole canvas with the sprite's image
  // anyway.
  target.spare->clear(0, 0, 0, 0);
  dirtTargets[kind].push_back(target);
}

// Walks the running sum of areas until it reaches a random point below the total. With areas 5000
// and 1000, a random 77 gives 7700 % 6000 = 1700 and picks the first; a point of 5500 picks the
// second.
int PlayerCar::pickDirtSprite(const std::vector<DirtTarget>& targets) {
  if (targets.empty()) return -1;
  long total = 0;
  for (const DirtTarget& t : targets) total += static_cast<long>(t.width) * t.height;
  const int count = static_cast<int>(targets.size());
  // Without any area there is nothing to weigh by, and the modulo below would divide by zero.
  if (total <= 0) return gameRand() % count;
  const long r = (static_cast<long>(gameRand()) * 100) % total;
  long sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += static_cast<long>(targets[i].width) * targets[i].height;
    if (sum >= r) return i;
  }
  return count - 1;
}

int PlayerCar::pickSootTarget() {
  const bool lamp = driverPartIndex[partLamp] >= 0;
  int part = partTorso;
  if (remoteSettingInt("xmas_mode", 0) == 1) {
    // Of 16 rolls the lamp gets 1, the head 5, each hat or beard part its share of 6, and the
    // torso the remaining 4. Without a lamp, roll 0 falls through to the head.
    const int r = gameRand() % 16;
    if (r == 0 && lamp)
      part = partLamp;
    else if (r < 6)
      part = partHead;
    else if (r == 6)
      part = partHat2;
    else if (r == 7)
      part = partHat1;
    else if (r == 8 || r == 9)
      part = partBeard1;
    else if (r == 10 || r == 11)
      part = partBeard2;
  } else {
    const int r = gameRand() % 10;
    if (r == 0 && lamp)
      part = partLamp;
    else if (r < 6)
      part = partHead;
  }
  // A part that was not registered gives -1, and addDirt then drops that splat instead of moving
  // it to another part.
  return driverPartIndex[part];
}

void PlayerCar::splat(DirtTarget& target, bool soot) {
  if (dirtImages_.empty() || !target.canvas) return;
  // The sprite's own image goes into the canvas before the overlay is made, because the overlay
  // covers the sprite. If making the overlay fails, the next splat tries again.
  if (!target.overlay) {
    drawImageInto(target.canvas, target.sprite, target.width, target.height);
    target.overlay = DirtOverlay::create(target.canvas);
    if (!target.overlay) return;
    target.overlay->setPosition(CCPoint(target.sprite->getContentSize().width * 0.5f,
                                        target.sprite->getContentSize().height * 0.5f));
    target.sprite->addChild(target.overlay);
  }
  CCSprite* image = dirtImages_[static_cast<std::size_t>(gameRand() % static_cast<int>(dirtImages_.size()))];
  const float x = static_cast<float>(gameRand() % std::max(target.width, 1));
  const float y = static_cast<float>(gameRand() % std::max(target.height, 1));
  // Dividing by the sprite's scale keeps splats equally large on screen: a plain sprite at scale
  // 0.5 gets splats at 2. A mirrored sprite has a negative scale, hence fabs, and zero would
  // divide by zero.
  float scale = std::fabs(target.sprite->getScaleX());
  if (scale <= 0.0f) scale = 1.0f;
  auto* physical = dynamic_cast<QZSprite*>(target.sprite);
  target.overlay->addSplat(image, CCPoint(x, y), (physical && physical->isPhysicsSprite ? 0.013f : 1.0f) / scale,
                           soot ? cocos2d::ccc3(0, 0, 0) : cocos2d::ccc3(255, 255, 255));
}

void PlayerCar::addDirt(int variant, int amount, int kind, bool spread) {
  if (amount <= 0) return;
  if (kind == kWeightedKind) {
    // With the default weights, rolls 0-49 give the body, 50-94 the wheels, 95-98 the driver and
    // 99 the thin parts. Kind 3 is the fallback, so its own weight is not read here.
    const int r = gameRand() % 100;
    int sum = 0;
    kind = 3;
    for (int k = 0; k < 3; ++k) {
      sum += dirtWeights[k];
      if (r < sum) {
        kind = k;
        break;
      }
    }
    // The limit is tested before adding, so the stored amount can pass it once: at limit 10 with
    // 10 stored, 5 more are still taken and the next call is refused.
    if (dirtAmounts[kind] > dirtLimits[kind]) return;
    // Only weighted calls are counted, so the direct calls from restoreDirt do not add to the
    // amounts they redraw.
    dirtAmounts[kind] += amount;
    dirtTotal += amount;
  }
  if (kind < 0 || kind > 3) return;
  std::vector<DirtTarget>& targets = dirtTargets[kind];
  if (targets.empty()) return;
  const int n = static_cast<int>(targets.size());
  const bool soot = variant == kSootVariant && kind == 2;
  const bool bySize = kind != 2;
  // Shares are rounded down: 10 splats over areas 3000 and 1000 give 7 and 2. Driver parts get
  // equal shares instead. With no more splats than targets, shares could all be zero, so the
  // random loop below takes over.
  if (spread && n < amount) {
    long total = 0;
    for (const DirtTarget& t : targets) total += static_cast<long>(t.width) * t.height;
    for (DirtTarget& target : targets) {
      long share = amount / n;
      if (bySize && total > 0) share = static_cast<long>(amount) * target.width * target.height / total;
      for (long i = 0; i < share; ++i) splat(target, soot);
    }
    return;
  }
  for (int i = 0; i < amount; ++i) {
    int index = -1;
    if (soot)
      index = pickSootTarget();
    else if (bySize)
      index = pickDirtSprite(targets);
    else
      index = gameRand() % n;
    if (index >= 0 && index < n) splat(targets[static_cast<std::size_t>(index)], soot);
  }
}

// The canvases stay allocated; a null overlay makes the next splat draw the sprite's image afresh.
void PlayerCar::releaseDirtTextures(std::vector<DirtTarget>& targets) {
  for (DirtTarget& target : targets) {
    if (target.overlay) target.overlay->removeFromParentAndCleanup(true);
    target.overlay = nullptr;
  }
}

void PlayerCar::restoreDirt() {
  if (!dirtEnabled && !trainDirtEnabled) return;
  for (auto& targets : dirtTargets) {
    for (DirtTarget& target : targets) {
      if (target.canvas) target.canvas->clear(0, 0, 0, 0);
      if (target.spare) target.spare->clear(0, 0, 0, 0);
    }
    releaseDirtTextures(targets);
  }
  if (dirtEnabled) {
    // The cap bounds how many splats one restore draws. The total is split by weight, not by
    // dirtAmounts: 200 becomes 100, 90, 8 and 2 with the default weights. Places are random again,
    // so the pattern differs from before.
    dirtTotal = std::clamp(dirtTotal, 0, kRestoreCap);
    for (int k = 0; k < 4; ++k) addDirt(0, dirtWeights[k] * dirtTotal / 100, k, true);
  }
  if (trainDirtEnabled) addDirt(kSootVariant, trainSootAmount, 2, true);
}
