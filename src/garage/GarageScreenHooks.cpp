#include "garage/GarageScreenHooks.h"

#include "gameplay/RunScreenHooks.h"
#include "garage/GarageWorkshop.h"
#include "garage/PlayerCarCustom.h"
#include "vehicles/core/VehicleFactory.h"

using namespace cocos2d;

namespace {

CCScene* workshopScene() {
  CCScene* scene = CCScene::create();
  auto* workshop = new MenuGarageWorkshop();
  workshop->init();
  workshop->autorelease();
  workshop->setTag(MenuGarageWorkshop::kNodeTag);
  scene->addChild(workshop);
  return scene;
}

}  // namespace

void installGarageScreenHooks() {
  RunScreenHooks::setWorkshopMaker(workshopScene);
  setGarageVehicleMaker(makeGarageVehicle);
}
