// The settings text of the scene specials and creatures (particle sensor,
// platform, compound object, snake, spider, crocodile, vine bridge) on
// arbitrary input: each object is built or refused, a second of physics and
// frames runs, and everything is taken down again without a crash or a
// non-finite body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"
#include "objects/CompoundObject.h"
#include "objects/MovingPlatform.h"
#include "objects/ParticleSensor.h"
#include "objects/VineBridge.h"
#include "objects/creatures/Crocodile.h"
#include "objects/creatures/Snake.h"
#include "objects/creatures/Spider.h"
#include "vehicles/core/PlayerCar.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneObjects.h"

namespace {

// Gives one settings text to each special in turn, each on box bodies ten units apart, then drives
// a car chassis along the row while frames and physics run. What is built hangs under one retained
// root, mostly through a JsonObjectNode that also takes the bodies; a refused object still leaves
// its node and body there. The finite check comes before the teardown, and the teardown runs while
// the world still exists.
b2Body* box(b2World* world, b2Vec2 at, bool dynamic) {
  b2BodyDef def;
  def.type = dynamic ? b2_dynamicBody : b2_staticBody;
  def.position = at;
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&shape, 1.0f);
  return body;
}

void add(cocos2d::CCNode* root, JsonObjectNode* node, cocos2d::CCNode* made, const std::vector<b2Body*>& bodies) {
  // A create call that refuses the text gives null; the node then carries just the bodies.
  if (made) node->addChild(made);
  for (b2Body* b : bodies) node->addBody(b);
  root->addChild(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string params = fuzz::text(data, size);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  {
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    b2World* world = physics.world;
    PlayerCar car;
    car.chassisBody = box(world, b2Vec2(-5.0f, 0.0f), false);
    physics.vehicle = &car;
    cocos2d::CCNode* root = cocos2d::CCNode::create();
    // create() gives an autoreleased node; this hold lasts until the release after the loop.
    root->retain();

    JsonObjectNode* node = JsonObjectNode::create(world);
    b2Body* body = box(world, b2Vec2(0, 10), false);
    Snake* snake = Snake::createFromJson(node, &physics, body, "scene-snake", 1.0f, 1.0f, params);
    // A snake that was built names its own bodies; without one, the box made above is the only
    // body to hand over.
    add(root, node, snake, snake ? snake->sceneBodies() : std::vector<b2Body*>{body});

    node = JsonObjectNode::create(world);
    body = box(world, b2Vec2(10, 10), true);
    Spider* spider = Spider::createFromJson(node, &physics, body, "scene-spider", 1.0f, 1.0f, params);
    add(root, node, spider, {body});

    node = JsonObjectNode::create(world);
    body = box(world, b2Vec2(20, 0), false);
    Crocodile* croc = Crocodile::createFromJson(node, &physics, body, "scene-crocodile", 1.0f, 1.0f, params);
    // A built crocodile brings a second body, its jaw, which the node has to be given as well.
    add(root, node, croc, croc ? std::vector<b2Body*>{body, croc->getJawBody()} : std::vector<b2Body*>{body});

    node = JsonObjectNode::create(world);
    body = box(world, b2Vec2(30, 5), false);
    add(root, node, VineBridge::createFromJson(node, &physics, body, params), {body});

    node = JsonObjectNode::create(world);
    body = box(world, b2Vec2(40, 5), true);
    add(root, node, MovingPlatform::createFromJson(node, world, body, "scene-ball", 2.0f, 0.5f, params), {body});

    node = JsonObjectNode::create(world);
    body = box(world, b2Vec2(50, 5), false);
    add(root, node, CompoundObject::createFromJson(nullptr, world, body, &physics, {}, params), {body});

    const std::vector<cocos2d::CCPoint> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    if (ParticleSensor* sensor = ParticleSensor::createFromJson(cocos2d::CCPoint(60, 0), square, &physics, nullptr, params)) {
      // No JsonObjectNode here: the sensor goes straight under the root.
      root->addChild(sensor);
      sensor->fire();
    }

    for (int frame = 0; frame < 60; ++frame) {
      // The chassis is static, so physics won't move it; it is placed by hand, one unit a frame,
      // from x = -5 at frame 0 to x = 54 at frame 59.
      car.chassisBody->SetTransform(b2Vec2(-5.0f + static_cast<float>(frame), 1.0f), 0.0f);
      root->preFrameUpdate(1.0 / 60.0);
      physics.step(PhysicsWorld::kStepTime);
    }
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
      if (!std::isfinite(b->GetPosition().x) || !std::isfinite(b->GetPosition().y)) std::abort();
    root->removeAllChildrenWithCleanup(true);
    root->release();
    // Popped inside the block, so objects the pool lets go of here still have their world.
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    // The car is declared after the world and so is destroyed first; the world must not keep
    // pointing at it.
    physics.vehicle = nullptr;
  }
  return 0;
}
