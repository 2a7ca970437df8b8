/*
 * Hands the menus function pointers for three garage scenes and two questions, so menu code can
 * open the garage and ask about it through these callbacks.
 */
#include "garage/GarageMenuHooks.h"

#include "garage/GarageCarDef.h"
#include "garage/GarageCarStore.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"
#include "garage/MenuGarageGacha.h"
#include "menus/GarageQueries.h"
#include "menus/MenuScreenFactories.h"

namespace {

bool selectedCarLoads() {
  // The definition is a temporary that dies on return; the caller learns just whether the load
  // succeeded.
  GarageCarDef car;
  return car.loadFromFile(getGarageCarSelection());
}

bool allPartsOwned() { return GaragePartLibrary::getInstance()->allPartsOwned(); }

}  // namespace

void installGarageMenuHooks() {
  setChestScreenFactory(&MenuGarageGacha::make);
  setGarageSceneFactory(&MenuGarageMain::scene);
  setWorkshopSceneFactory(&MenuGarageWorkshop::scene);
  setGarageQueries(GarageQueries{&selectedCarLoads, &allPartsOwned});
}
