/*
 * Loads the image variant chosen for a base name and works its resolution factor into the scales
 * set through the sprite's own setters. Creation runs initWithFile() and then setScale(1), so the
 * factor must be known by the time loading ends. setBaseScale() and stretchToCover() go straight
 * to the engine's setters and leave the factor out.
 */
#include "foundation/QZSprite.h"

#include "foundation/AssetVariant.h"

using namespace cocos2d;

QZSprite* QZSprite::create(const char* baseName) { return createInitialized(new QZSprite(), baseName); }

QZSprite::~QZSprite() = default;

void QZSprite::setBaseScale(float scale) { CCSprite::setScale(scale); }

bool QZSprite::initWithFile(const char* baseName) {
  if (!baseName) return false;
  const ImageVariant variant = resolveSpriteImage(baseName, currentAssetRules());
  resolutionFactor = variant.resolutionFactor;
  hdLoaded = variant.hd;
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(variant.file.c_str());
  setTextureFilename(baseName);
  if (!texture) return false;
  const CCSize size = texture->getContentSize();
  return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

// The engine sprite's setters already mark a batched sprite dirty.
void QZSprite::setScale(float scale) { CCSprite::setScale(scale * resolutionFactor); }
void QZSprite::setScaleX(float scaleX) { CCSprite::setScaleX(scaleX * resolutionFactor); }
void QZSprite::setScaleY(float scaleY) { CCSprite::setScaleY(scaleY * resolutionFactor); }

void stretchToCover(CCSprite* sprite, const CCSize& area) {
  const CCSize size = sprite->getContentSize();
  // An empty sprite keeps its scale, as the divisions below need a size above zero.
  if (size.width <= 0 || size.height <= 0) return;
  // The qualified call bypasses virtual dispatch. A 100 x 50 sprite over a 300 x 200 area gets
  // scales 3 and 4, so proportions may change.
  sprite->CCSprite::setScaleX(area.width / size.width);
  sprite->CCSprite::setScaleY(area.height / size.height);
}

QZSprite2* QZSprite2::create(const char* baseName) { return createInitialized(new QZSprite2(), baseName); }

QZHighlight* QZHighlight::create() { return createInitialized(new QZHighlight(), "garage/highlight"); }

cocos2d::CCAction* QZHighlight::runPulse() {
  // The three parts last 1.1 + 0.2 + 0.01 = 1.31 s, the length of the fade, so both halves of the
  // spawn end together. baseScale is read here, so set it before calling.
  CCFiniteTimeAction* swell = CCSequence::create(CCEaseBackOut::create(CCScaleBy::create(1.1f, 2.2f)),
                                                 CCDelayTime::create(0.2f), CCScaleTo::create(0.01f, baseScale), nullptr);
  CCFiniteTimeAction* pulse = CCSpawn::create(CCFadeOut::create(1.31f), swell, nullptr);
  return runAction(CCRepeat::create(pulse, 10000));
}
