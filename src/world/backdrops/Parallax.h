#pragma once
// A stage-driven background layer: sprites of one picture standing on the
// screen's bottom edge that slide left as the vehicle drives right, faster
// the deeper they are, and wrap around on the left. Panorama mode repeats
// screen-wide pairs; scattered mode respawns single sprites at random sizes.
// The layer's origin is the screen centre.
#include <memory>
#include <vector>

#include "cocos2d.h"

class WorldHost;
class QZSprite;
class Stage;

struct ParallaxSprite {
  QZSprite* sprite = nullptr;  // a child of the layer
  float width = 0;             // displayed width in points
  int depth = 0;               // 0 … 3, the z order among the layer's children
  QZSprite* partner = nullptr;  // panorama mode only
};

class Parallax : public cocos2d::CCNode {
 public:
  static Parallax* create(WorldHost* contentLayer, const cocos2d::CCSize& screenSize, Stage* stage);
  ~Parallax() override;

  void preFrameUpdate(double dt) override;
  virtual void setLayerOpacity(std::uint8_t opacity);
  // A new picture for every sprite; a missing file leaves them without one.
  void setTexture(const char* baseName);

  std::vector<std::unique_ptr<ParallaxSprite>> sprites;
  WorldHost* contentLayer = nullptr;
  cocos2d::CCSize screenSize;
  float lastVehicleX = 0;
  bool panorama = false;
  float verticalScale = 1;
  float speed = 0;
  bool shading = false;

 private:
  QZSprite* makeSprite(const char* texture);
  void shade(ParallaxSprite& record);
  void respawnScattered(ParallaxSprite& record, int index);

  bool loggedMissing_ = false;
};
