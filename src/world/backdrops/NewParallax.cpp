/*
 * Moves one background layer against the vehicle's motion, plus a steady drift over time. Creation
 * builds either one wide sprite whose texture window scrolls or a row of sprites, and records each
 * in entries. The frame update works out how far the vehicle moved, turns that into a shift per
 * entry, and hands it to the continuous or the row mover. The layer record is read through a
 * pointer throughout, so it must outlive the node. Without a record the node stays empty and
 * still.
 */
#include "world/backdrops/NewParallax.h"

#include <algorithm>
#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "world/WorldHost.h"
#include "world/Stage.h"
#include "world/backdrops/FlashLights.h"
#include "world/backdrops/ParallaxShade.h"
#include "world/backdrops/VehiclePosition.h"

using namespace cocos2d;

namespace {

constexpr int kLowTierScaledStageId = stage_id::kNeon;
constexpr int kRowFlashParticles = 30;

// Horizontal repeat lets the window run past the picture's side edges; vertical clamping keeps the
// top and bottom rows from wrapping into each other.
const ccTexParams kContinuousParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE};

// The stand is the middle three quarters of the picture: the particles'
// area is centred on the lights, which sit at the picture's centre.
FlashLights* addFlashLights(CCSprite* sprite, int particles) {
  const CCSize size = sprite->getContentSize();
  const CCPoint centre(size.width / 2, size.height / 2);
  FlashLights* lights = FlashLights::create(CCSize(size.width, 0.75f * size.height), particles, centre);
  lights->setPosition(centre);
  sprite->addChild(lights);
  return lights;
}

}  // namespace

NewParallax* NewParallax::create(WorldHost* contentLayer, CCNode* parentNode, const CCSize& viewSize,
                                 Stage* stage, const BackgroundLayer* layer, int layerCount) {
  auto* node = new NewParallax();
  node->init();
  node->autorelease();
  node->contentLayer = contentLayer;
  node->parentNode = parentNode;
  node->viewSize = viewSize;
  node->lowResolution = displayFacts().resolutionTier == 0;
  // The per-frame speed divides by the count: a stage always has at least this layer.
  node->layerCount = std::max(layerCount, 1);
  node->layer = layer;
  if (!layer) return node;
  if (layer->continuousParallax) {
    node->buildContinuous(stage);
  } else {
    node->buildRow();
  }
  return node;
}

NewParallax::~NewParallax() = default;

QZSprite* NewParallax::makeSprite() {
  QZSprite* sprite = QZSprite::create(layer->texture.c_str());
  if (!sprite && !loggedMissing_) {
    CCLog("Background layer picture \"%s\" could not be loaded", layer->texture.c_str());
    loggedMissing_ = true;
  }
  return sprite;
}

void NewParallax::colour(CCSprite* sprite, int depth) {
  sprite->setColor(ccColor3B{layer->colorR, layer->colorG, layer->colorB});
  // The depth grey replaces the record's colour, so that colour shows only with the fade disabled.
  if (!layer->disableFade) {
    const std::uint8_t grey = parallaxGrey(depth);
    sprite->setColor(ccColor3B{grey, grey, grey});
  }
  sprite->setOpacity(static_cast<GLubyte>(std::clamp(layer->alpha, 0, 255)));
}

void NewParallax::buildContinuous(Stage* stage) {
  QZSprite* sprite = makeSprite();
  if (!sprite) return;
  const float w = viewSize.width;
  const float h = viewSize.height;
  float s = w / sprite->getContentSize().width;
  if (sprite->getTexture()) sprite->getTexture()->setTexParameters(kContinuousParams);
  if (sprite->isFlagged()) {
    s *= 2.0f;
  } else if (lowResolution && stage && stage->getStageId() == kLowTierScaledStageId) {
    s /= sprite->resolutionFactor;
  }
  sprite->setAnchorPoint(CCPoint(0.5f, 0.0f));
  sprite->setScale(s);
  sprite->setPosition(CCPoint(0, -h / 2));
  addChild(sprite, 0);
  colour(sprite, 0);
  if (layer->enableFlashEffect) flashNode = addFlashLights(sprite, layer->flashParticleAmount);
  // Width is taken while both scales are still equal, as getScale expects, and so leaves out the
  // record's scaleX.
  entries.push_back(Entry{sprite, sprite->getScale() * sprite->getContentSize().width, 0});
  sprite->setScaleX(layer->scaleX * s);
  sprite->setScaleY(layer->scaleY * s);
  if (!layer->disableFlip) sprite->setFlipX(true);
}

