/*
 * Shifts a layer of sprites sideways against the vehicle's motion. Creation reads the stage's
 * settings once and builds either panorama pairs, which leapfrog each other, or scattered single
 * sprites, which get a new random scale and depth each time they leave on the left. Each record
 * ties a sprite to its width, depth and, for a complete pair, its partner. The frame update works
 * from the change in vehicle x, not from time, so the layer rests when the vehicle does.
 */
#include "world/backdrops/Parallax.h"

#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"
#include "world/backdrops/ParallaxShade.h"
#include "world/backdrops/VehiclePosition.h"

using namespace cocos2d;

namespace {

constexpr int kHalfSizeStageId = stage_id::kBootCamp;  // its panorama art is twice as wide on low tier

// Ten steps from 1.2 to 1.875: a draw ending in 4 gives (0.2 + 0.8) * 1.5 = 1.5.
float randomScatteredScale() { return (static_cast<float>(gameRand() % 10) * 0.05f + 0.8f) * 1.5f; }
int randomDepth() { return gameRand() % 4; }

}  // namespace

Parallax* Parallax::create(WorldHost* contentLayer, const CCSize& screenSize, Stage* stage) {
  auto* layer = new Parallax();
  layer->init();
  layer->autorelease();
  layer->contentLayer = contentLayer;
  layer->screenSize = screenSize;
  if (!stage) return layer;
  const int count = stage->getParallaxCount();
  const char* texture = stage->getParallaxTexture();
  layer->verticalScale = stage->getParallaxScale();
  layer->panorama = stage->isParallaxPanorama();
  layer->speed = stage->getParallaxSpeed();
  layer->shading = stage->hasParallaxShading();
  const float w = screenSize.width;
  const float h = screenSize.height;

  if (layer->panorama) {
    const bool lowTierHalf =
        displayFacts().resolutionTier == 0 && stage->getStageId() == kHalfSizeStageId;
    for (int i = 0; i < count; ++i) {
      const int depth = randomDepth();
      ParallaxSprite* pair[2] = {nullptr, nullptr};
      for (int j = 0; j < 2; ++j) {
        QZSprite* sprite = layer->makeSprite(texture);
        if (!sprite) continue;
        float s = w / sprite->getContentSize().width;
        if (sprite->isFlagged()) s *= 2.0f;
        if (lowTierHalf) s *= 0.5f;
        sprite->setAnchorPoint(CCPoint(0.5f, 0.0f));
        sprite->setScale(s);
        // The two centres lie one view width apart: with w = 800, -150 and 650, so two pictures
        // 800 wide meet at x = 250.
        sprite->setPosition(CCPoint(j == 0 ? -150.0f : w - 150.0f, -h / 2));
        layer->addChild(sprite, depth);
        auto record = std::make_unique<ParallaxSprite>();
        record->sprite = sprite;
        // Taken before the vertical scale makes the x and y scales differ, since getScale expects
        // them equal.
        record->width = sprite->getContentSize().width * sprite->getScale();
        record->depth = depth;
        sprite->setScaleY(s * layer->verticalScale);
        sprite->setFlipX(i % 2 == 0);
        layer->shade(*record);
        pair[j] = record.get();
        layer->sprites.push_back(std::move(record));
      }
      if (pair[0] && pair[1]) {
        pair[0]->partner = pair[1]->sprite;
        pair[1]->partner = pair[0]->sprite;
      }
    }
  } else {
    const float step = w / static_cast<float>(count + 1);
    float x = 0;
    for (int i = 0; i < count; ++i) {
      x += step;
      const float s = randomScatteredScale();
      const int depth = randomDepth();
      QZSprite* sprite = layer->makeSprite(texture);
      if (!sprite) continue;
      sprite->setAnchorPoint(CCPoint(0.5f, 0.0f));
      sprite->setScale(s);
      sprite->setPosition(CCPoint(x, -h / 2));
      layer->addChild(sprite, depth);
      auto record = std::make_unique<ParallaxSprite>();
      record->sprite = sprite;
      record->width = sprite->getContentSize().width * sprite->getScale();
      record->depth = depth;
      sprite->setScaleY(s * layer->verticalScale);
      sprite->setFlipX(i % 2 == 0);
      layer->shade(*record);
      layer->sprites.push_back(std::move(record));
    }
  }
  // Starting from the current place keeps the first frame from shifting the sprites by the
  // vehicle's whole distance from zero.
  layer->lastVehicleX = vehicleSpritePosition(contentLayer).x;
  return layer;
}

