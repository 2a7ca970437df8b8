// One frame of a jungle section and its physics step: three snakes, two
// spiders, two crocodiles and a twelve-plank vine bridge, with the car
// driving through them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsWorld.h"
#include "objects/VineBridge.h"
#include "objects/creatures/Crocodile.h"
#include "objects/creatures/Snake.h"
#include "objects/creatures/Spider.h"
#include "vehicles/core/PlayerCar.h"
#include "world/scene/JsonObjectNode.h"

namespace {

// Makes a box one unit on a side, centred on `at`. With density 1 a dynamic one has mass 1; a
// static one is not moved by gravity or contacts. The world owns the body.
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

class JungleSection {
 public:
  JungleSection() : physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr) {
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    b2World* world = physics.world;
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2EdgeShape edge;
    // The ground reaches from -50 to 150, beyond both ends of the car's path from -20 to about
    // 120.
    edge.SetTwoSided(b2Vec2(-50, 0), b2Vec2(150, 0));
    b2FixtureDef groundFixture;
    groundFixture.shape = &edge;
    groundFixture.filter.categoryBits = 0x40;
    ground->CreateFixture(&groundFixture);
    // The car is a static box: it neither falls nor gets pushed, and moves only when frame()
    // places it.
    car.chassisBody = box(world, b2Vec2(-20, 1), false);
    physics.vehicle = &car;
    root = cocos2d::CCNode::create();
    // Holds the root independently of the autorelease pool; the destructor's release() matches it.
    root->retain();
    for (float x : {10.0f, 40.0f, 70.0f}) {
      JsonObjectNode* node = place();
      b2Body* base = box(world, b2Vec2(x, 11.0f), false);
      Snake* snake = Snake::createFromJson(node, &physics, base, "scene-snake", 1.0f, 1.0f,
                                           R"({"delay":1.0,"segments":8,"speed":1.0})");
      node->addChild(snake);
      for (b2Body* b : snake->sceneBodies()) node->addBody(b);
    }
    for (float x : {25.0f, 85.0f}) {
      JsonObjectNode* node = place();
      b2Body* body = box(world, b2Vec2(x, 8.0f), true);
      node->addBody(body);
      node->addChild(Spider::createFromJson(node, &physics, body, "scene-spider", 1.0f, 1.0f, R"({"speed":1.5})"));
    }
    for (float x : {30.0f, 60.0f}) {
      JsonObjectNode* node = place();
      // Centred at -1.5 with a half height of 0.5, the body's top lies at -1, one unit below the
      // ground edge.
      b2Body* body = box(world, b2Vec2(x, -1.5f), true);
      Crocodile* croc = Crocodile::createFromJson(node, &physics, body, "scene-crocodile", 1.0f, 1.0f,
                                                  R"({"openJaws":true,"dive":true,"time":3.0})");
      node->addChild(croc);
      node->addBody(body);
      node->addBody(croc->getJawBody());
    }
    JsonObjectNode* node = place();
    b2Body* anchor = box(world, b2Vec2(95.0f, 1.0f), false);
    node->addBody(anchor);
    // Twelve segments of 1.5 make 18, the same as the end offset. From the anchor at 95 that
    // reaches 113, still short of where the car turns back.
    node->addChild(VineBridge::createFromJson(node, &physics, anchor,
                                              R"({"bridgeSegmentLength":1.5,"bridgeSegments":12,"endOffsetX":18})"));
  }
  // The nodes go first, then the pool, all while the physics world still exists, since members are
  // destroyed after this body. The vehicle pointer is cleared because `car`, declared after
  // `physics`, is destroyed before it.
  ~JungleSection() {
    root->removeAllChildrenWithCleanup(true);
    root->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    physics.vehicle = nullptr;
  }

  // At 0.2 units a frame the car does 12 units a second and needs about 700 frames from -20 to
  // 120, then jumps back to the start. It is placed first so that the hooks and the physics step
  // both see its new position.
  void frame() {
    carX = carX > 120.0f ? -20.0f : carX + 0.2f;
    car.chassisBody->SetTransform(b2Vec2(carX, 1.0f), 0.0f);
    root->preFrameUpdate(1.0 / 60.0);
    physics.step(PhysicsWorld::kStepTime);
  }

 private:
  JsonObjectNode* place() {
    JsonObjectNode* node = JsonObjectNode::create(physics.world);
    root->addChild(node);
    return node;
  }

  PhysicsWorld physics;
  PlayerCar car;
  cocos2d::CCNode* root = nullptr;
  float carX = -20.0f;
};

void BM_JungleSectionFrame(benchmark::State& state) {
  JungleSection section;
  // These 120 frames are two seconds and bring the car from -20 to about 4, just before the first
  // snake at 10, so the timed frames begin as it reaches the creatures.
  for (int i = 0; i < 120; ++i) section.frame();  // past the delays, bridge settled
  for (auto _ : state) section.frame();
}
BENCHMARK(BM_JungleSectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
