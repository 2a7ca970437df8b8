/*
 * Draws a repeating picture on a square around the vehicle. The node holds one reference to the
 * texture from creation to destruction, and works out the rectangle afresh at each draw, so it
 * follows the vehicle with no frame update. Without a texture it draws nothing.
 */
#include "world/backdrops/IndoorBackground.h"

#include "world/backdrops/BackdropTexture.h"
#include "world/backdrops/VehiclePosition.h"

using namespace cocos2d;

IndoorBackground* IndoorBackground::create(WorldHost* content, const char* textureFile, float scale) {
  auto* node = new IndoorBackground(content, scale);
  node->init();
  node->texture_ = loadRepeatingBackdropTexture(textureFile);
  node->autorelease();
  return node;
}

IndoorBackground::~IndoorBackground() {
  if (texture_) texture_->release();
}

TexturedRect IndoorBackground::currentRect() const {
  return indoorBackgroundRect(vehicleSpritePosition(content_), scale_);
}

void IndoorBackground::draw() {
  if (!texture_) return;
  const TexturedRect rect = currentRect();
  ccGLBindTexture2D(texture_->getName());
  ccDrawSolidRectWithUVs(rect.origin, rect.destination, rect.uvOrigin, rect.uvDestination,
                         ccColor4F{1, 1, 1, 1});
}
