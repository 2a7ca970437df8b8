#include "objects/northpole/NorthpoleWorkshop.h"

NorthpoleWorkshop* NorthpoleWorkshop::create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, GameContentLayer* layer,
                                             int section, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end) {
  (void)parent;
  (void)world;
  (void)stage;
  (void)layer;
  (void)section;
  (void)start;
  (void)end;
  return nullptr;
}
