#include "objects/northpole/NorthpoleRooftops.h"

NorthpoleRooftops* NorthpoleRooftops::create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage,
                                             GameContentLayer* layer, int section, bool firstSection,
                                             const cocos2d::CCPoint& start, const cocos2d::CCPoint& end) {
  (void)parent;
  (void)world;
  (void)stage;
  (void)layer;
  (void)section;
  (void)firstSection;
  (void)start;
  (void)end;
  return nullptr;
}