float NewParallax::rowScale(int depth) const {
  const double maxDistance = layer->maxDistance != 0 ? layer->maxDistance : 1;
  // Higher depth is nearer and larger. With count 5 and maxDistance 10, depth 1 gives t = 0.4 and
  // scale 0.68 times the modifier; depth 5 gives the full modifier.
  const double t = std::clamp(static_cast<double>(layer->count - depth) / maxDistance, 0.0, 1.0);
  return static_cast<float>((1.0 - 0.8 * t) * layer->distanceScaleModifier);
}

float NewParallax::rowBaseY() const {
  const float ratio = viewSize.width / 853.0f;
  // The offset grows with the square of the view width: once at 853, four times at 1706.
  // Subtracting half the height measures it from the bottom edge.
  return ratio * ratio * layer->positionOffsetY - viewSize.height / 2;
}

void NewParallax::buildRow() {
  const float w = viewSize.width;
  // The row covers one and a half view widths. For w = 800, count 3 and no offset the sprites
  // stand at -100, 200 and 500, the last beyond the right edge at 400.
  const float step = 1.5f * w / static_cast<float>(layer->count + 1);
  for (int j = 0; j < layer->count; ++j) {
    QZSprite* sprite = makeSprite();
    if (!sprite) continue;
    const int d = j + 1;
    const float k = rowScale(d);
    sprite->setAnchorPoint(CCPoint(0.5f, 0.0f));
    sprite->setScale(k);
    sprite->setPosition(CCPoint(layer->positionOffsetX - w / 2 + static_cast<float>(j + 1) * step, rowBaseY()));
    addChild(sprite, d);
    colour(sprite, d);
    if (layer->enableFlashEffect) addFlashLights(sprite, kRowFlashParticles);
    entries.push_back(Entry{sprite, sprite->getScale() * sprite->getContentSize().width, d});
    sprite->setScaleX(layer->scaleX * k);
    sprite->setScaleY(layer->scaleY * k);
    if (!layer->disableFlip) sprite->setFlipX(j % 2 == 0);
  }
}

void NewParallax::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!isVisible() || !layer) return;
  const CCPoint p = vehicleSpritePosition(contentLayer);
  const float dx = p.x - lastVehiclePosition.x;
  const float dy = p.y - lastVehiclePosition.y;
  lastVehiclePosition = p;
  float cameraY = 0;
  if (contentLayer) {
    const double now = contentLayer->cameraTargetNow().y;
    const double before = contentLayer->cameraTargetBefore().y;
    // Twenty times the camera's vertical step, less its height: from 9 to 10 gives 20 - 10 = 10.
    // Only rows placed relative to the camera use it.
    cameraY = static_cast<float>(20.0 * (now - before) - now);
  }
  // Visibility is tested again because a one-shot row hides the layer in the middle of this loop.
  for (std::size_t i = 0; i < entries.size() && isVisible(); ++i) {
    Entry& entry = entries[i];
    // Whole-number division raises the factor in steps. With layerCount 3 and zOrder 2, entries 0
    // and 1 get 1, and entries 2 to 4 get 3.
    const int m = static_cast<int>(i + 1) / layerCount * layer->zOrder + 1;
    const float f = static_cast<float>(m) * (static_cast<float>(entry.depth) * layer->distanceSpeedModifier + 2.0f) * 0.5f;
    const float ax = layer->speedX * f * dx;
    const float ay = layer->speedY * f * dy;
    const float bx = static_cast<float>(layer->baseSpeedX * 10.0 * f * dt + layer->baseSpeedX * dx * dt);
    const float by = static_cast<float>(layer->baseSpeedY * 10.0 * f * dt + layer->baseSpeedY * dy * dt);
    if (layer->continuousParallax) {
      moveContinuous(entry, -ax + bx, -ay + by);
    } else {
      moveRow(entry, i, ax, ay, bx, by, cameraY, dt);
    }
  }
}