Parallax::~Parallax() = default;

QZSprite* Parallax::makeSprite(const char* texture) {
  QZSprite* sprite = QZSprite::create(texture ? texture : "");
  if (!sprite) {
    // A missing stage picture leaves the layer without that sprite (logged once).
    if (!loggedMissing_) CCLog("Parallax picture \"%s\" could not be loaded", texture ? texture : "");
    loggedMissing_ = true;
  }
  return sprite;
}

void Parallax::shade(ParallaxSprite& record) {
  if (!shading) return;
  const std::uint8_t grey = parallaxGrey(record.depth);
  record.sprite->setColor(ccColor3B{grey, grey, grey});
}

void Parallax::respawnScattered(ParallaxSprite& record, int index) {
  const float s = randomScatteredScale();
  record.depth = randomDepth();
  QZSprite* sprite = record.sprite;
  sprite->setScale(s);
  sprite->setScaleY(verticalScale * s);
  sprite->setFlipX(index % 2 == 0);
  // The width needs the new scale, and the position below needs the new width: with a view of 800
  // and a width of 200 the sprite returns at x = 500, just outside the right edge.
  record.width = sprite->getContentSize().width * sprite->getScaleX();
  reorderChild(sprite, record.depth);
  sprite->setPosition(CCPoint(record.width / 2 + screenSize.width / 2, -screenSize.height / 2));
  shade(record);
}

void Parallax::preFrameUpdate(double dt) {
  (void)dt;
  const float x = vehicleSpritePosition(contentLayer).x;
  const float dx = x - lastVehicleX;
  lastVehicleX = x;
  const float w = screenSize.width;
  const float h = screenSize.height;
  for (std::size_t k = 0; k < sprites.size(); ++k) {
    ParallaxSprite& record = *sprites[k];
    QZSprite* sprite = record.sprite;
    // Depth 0 moves at the plain speed and depth 3 at 1.3 times it, so sprites drawn in front pass
    // faster: speed 1, depth 3 and dx 2 shift 2.6 to the left.
    sprite->setPositionX(sprite->getPositionX() - speed * static_cast<float>(record.depth + 10) * 0.1f * dx);
    // Only the left side is watched; when the vehicle reverses, sprites run off to the right and
    // come back as it drives on.
    if (!(-w / 2 - record.width / 2 > sprite->getPositionX())) continue;
    if (panorama) {
      // The pair overlaps by 10: a partner at 0 puts this one at 790 for w = 800. With no partner,
      // because its load failed, the terms cancel to w / 2 + width / 2, just outside the right
      // edge.
      const float partnerX = record.partner ? record.partner->getPositionX() : w / 2 + record.width / 2 - w + 10;
      sprite->setPosition(CCPoint(partnerX + w - 10, -h / 2));
    } else {
      respawnScattered(record, static_cast<int>(k));
    }
  }
}

void Parallax::setLayerOpacity(std::uint8_t opacity) {
  CCArray* children = getChildren();
  if (!children) return;
  for (unsigned i = 0; i < children->count(); ++i) {
    if (auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i))) sprite->setOpacity(opacity);
  }
}

void Parallax::setTexture(const char* baseName) {
  CCTexture2D* texture = nullptr;
  const std::string file = resolveTextureFile(baseName ? baseName : "");
  if (CCFileUtils::sharedFileUtils()->isFileExist(CCFileUtils::sharedFileUtils()->fullPathForFilename(file.c_str())))
    texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str());
  // A missing file passes null on to the sprites, and the recorded widths stay as they were.
  for (auto& record : sprites) record->sprite->setTexture(texture);
}
