/*
 * Keeps up to four clouds moving left, driven by the vehicle's motion plus a steady drift. Each
 * frame takes the vehicle's movement since the last one, shifts every cloud by it according to
 * depth, and gives a cloud that has left the screen a new look through place.
 */
#include "objects/backdrops/Cloud.h"

#include "foundation/GameRandom.h"
#include "objects/backdrops/RunBackdrop.h"

using namespace cocos2d;

Cloud* Cloud::create(WorldHost* owner, CCNode* sky, const CCSize& size, int heightMode) {
  auto* node = new Cloud();
  node->init();
  node->autorelease();
  node->owner = owner;
  node->sky = sky;
  node->size = size;
  node->heightMode = heightMode;
  node->lowResolution = runsLowResolution();
  for (int k = 1; k <= kCount; ++k) {
    CCSprite* sprite = CCSprite::create("cloud.png");
    if (!sprite) {
      CCLog("cloud.png missing: the sky goes without clouds");
      break;
    }
    auto entry = std::make_unique<CloudEntry>();
    entry->sprite = sprite;
    node->place(*entry);
    // Spread at 0.2, 0.4, 0.6 and 0.8 of the width from the centre, so the last two start centred
    // past the right edge.
    sprite->setPosition(CCPoint(static_cast<float>(k) * size.width / 5.0f, sprite->getPositionY()));
    node->addChild(sprite, entry->depth);
    node->clouds.push_back(std::move(entry));
  }
  return node;
}

Cloud::~Cloud() = default;

void Cloud::place(CloudEntry& entry) {
  // Mode 0 gives heights from -200 to 80 in steps of 70, other modes 50 to 170 in steps of 30.
  const float y = heightMode == 0 ? static_cast<float>(gameRand() % 5) * 70.0f - 200.0f
                                  : static_cast<float>(gameRand() % 5) * 30.0f + 50.0f;
  float scale = (static_cast<float>(gameRand() % 10) * 0.05f + 0.5f) * 2.0f;
  if (lowResolution) scale *= 2.0f;
  entry.depth = gameRand() % 4;
  entry.sprite->setScale(scale);
  entry.sprite->setPositionY(y);
  entry.width = entry.sprite->getContentSize().width * scale;
}

void Cloud::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const CCPoint p = runVehiclePosition(owner);
  const float dx = p.x - lastFocus.x;
  const float dy = p.y - lastFocus.y;
  lastFocus = p;
  // A standing car still sees the clouds drift.
  const double speed = 2.0 * dx + 5.0 * dt;
  for (auto& entry : clouds) {
    // Depth 0 moves at factor 1.0; depth 3, drawn in front, at 1.6.
    const double factor = (entry->depth + 5) * 0.2;
    CCSprite* sprite = entry->sprite;
    const float x = static_cast<float>(sprite->getPositionX() - factor * speed);
    const float y = sprite->getPositionY() - dy / 2.0f;
    sprite->setPosition(CCPoint(x, y));
    if (-size.width / 2.0f - entry->width / 2.0f > x) {
      // Redraws the scale and so the width, which the new position at the right edge needs.
      place(*entry);
      reorderChild(sprite, entry->depth);
      sprite->setPositionX(size.width / 2.0f + entry->width / 2.0f);
    }
  }
}
