#include "garage/GarageWorkshop.h"

#include "support/CCUserDefault.h"

// The slots and the car index come with the garage; until then a stored car
// is only remembered as the selection.
void saveGarageCarToSlot(GarageCarStore*, GarageCar*) {}

void setGarageCarSelection(const std::string& name) {
  cocos2d::CCUserDefault::sharedUserDefault()->setStringForKey("garage_car_selection", name);
}

GarageCarStore* garageCarStore() {
  static GarageCarStore store;
  return &store;
}
