/*
 * Lays a chain of planks between two static anchors and leaves its movement to Box2D. The factory
 * takes the plank count and the height of the far end from the layout index, and init places the
 * planks along a straight line, joining each to the one before it with a rod. Sprites are bound to
 * the plank bodies and drawn through one batch node. Teardown first checks that the physics world
 * still exists, because the world and body pointers are raw.
 */
#include "objects/haunted/HauntedBridge.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/haunted/HauntedWorldAccess.h"

using namespace cocos2d;

HauntedBridge* HauntedBridge::create(CCNode* parent, PhysicsWorld* physicsWorld, Stage* stage, WorldHost* layer,
                                     int index, const CCPoint& start, const CCPoint& end) {
  (void)stage;
  (void)layer;
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* b = new HauntedBridge();
  b->autorelease();
  b->world = physicsWorld->world;
  b->initSpan(start, end);
  // Must be set before getGroundOffset reads it below. Index 5 gives 5 % 4 = 1, so an offset of 7
  // - 13 = -6, and 5 % 3 = 2, so 17 planks; with end.y at 2 the end anchor sits at 2 - 6 - 0.2 =
  // -4.2.
  b->layoutIndex = index;
  b->setPosition(CCPoint(0, 0));
  const float g = b->getGroundOffset();
  b->init(start.x + 0.5f, start.y - 0.2f, end.x + 0.5f, end.y + g - 0.2f);
  if (parent) parent->addChild(b, 4);
  return b;
}

// The rod is measured between the two points as they are now, so both bodies must already stand at
// their starting places.
b2Joint* HauntedBridge::hang(b2Body* previous, const b2Vec2& previousLocal, b2Body* next, const b2Vec2& nextLocal) {
  b2compat::DistanceJointDef rod;
  rod.initialize(previous, next, previous->GetWorldPoint(previousLocal), next->GetWorldPoint(nextLocal));
  rod.frequencyHz = 0.0f;
  rod.dampingRatio = 0.0f;
  rod.collideConnected = false;
  b2Joint* joint = b2compat::createDistanceJoint(world, rod);
  joints.push_back(joint);
  return joint;
}

void HauntedBridge::init(float ax, float ay, float bx, float by) {
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
      resolvePlistFile("atlas/haunted", ".plist").c_str());
  batchNode = CCSpriteBatchNode::create(resolvePlistFile("atlas/haunted", ".png").c_str());
  if (batchNode) addChild(batchNode, 4);

  b2FixtureDef fixture;
  fixture.filter.categoryBits = kCategory;
  // Chosen once at creation: the fixtures keep this mask even if the selected car changes later.
  fixture.filter.maskBits = selectedCarIndex == kFireTruckIndex ? kFireTruckMask : kMask;
  fixture.filter.groupIndex = 0;
  fixture.friction = 0.8f;
  fixture.restitution = 0.0f;
  fixture.density = 2.0f;

  b2BodyDef anchorDef;
  anchorDef.type = b2_staticBody;
  b2CircleShape circle;
  circle.m_radius = 0.2f;
  fixture.shape = &circle;
  anchorDef.position.Set(ax, ay);
  startAnchor = world->CreateBody(&anchorDef);
  startAnchor->CreateFixture(&fixture);
  identity.claim(startAnchor);
  anchorDef.position.Set(bx, by);
  endAnchor = world->CreateBody(&anchorDef);
  endAnchor->CreateFixture(&fixture);
  identity.claim(endAnchor);
  bodies.push_back(startAnchor);
  bodies.push_back(endAnchor);

  b2PolygonShape plank;
  const b2Vec2 corners[4] = {{-1.3f, -0.2f}, {1.3f, -0.2f}, {1.3f, 0.25f}, {-1.3f, 0.0f}};
  plank.Set(corners, 4);
  // The planks reuse the anchors' filter, friction and density. Box2D copies the shape in
  // CreateFixture, so changing the pointer leaves the anchors' circles alone.
  fixture.shape = &plank;

  const int n = plankCountFor(layoutIndex);
  const float dx = bx - ax, dy = by - ay;
  const float theta = std::atan2(dy, dx);
  // The extra 1.5 widens the spacing: a dx of 37.5 over 13 planks gives steps of 3.0, so the last
  // plank starts at 36, 1.5 short of the end anchor.
  const float stepX = (dx + 1.5f) / static_cast<float>(n);
  const float stepY = dy / static_cast<float>(n);
  const float divisor = haunted::currentDisplay().lowResolution ? 25.0f : 50.0f;
  b2Body* previous = startAnchor;
  for (int i = 0; i < n; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(ax + static_cast<float>(i) * stepX, ay + static_cast<float>(i) * stepY);
    def.angle = theta;
    def.linearDamping = 2.0f;
    def.angularDamping = 100.0f;
    b2Body* body = world->CreateBody(&def);
    body->CreateFixture(&fixture);
    identity.claim(body);
    hang(previous, b2Vec2(previous == startAnchor ? 0.0f : 0.8f, 0.0f), body, b2Vec2(-0.5f, 0.0f));

    auto* sprite = new PhysicsSprite();
    sprite->initWithFrame("haunted-bridge.png", body, divisor);
    sprite->setScaleX(sprite->getScaleX() * 1.2f);
    sprite->retain();
    plankSprites.push_back(sprite);
    if (batchNode) batchNode->addChild(sprite, 0);
    bodies.push_back(body);
    previous = body;
  }
  // The last plank hangs from the end anchor's centre.
  b2compat::DistanceJointDef rod;
  rod.initialize(previous, endAnchor, previous->GetWorldPoint(b2Vec2(0.8f, 0.0f)), endAnchor->GetWorldCenter());
  joints.push_back(b2compat::createDistanceJoint(world, rod));

  const float g = groundOffsetFor(layoutIndex);
  mist = CCSprite::createWithSpriteFrameName("haunted-mist.png");
  if (mist) {
    // Only a negative offset lowers the mist: -13 puts it at ay - 15, while 8 leaves it at ay - 2.
    mist->setPosition(CCPoint((ax + bx) * 0.5f, ay - 2.0f + std::min(0.0f, g)));
    const bool low = haunted::currentDisplay().lowResolution;
    mist->setScaleX(low ? 0.6f : 0.3f);
    mist->setScaleY(low ? 1.0f : 0.5f);
    switch (gameRand() % 4) {
      case 0: mist->setColor(ccc3(0, 0, 0)); break;
      case 1: mist->setColor(ccc3(200, 255, 200)); break;
      default: break;
    }
    if (batchNode) batchNode->addChild(mist, 10);
  }
}

HauntedBridge::~HauntedBridge() {
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  for (PhysicsSprite* sprite : plankSprites) {
    if (worldAlive)
      sprite->releaseBody();
    else
      sprite->body = nullptr;
    sprite->release();
  }
  plankSprites.clear();
  // The sprites have let go of their bodies by now. Destroying a body also destroys its joints, so
  // the joint pointers are merely dropped.
  if (worldAlive)
    for (b2Body* body : bodies) world->DestroyBody(body);
  bodies.clear();
  joints.clear();
}
