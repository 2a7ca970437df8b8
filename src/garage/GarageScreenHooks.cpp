/*
 * Hands two garage functions to lower layers as callbacks, so they need no garage header.
 */
#include "garage/GarageScreenHooks.h"

#include "gameplay/RunScreenHooks.h"
#include "garage/GarageWorkshop.h"
#include "garage/PlayerCarCustom.h"
#include "vehicles/core/VehicleFactory.h"

void installGarageScreenHooks() {
  RunScreenHooks::setWorkshopMaker(&MenuGarageWorkshop::scene);
  setGarageVehicleMaker(makeGarageVehicle);
}
