#pragma once
// The repeating wall picture of indoor stages, drawn around the vehicle.
#include "cocos2d.h"
#include "world/backdrops/BackdropGeometry.h"

class WorldHost;

class IndoorBackground : public cocos2d::CCNode {
 public:
  // scale: the side of the square it covers, in world units.
  static IndoorBackground* create(WorldHost* content, const char* textureFile, float scale);
  ~IndoorBackground() override;

  void draw() override;

  // What the next draw covers: around the vehicle's sprite position.
  TexturedRect currentRect() const;
  cocos2d::CCTexture2D* getTexture() const { return texture_; }

 private:
  IndoorBackground(WorldHost* content, float scale) : content_(content), scale_(scale) {}

  WorldHost* content_;
  float scale_;
  cocos2d::CCTexture2D* texture_ = nullptr;
};
