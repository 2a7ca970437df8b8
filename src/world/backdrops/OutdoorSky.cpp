#include "world/backdrops/OutdoorSky.h"

#include "world/backdrops/BackdropTexture.h"
#include "world/backdrops/VehiclePosition.h"

using namespace cocos2d;

OutdoorSky* OutdoorSky::create(WorldHost* content, const char* textureFile, const CCPoint& centre, float width,
                               float height) {
  auto* node = new OutdoorSky(content, centre, width, height);
  node->init();
  node->texture_ = loadRepeatingBackdropTexture(textureFile);
  node->autorelease();
  return node;
}

OutdoorSky::~OutdoorSky() {
  if (texture_) texture_->release();
}

TexturedRect OutdoorSky::currentRect() const {
  return outdoorSkyRect(centre_, width_, height_, vehicleSpritePosition(content_).y);
}

void OutdoorSky::draw() {
  if (!texture_) return;
  const TexturedRect rect = currentRect();
  // The blend switch is plain GL (the cache tracks only the function); draw
  // what is batched first so earlier sprites keep their blending.
  ccGLFlushPendingDraws();
  glDisable(GL_BLEND);
  ccGLBindTexture2D(texture_->getName());
  ccDrawSolidRectWithUVs(rect.origin, rect.destination, rect.uvOrigin, rect.uvDestination,
                         ccColor4F{1, 1, 1, 1});
  ccGLFlushPendingDraws();
  glEnable(GL_BLEND);
}
