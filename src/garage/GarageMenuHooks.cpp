#include "garage/GarageMenuHooks.h"

#include "garage/MenuGarageGacha.h"
#include "menus/MenuScreenFactories.h"

void installGarageMenuHooks() { setChestScreenFactory(&MenuGarageGacha::make); }
