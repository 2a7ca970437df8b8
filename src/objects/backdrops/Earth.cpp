/*
 * Shows a planet as two turning pieces with two hill pieces in front, and rolls them as the
 * vehicle moves along x. build sets the pieces a quarter turn apart, and each frame turns them by
 * the distance covered, wrapped into a fixed range so that the same pieces serve for an endless
 * road. A missing picture leaves its list empty and the update passes over it.
 */
#include "objects/backdrops/Earth.h"

#include <cmath>

#include "foundation/QZSprite.h"
#include "objects/backdrops/RunBackdrop.h"

using namespace cocos2d;

namespace {
constexpr float kPieceRotations[2] = {225.0f, 315.0f};
constexpr float kDegreesPerUnit = -0.2f;
const ccColor3B kHillTint{89, 132, 16};
}  // namespace

Earth* Earth::create(WorldHost* owner, CCNode* sky, const CCSize& size) {
  auto* node = new Earth();
  node->init();
  node->autorelease();
  node->owner = owner;
  node->sky = sky;
  node->size = size;
  node->build();
  return node;
}

Earth::~Earth() = default;

void Earth::build() {
  for (float rotation : kPieceRotations) {
    QZSprite* piece = QZSprite::create("rainbow-earth");
    if (!piece) {
      CCLog("rainbow-earth missing: the planet is left out");
      break;
    }
    piece->setRotation(rotation);
    piece->setScale(1.1f);
    // Pieces turn about their top left corner, which lies 1.2 screen heights below the node's
    // origin.
    piece->setAnchorPoint(CCPoint(0.0f, 1.0f));
    piece->setPosition(CCPoint(0.0f, -1.2f * size.height));
    addChild(piece);
    planetPieces.push_back(piece);
  }
  for (float rotation : kPieceRotations) {
    QZSprite* piece = QZSprite::create("rainbow-earth-terrain");
    if (!piece) {
      CCLog("rainbow-earth-terrain missing: the planet goes without hills");
      break;
    }
    piece->setRotation(rotation);
    piece->setScale(1.85f);
    piece->setAnchorPoint(CCPoint(0.0f, 1.0f));
    piece->setColor(kHillTint);
    piece->setPosition(CCPoint(0.0f, -1.3f * size.height));
    addChild(piece);
    terrainPieces.push_back(piece);
  }
}

float Earth::wrapRotation(float rotation, float delta) {
  float turned = rotation + delta;
  // An infinite angle would never leave the loops below and a NaN would stick to the piece, so the
  // old rotation is kept.
  if (!std::isfinite(turned)) return rotation;
  // A jump of the car (a restart far down the road) can turn more than half a turn.
  while (turned < 135.0f) turned += 180.0f;
  while (turned > 315.0f) turned -= 180.0f;
  return turned;
}

void Earth::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const CCPoint p = runVehiclePosition(owner);
  const float dx = p.x - lastFocus.x;
  lastFocus = p;
  const float turn = kDegreesPerUnit * dx;
  for (CCSprite* piece : planetPieces) piece->setRotation(wrapRotation(piece->getRotation(), turn));
  for (std::size_t i = 0; i < terrainPieces.size(); ++i) {
    // Further rings of hills (pieces beyond the first pair) would turn faster.
    const int ring = static_cast<int>(i / 2);
    // The pair built here is ring 0 with factor 1.0, so the hills turn with the planet; a third
    // piece would get 1.7.
    const float factor = 1.0f + 0.6f * static_cast<float>(ring) + 0.1f * static_cast<float>(ring % 2);
    CCSprite* piece = terrainPieces[i];
    piece->setRotation(wrapRotation(piece->getRotation(), turn * factor));
  }
}
