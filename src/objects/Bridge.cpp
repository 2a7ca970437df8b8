#include "objects/Bridge.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

namespace {
constexpr float kPlankFriction = 0.5f;
constexpr float kPlankDensity = 1.0f;
constexpr const char* kPlankImage = "BridgeWoodBlock";

// Why a bridge cannot be built from these values, or null when it can.
const char* refusal(PhysicsWorld* physicsWorld, b2Body* groundBody, int plankCount, float thickness, float length,
                    float rise) {
  if (!physicsWorld || !physicsWorld->world) return "no physics world";
  if (!groundBody) return "no ground body";
  if (plankCount < 2) return "fewer than two planks";
  if (!std::isfinite(thickness) || thickness <= 0.0f) return "plank thickness is not positive";
  if (!std::isfinite(length) || length <= 0.0f) return "end is not right of start";
  if (!std::isfinite(rise)) return "end height is not a number";
  return nullptr;
}
}  // namespace

Bridge* Bridge::create(CCNode* parent, PhysicsWorld* physicsWorld, b2Body* groundBody, int plankCount,
                       float plankThickness, float startX, float startY, float endX, float endY) {
  const float length = endX - startX;
  if (const char* why = refusal(physicsWorld, groundBody, plankCount, plankThickness, length, endY - startY)) {
    CCLog("Bridge of %d planks from (%g, %g) to (%g, %g) not built: %s", plankCount, static_cast<double>(startX),
          static_cast<double>(startY), static_cast<double>(endX), static_cast<double>(endY), why);
    return nullptr;
  }

  auto* bridge = new Bridge();
  bridge->initSpan(CCPoint(startX, startY), CCPoint(endX, endY));
  bridge->autorelease();
  bridge->world = physicsWorld->world;
  bridge->parentNode = parent;

  const float n = static_cast<float>(plankCount);
  const float width = length / (n - 1.0f);  // a little wider than the step, so neighbours overlap
  const float dx = length / n;
  const float dy = (endY - startY) / n;
  const uint16_t mask = selectedCarIndex == kFireTruckIndex ? kFireTruckPlankMask : kPlankMask;

  // Each plank hangs from the upper left corner of itself; its top edge is on the road.
  b2Vec2 at(startX + width, startY - plankThickness * 0.5f);
  b2Body* previous = groundBody;
  for (int i = 0; i < plankCount; ++i) {
    bridge->addPlank(physicsWorld, at, width, plankThickness, mask, previous);
    at += b2Vec2(dx, dy);
  }
  // The last plank's free corner, at (endX + width / 2, endY).
  bridge->pin(previous, groundBody, b2Vec2(at.x - width * 0.5f, at.y + plankThickness * 0.5f));
  return bridge;
}

void Bridge::addPlank(PhysicsWorld* physicsWorld, const b2Vec2& at, float width, float thickness, uint16_t mask,
                      b2Body*& previous) {
  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.position = at;
  b2Body* plank = world->CreateBody(&bodyDef);
  identity.claim(plank);
  planks.push_back(plank);

  b2PolygonShape box;
  box.SetAsBox(width * 0.5f, thickness * 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kPlankFriction;
  fixture.restitution = 0.0f;
  fixture.density = kPlankDensity;
  fixture.filter.categoryBits = kPlankCategory;
  fixture.filter.maskBits = mask;
  fixture.filter.groupIndex = 0;
  plank->CreateFixture(&fixture);

  pin(previous, plank, b2Vec2(at.x - width * 0.5f, at.y + thickness * 0.5f));

  // Without the image the sprite draws nothing and the plank still carries the car.
  PhysicsSprite* sprite =
      physicsWorld->createSpriteFromFile(kPlankImage, plank, width, kSpriteHeightFactor * thickness);
  sprite->retain();
  plankSprites.push_back(sprite);
  addChild(sprite, kPlankZOrder);
  previous = plank;
}

void Bridge::pin(b2Body* a, b2Body* b, const b2Vec2& anchor) {
  b2RevoluteJointDef joint;
  joint.Initialize(a, b, anchor);
  joint.collideConnected = false;
  world->CreateJoint(&joint);
}

Bridge::~Bridge() {
  // A world torn down first took the bodies with it: then only forget them.
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  for (PhysicsSprite* sprite : plankSprites) {
    if (worldAlive)
      sprite->releaseBody();
    else
      sprite->body = nullptr;
    sprite->release();
  }
  plankSprites.clear();
  if (worldAlive)
    for (b2Body* plank : planks) world->DestroyBody(plank);
  planks.clear();
}
