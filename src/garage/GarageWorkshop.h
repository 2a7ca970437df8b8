#pragma once
// What the application object needs of the garage workshop: the screen's tag
// in its scene, the car on its workbench and how that car is stored.
#include "cocos2d.h"
#include "garage/GarageCar.h"
#include "garage/GarageCarStore.h"

class MenuGarageWorkshop : public cocos2d::CCLayer {
 public:
  static constexpr int kNodeTag = 111222333;
  // The screen and a new scene holding it, tagged kNodeTag. Both answer null
  // while the workshop has no screen yet.
  static MenuGarageWorkshop* create() { return nullptr; }
  static cocos2d::CCScene* scene();
  GarageCar* workbenchCar = nullptr;  // not owned
};
