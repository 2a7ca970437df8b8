#pragma once
// The bodies of the train's carriages, for level objects that push them.
#include <box2d/box2d.h>

#include <functional>
#include <vector>

class PlayerCar;

// The bodies of the vehicle's carriages that still exist; none for every
// vehicle that pulls no carriages (and for a null vehicle).
std::vector<b2Body*> trainCarriageBodies(PlayerCar* vehicle);

// Tests put their own answer in place; an empty function restores the real one.
void setTrainCarriageSource(std::function<std::vector<b2Body*>(PlayerCar*)> source);
