#include "objects/neon/NeonDragon.h"

NeonDragon* NeonDragon::create(cocos2d::CCNode* parent, PhysicsWorld* world) {
  (void)parent;
  (void)world;
  return nullptr;
}
