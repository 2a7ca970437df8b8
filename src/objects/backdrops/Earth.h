#pragma once
// The planet under the rainbow stage's sky: two quarter discs of the globe
// and two of its hills, pivoting on a point below the screen, that turn
// against the vehicle's drive. Each piece keeps its rotation in [135, 315]
// degrees, so the pair always covers the top and turns without end.
// The node's origin is the screen centre.
#include <vector>

#include "cocos2d.h"

class WorldHost;

class Earth : public cocos2d::CCNode {
 public:
  static Earth* create(WorldHost* owner, cocos2d::CCNode* sky, const cocos2d::CCSize& size);
  ~Earth() override;

  void preFrameUpdate(double dt) override;

  // Adds delta to a rotation and folds it back into [135, 315] by half turns.
  static float wrapRotation(float rotation, float delta);

  std::vector<cocos2d::CCSprite*> planetPieces;   // children of the node
  std::vector<cocos2d::CCSprite*> terrainPieces;  // children of the node
  cocos2d::CCPoint lastFocus;
  WorldHost* owner = nullptr;
  cocos2d::CCNode* sky = nullptr;
  cocos2d::CCSize size;

 private:
  void build();
};
