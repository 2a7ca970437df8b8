#pragma once
// From selection index to vehicle class. Indices whose vehicle is not built
// yet, and indices outside the catalogue, drive the Jeep, and the selection
// follows so that the HUD, the records and the menus agree with it.
#include "cocos2d.h"

class PhysicsWorld;
class PlayerCar;
class Stage;
class b2Body;

// The garage car (index 0) lives in the garage, above the vehicles; the
// garage installs its maker at start-up. The maker answers null for a car it
// could not build, which then drives the Jeep like an unbuilt index.
using GarageVehicleMaker = PlayerCar* (*)(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                          Stage* stage, cocos2d::CCPoint spawn);
void setGarageVehicleMaker(GarageVehicleMaker maker);

// Whether a vehicle class exists for this selection index.
bool isVehicleAvailable(int index);

// Builds the vehicle for the index (festiveSkin: the Jeep's Christmas body).
// The world layer then makes it the world's player object and sets its
// contentLayer. A fallback logs one line naming the index and sets
// selectedCarIndex to 1.
PlayerCar* createVehicle(int index, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                         Stage* stage, cocos2d::CCPoint spawn, bool festiveSkin);
