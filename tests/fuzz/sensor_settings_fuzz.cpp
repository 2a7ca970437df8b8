// The settings text of the five sensor areas (trap, flame, nitro, camera,
// jump line) on arbitrary input: each is built or refused, a car part drives
// through all of them for two seconds of frames and physics with the world
// layer dispatching the contacts, and everything is taken down again
// without a crash or a non-finite body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <b2compat/b2compat.h>

#include "../game/support/car_body.h"
#include "FuzzSupport.h"
#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/sensors/CameraControlSensor.h"
#include "gameplay/sensors/FlameTrap.h"
#include "gameplay/sensors/JumpDistanceSensor.h"
#include "gameplay/sensors/NitroControlSensor.h"
#include "gameplay/sensors/TrapSensor.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"

namespace {

class MassiveCar : public PlayerCar {
 public:
  float getTotalMass() override { return 20.0f; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string params = fuzz::text(data, size);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    b2World* world = physics.world;
    auto* layer = new GameContentLayer();
    layer->init();
    auto* car = new MassiveCar();
    layer->car = car;  // the layer deletes it
    layer->world = world;
    layer->contentNode = GameContentNode::create();
    layer->addChild(layer->contentNode);
    world->SetContactListener(layer);
    car->chassisBody = object_test::carBody(world, car, b2Vec2(-5.0f, 1.0f), 0.5f);

    cocos2d::CCNode* root = cocos2d::CCNode::create();
    root->retain();
    const std::vector<cocos2d::CCPoint> area{{0, -1}, {4, -1}, {4, 3}, {0, 3}};
    auto add = [root](cocos2d::CCNode* node) {
      if (node) root->addChild(node);
    };
    add(TrapSensor::create(cocos2d::CCPoint(0, 0), area, &physics, layer, params));
    add(FlameTrap::create(cocos2d::CCPoint(10, 0), area, &physics, layer, params));
    add(NitroControlSensor::create(cocos2d::CCPoint(20, 0), area, &physics, layer, params));
    add(CameraControlSensor::create(cocos2d::CCPoint(30, 0), area, &physics, layer, params));
    add(JumpDistanceSensor::create(cocos2d::CCPoint(40, 0), area, &physics, layer, params));

    for (int frame = 0; frame < 120; ++frame) {
      car->chassisBody->SetTransform(b2Vec2(-5.0f + 0.5f * static_cast<float>(frame), 1.0f), 0.0f);
      car->chassisBody->SetAwake(true);
      root->preFrameUpdate(1.0 / 60.0);
      physics.step(PhysicsWorld::kStepTime);
    }
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
      if (!std::isfinite(b->GetPosition().x) || !std::isfinite(b->GetPosition().y)) std::abort();
    root->removeAllChildrenWithCleanup(true);
    root->release();
    world->SetContactListener(nullptr);
    layer->world = nullptr;
    layer->release();
  }
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
