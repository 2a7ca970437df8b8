#include "garage/GarageWorkshop.h"

cocos2d::CCScene* MenuGarageWorkshop::scene() {
  MenuGarageWorkshop* workshop = create();
  if (!workshop) return nullptr;
  cocos2d::CCScene* scene = cocos2d::CCScene::create();
  scene->addChild(workshop, 0, kNodeTag);
  return scene;
}
