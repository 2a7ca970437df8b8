#pragma once
// The sky picture behind the open sections of stages with a ceiling: fixed in
// x, following the vehicle up and down, drawn opaque.
#include "cocos2d.h"
#include "world/backdrops/BackdropGeometry.h"

class WorldHost;

class OutdoorSky : public cocos2d::CCNode {
 public:
  static OutdoorSky* create(WorldHost* content, const char* textureFile, const cocos2d::CCPoint& centre,
                            float width, float height);
  ~OutdoorSky() override;

  void draw() override;

  TexturedRect currentRect() const;
  cocos2d::CCTexture2D* getTexture() const { return texture_; }

 private:
  OutdoorSky(WorldHost* content, const cocos2d::CCPoint& centre, float width, float height)
      : content_(content), centre_(centre), width_(width), height_(height) {}

  WorldHost* content_;
  cocos2d::CCPoint centre_;
  float width_;
  float height_;
  cocos2d::CCTexture2D* texture_ = nullptr;
};
