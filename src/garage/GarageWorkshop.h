#pragma once
// What the application object needs of the garage workshop: the screen's tag
// in its scene, the car on its workbench and how that car is stored.
#include <string>

#include "cocos2d.h"

class GarageCar {
 public:
  explicit GarageCar(std::string name) : name(std::move(name)) {}
  const std::string& getName() const { return name; }

 private:
  std::string name;
};

class MenuGarageWorkshop : public cocos2d::CCLayer {
 public:
  static constexpr int kNodeTag = 111222333;
  GarageCar* workbenchCar = nullptr;  // not owned
};

class GarageCarStore {};

// Stores the workbench car in the garage slots and rewrites the car index.
void saveGarageCarToSlot(GarageCarStore* store, GarageCar* car);
// Writes "garage_car_selection".
void setGarageCarSelection(const std::string& name);
GarageCarStore* garageCarStore();
