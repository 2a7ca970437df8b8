#pragma once
// One background layer described by a record of the stage's background file:
// either a continuous picture whose texture scrolls, or a row of sprites that
// cross the view against the vehicle's motion and are recycled at its edges.
// The layer's origin is the screen centre.
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "world/BackgroundLayer.h"

class FlashLights;
class WorldHost;
class QZSprite;
class Stage;

class NewParallax : public cocos2d::CCNode {
 public:
  struct Entry {
    QZSprite* sprite = nullptr;  // a child of the layer
    float width = 0;
    int depth = 0;
  };

  static NewParallax* create(WorldHost* contentLayer, cocos2d::CCNode* parentNode,
                             const cocos2d::CCSize& viewSize, Stage* stage, const BackgroundLayer* layer,
                             int layerCount);
  ~NewParallax() override;

  void preFrameUpdate(double dt) override;
  virtual void setLayerOpacity(std::uint8_t opacity);
  void setTexture(const char* baseName);

  // The scale a row sprite of depth d gets.
  float rowScale(int depth) const;
  // The height row sprites stand on (before camera-relative placement).
  float rowBaseY() const;

  std::vector<Entry> entries;
  cocos2d::CCPoint lastVehiclePosition;
  WorldHost* contentLayer = nullptr;
  cocos2d::CCNode* parentNode = nullptr;
  cocos2d::CCSize viewSize;
  bool lowResolution = false;
  int layerCount = 1;
  float animationTime = 0;
  const BackgroundLayer* layer = nullptr;
  FlashLights* flashNode = nullptr;

 private:
  void colour(cocos2d::CCSprite* sprite, int depth);
  void buildContinuous(Stage* stage);
  void buildRow();
  void moveContinuous(Entry& entry, float dx, float dy);
  void moveRow(Entry& entry, std::size_t i, float ax, float ay, float bx, float by, float cameraY, double dt);
  QZSprite* makeSprite();

  bool loggedMissing_ = false;
};
