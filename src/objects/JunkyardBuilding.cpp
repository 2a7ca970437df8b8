/*
 * Builds a static shed with a ramp on its left and loose barrels on its right, all measured from
 * the middle of the span and its start height. The factory must set the world, the span and the
 * middle before building, since the build step reads them. The node owns the bodies and destroys
 * them itself, after their pictures have let go.
 */
#include "objects/JunkyardBuilding.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace {
constexpr float kRadiansToDegrees = 57.29578f;

b2FixtureDef solid(const b2Shape& shape, uint16_t category, uint16_t mask) {
  b2FixtureDef fixture;
  // The definition only borrows the shape, which must live until CreateFixture() has copied it.
  fixture.shape = &shape;
  fixture.friction = 0.5f;
  fixture.restitution = 0.0f;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  return fixture;
}
}  // namespace

JunkyardBuilding* JunkyardBuilding::create(CCNode* parent, PhysicsWorld* physicsWorld, int index, WorldHost* layer,
                                           int sameIndex, float startX, float startY, float endX, float endY) {
  (void)parent;
  (void)index;
  (void)layer;
  (void)sameIndex;
  if (!physicsWorld || !physicsWorld->world) {
    CCLog("Junkyard building not built: no physics world");
    return nullptr;
  }
  auto* building = new JunkyardBuilding();
  building->autorelease();
  building->world = physicsWorld->world;
  building->initSpan(CCPoint(startX, startY), CCPoint(endX, endY));
  building->middleX = (startX + endX) * 0.5f;
  // With the node at the origin, children can be placed in world coordinates.
  building->setPosition(CCPointZero);
  building->build();
  return building;
}

void JunkyardBuilding::build() {
  const float m = middleX;
  const float y0 = startPoint.y;
  // The bottom row is spaced by 0.8, a barrel's full width, so neighbours stand side by side.
  for (int i = 0; i < 3; ++i) addBarrel(m + 7.0f + 0.8f * static_cast<float>(i), y0 + 1.1f);
  for (int i = 0; i < 2; ++i) addBarrel(m + 7.0f + static_cast<float>(i), y0 + 2.4f);
  addBarrel(m + 7.0f, y0 + 2.86f);

  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(m, y0 + 0.1f);
  body = world->CreateBody(&def);
  identity.claim(body);
  b2PolygonShape box;
  // The box rests on the body's origin and is 4.6 high. With the origin at y0 + 0.1 the roof lies
  // at y0 + 4.7, the height where the ramp ends.
  box.SetAsBox(6.9f, 2.3f, b2Vec2(0.0f, 2.3f), 0.0f);
  b2FixtureDef block = solid(box, kCategory, kBuildingMask);
  body->CreateFixture(&block);
  // The yard in front of the right wall, where the barrels stand.
  b2EdgeShape yard;
  // The yard starts at 6.2, inside the wall at 6.9, so no gap opens between them.
  yard.SetTwoSided(b2Vec2(6.2f, 0.0f), b2Vec2(10.0f, 0.0f));
  b2FixtureDef yardFixture = solid(yard, kCategory, kBuildingMask);
  body->CreateFixture(&yardFixture);

  // Without its picture the shed is unseen but still solid.
  if (QZSprite* shed = QZSprite::create("junkyard-building")) {
    shed->setAnchorPoint(CCPoint(0.5f, 0.0f));
    shed->setPosition(CCPoint(m, y0 + 0.1f));
    shed->setScale(0.027f);
    addChild(shed, 0);
  }
  addRamp(body, m - 10.0f, y0 + 0.1f, m - 7.0f, y0 + 4.7f);
}

void JunkyardBuilding::addBarrel(float x, float y) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x, y);
  b2Body* barrel = world->CreateBody(&def);
  identity.claim(barrel);
  b2PolygonShape box;
  box.SetAsBox(0.4f, 0.55f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = 0.1f;
  fixture.restitution = 0.0f;
  fixture.density = 0.2f;
  fixture.filter.categoryBits = kBarrelCategory;
  fixture.filter.maskBits = kBarrelMask;
  barrel->CreateFixture(&fixture);
  barrels.push_back(barrel);

  auto* sprite = new PhysicsSprite();
  sprite->initWithFile("junkyard-barrel", barrel, 0.8f, 1.6f);
  sprite->retain();  // kept until its body goes
  addChild(sprite, 0);
  barrelSprites.push_back(sprite);
}

void JunkyardBuilding::addRamp(b2Body* on, float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const b2Vec2& at = on->GetPosition();
  b2EdgeShape edge;
  // The ends come in world coordinates and the fixture wants them relative to the body: the ramp
  // runs from (-10, 0) to (-7, 4.6).
  edge.SetTwoSided(b2Vec2(x1 - at.x, y1 - at.y), b2Vec2(x2 - at.x, y2 - at.y));
  b2FixtureDef fixture = solid(edge, kCategory, kRampMask);
  on->CreateFixture(&fixture);

  QZSprite* plank = QZSprite::create("BridgeWoodBlock");
  if (!plank) return;
  plank->setPosition(CCPoint((x1 + x2) * 0.5f, (y1 + y2) * 0.5f));
  plank->setScale(0.01f);
  // cocos2d turns clockwise for positive angles, hence the minus: a rise of 4.6 over 3 is about
  // 56.9 degrees, set as -56.9.
  plank->setRotation(std::atan(dy / dx) * -kRadiansToDegrees);
  // Must follow setScale(), which sets both axes. A ramp about 5.49 long gets a scale of about
  // 0.088.
  plank->setScaleX(std::sqrt(dx * dx + dy * dy) * 0.016f);
  addChild(plank);
}

JunkyardBuilding::~JunkyardBuilding() {
  // Pictures let go of their bodies before the bodies go.
  for (PhysicsSprite* sprite : barrelSprites) {
    sprite->releaseBody();
    sprite->release();
  }
  barrelSprites.clear();
  // A world that has gone took its bodies along, so they are destroyed only while it is still
  // known.
  if (b2compat::World::find(world)) {
    if (body) world->DestroyBody(body);
    for (b2Body* barrel : barrels) world->DestroyBody(barrel);
  }
  body = nullptr;
  barrels.clear();
}
