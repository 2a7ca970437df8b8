#include "vehicles/core/PlayerCar.h"

PlayerCar::PlayerCar() : PhysicsObject(kType, 0) {}

PlayerCar::~PlayerCar() = default;

void PlayerCar::update(float) {}