void NewParallax::moveContinuous(Entry& entry, float dx, float dy) {
  CCSprite* sprite = entry.sprite;
  CCRect rect = sprite->getTextureRect();
  rect.origin.x += dx;
  rect.origin.y += dy;
  const float w = sprite->getContentSize().width;
  // The texture repeats sideways, so a shift by one whole width cannot be seen: with w = 1024,
  // 1030 becomes 6. At most one such shift is made per frame.
  if (rect.origin.x > w) {
    rect.origin.x -= w;
  } else if (rect.origin.x < 0) {
    rect.origin.x += w;
  }
  sprite->setTextureRect(rect);
  if (flashNode) flashNode->setPosition(flashNode->getPosition() + CCPoint(dx, dy));
}

void NewParallax::moveRow(Entry& entry, std::size_t i, float ax, float ay, float bx, float by, float cameraY,
                          double dt) {
  const float w = viewSize.width;
  const float h = viewSize.height;
  QZSprite* sprite = entry.sprite;
  float x = sprite->getPositionX() - ax - bx;
  float y = layer->yRelativeToCamera ? 0.8f * cameraY - h / 2 - 200.0f : sprite->getPositionY() - ay - by;
  if (layer->hasAnimation) {
    // One clock serves the whole layer and advances once per sprite, so the number of sprites
    // affects its pace.
    animationTime += static_cast<float>(dt);
    const float a = static_cast<float>(layer->animationAmp * std::sin(static_cast<double>(layer->animationSpeed) * animationTime));
    y += a;
    if (a >= 1.5707963267948966) animationTime = 0;
  }
  const float hw = sprite->getContentSize().width * sprite->getScaleX() / 2;
  bool wrappedFromRight = false;
  // Landing places lie inside the opposite limit, so a sprite cannot bounce straight back. With w
  // = 800 and hw = 50, past 452 goes to -452, and past -453 goes to 451.
  if (x > w / 2 + hw + 2) {
    x = -w / 2 - hw - 2;
    wrappedFromRight = true;
  } else if (x < -w / 2 - hw - 3) {
    x = w / 2 + hw + 1;
  }
  sprite->setPosition(CCPoint(x, y));

  // A sprite that reversing just carried round to the left edge stays there;
  // recycling it at once would send it straight back to the right edge.
  if (wrappedFromRight || !(sprite->getPositionX() < -w / 2 - entry.width / 2)) return;
  // Hiding stops later updates too, as the frame update returns early for a hidden layer.
  if (layer->oneShot) setVisible(false);
  entry.depth = static_cast<int>(i) + 1;
  const float k = rowScale(entry.depth);
  sprite->setScaleX(layer->scaleX * k);
  sprite->setScaleY(layer->scaleY * k);
  if (!layer->disableFlip) sprite->setFlipX(i % 2 == 0);
  // Width has to follow the new scale before it places the sprite, whose left edge then touches
  // the view's right edge.
  entry.width = sprite->getContentSize().width * sprite->getScaleX();
  reorderChild(sprite, entry.depth);
  sprite->setPosition(CCPoint(w / 2 + entry.width / 2, rowBaseY()));
  if (!layer->disableFade) {
    const std::uint8_t grey = parallaxGrey(entry.depth);
    sprite->setColor(ccColor3B{grey, grey, grey});
  }
}

void NewParallax::setLayerOpacity(std::uint8_t opacity) {
  CCArray* children = getChildren();
  if (!children) return;
  // Replaces the opacity taken from the record. Flash lights are children of the sprites, so this
  // loop does not visit them.
  for (unsigned i = 0; i < children->count(); ++i) {
    if (auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i))) sprite->setOpacity(opacity);
  }
}

void NewParallax::setTexture(const char* baseName) {
  CCTexture2D* texture = nullptr;
  const std::string file = resolveTextureFile(baseName ? baseName : "");
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  if (files->isFileExist(files->fullPathForFilename(file.c_str())))
    texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str());
  // Wrap modes belong to the texture, so a new one needs them set again for scrolling.
  if (texture && layer && layer->continuousParallax) texture->setTexParameters(kContinuousParams);
  for (Entry& entry : entries) entry.sprite->setTexture(texture);
}
