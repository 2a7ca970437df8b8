/*
 * Hangs a magnet on ropes, welds a scrap car to it and breaks the weld once the hook rope is
 * stretched too far. Parts are made from the top down, because each joint needs both its bodies in
 * their starting places. Every physics step then lays the rope pictures along their joints and,
 * while the weld exists, measures the hook rope. The weld pointer is the crane's state: null means
 * the car has dropped.
 */
#include "objects/JunkyardCrane.h"

#include <b2compat/b2compat.h>

#include <cmath>
#include <tuple>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/SiteParts.h"
#include "world/CollisionBits.h"

using namespace cocos2d;
namespace sp = site_parts;

namespace {
constexpr int kFixedHookZ = -6;
constexpr int kRopeZ = -4;
constexpr int kCraneZ = -5;
constexpr uint16_t kCarCategory = collision::kObstacle;
constexpr uint16_t kCarMask = collision::kVehicleAndGround;
constexpr sp::PartSpec kMagnet{"junkyard-magnet", true, 1.9f, 0.2f, 0.3f, 0.1f, sp::kHookCategory, 0};
// 128 x 64 pixels at 35 pixels a unit.
constexpr float kCarSpriteWidth = 3.657143f;
constexpr float kCarSpriteHeight = 1.828571f;

// The hook rope gives a little under load, as the old solver's rigid ropes
// did: the car's weight stretches it by a few hundredths; a vehicle ramming
// the car jerks it past the magnet's tenth.
constexpr float kHookRopeStiffness = 400.0f;
constexpr float kHookRopeDamping = 4.0f;

// A missing part counts as lying at the origin.
b2Vec2 centreOf(PhysicsSpriteShape* part) { return part && part->body ? part->body->GetWorldCenter() : b2Vec2_zero; }
}  // namespace

JunkyardCrane::JunkyardCrane(PhysicsWorld* physicsWorld) : PhysicsObject(physicsWorld, kType, 0) {}

JunkyardCrane* JunkyardCrane::create(CCNode* parent, PhysicsWorld* physicsWorld, WorldHost* layer, int index,
                                     float startX, float startY, float endX, float endY) {
  (void)parent;
  (void)layer;
  (void)index;
  if (!physicsWorld || !physicsWorld->world) {
    CCLog("Junkyard crane not built: no physics world");
    return nullptr;
  }
  auto* crane = new JunkyardCrane(physicsWorld);
  crane->autorelease();
  crane->world = physicsWorld->world;
  crane->initSpan(CCPoint(startX, startY), CCPoint(endX, endY));
  crane->setPosition(CCPointZero);
  // The height comes from the span's start alone; the end gives only the middle.
  crane->build((startX + endX) * 0.5f, startY);
  return crane;
}

void JunkyardCrane::build(float c, float y) {
  PhysicsSpriteShape* fixedHook = sp::makePart(world, sp::kFixedHook, CCPoint(c + 7.3f, y + 13.9f));
  addChild(fixedHook, kFixedHookZ);
  // Hung exactly one rope length below the fixed hook, so the rope starts unstretched by the
  // measure physicsStep() uses.
  PhysicsSpriteShape* swingingHook =
      sp::makePart(world, sp::kSwingingHook, CCPoint(c + 7.3f, y + 13.9f - kHookRopeLength));
  addChild(swingingHook, 1);
  b2compat::StretchRopeDef hookRopeDef;
  // Anchored at the two centres, so the distance between centres is the rope's length. Moving an
  // anchor would upset the drop test.
  hookRopeDef.initialize(fixedHook->body, swingingHook->body, centreOf(fixedHook), centreOf(swingingHook));
  hookRopeDef.stiffness = kHookRopeStiffness;
  hookRopeDef.damping = kHookRopeDamping;
  hookRope = b2compat::createStretchRope(world, hookRopeDef);

  PhysicsSpriteShape* magnet = sp::makePart(world, kMagnet, CCPoint(c + 7.4f, y + 3.9f));
  addChild(magnet, 1);
  magnetBody = magnet->body;
  const b2Vec2 hook = centreOf(swingingHook);
  const b2Vec2 m = centreOf(magnet);
  // Two slings, 0.9 either side of the magnet's centre, keep it from tipping freely as it would on
  // one.
  sling1 = sp::rope(world, swingingHook->body, hook, magnet->body, b2Vec2(m.x - 0.9f, m.y));
  sling2 = sp::rope(world, swingingHook->body, hook, magnet->body, b2Vec2(m.x + 0.9f, m.y));

  hookRopeSprite = sp::ropeSprite();
  if (hookRopeSprite) {
    hookRopeSprite->setPosition(CCPoint(c + 7.3f, y + 13.9f));
    hookRopeSprite->setScaleY(0.22f);
    addChild(hookRopeSprite, kRopeZ);
  }
  sling1Sprite = sp::ropeSprite();
  sling2Sprite = sp::ropeSprite();
  // These are starting poses; physicsStep() takes over from its first call.
  for (auto [sprite, joint, turn] : {std::tuple{sling1Sprite, sling1, 20.0f}, std::tuple{sling2Sprite, sling2, -20.0f}}) {
    if (!sprite) continue;
    if (joint) sprite->setPosition(CCPoint(joint->GetAnchorA().x, joint->GetAnchorA().y));
    sprite->setScaleY(0.1f);
    sprite->setRotation(turn);
    addChild(sprite, kRopeZ);
  }

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(c + 7.4f, y + 3.7f);
  def.awake = true;
  def.allowSleep = true;
  def.gravityScale = 1.0f;
  carBody = world->CreateBody(&def);
  // The car carries its own record rather than the crane's. It is a member, so the body must not
  // outlive the crane.
  b2compat::setUserData(carBody, &carObject);
  b2PolygonShape box;
  // The box sits 0.3 below the body's origin and reaches from y + 2.9 to y + 3.9, so its top meets
  // the magnet's centre.
  box.SetAsBox(1.6f, 0.5f, b2Vec2(0.0f, -0.3f), 0.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = 2.0f;
  fixture.restitution = 0.0f;
  fixture.density = 0.3f;
  fixture.filter.categoryBits = kCarCategory;
  fixture.filter.maskBits = kCarMask;
  carBody->CreateFixture(&fixture);

  b2WeldJointDef hold;
  // Initialize() records how the two bodies lie now as the pose to hold, so both must be in place
  // first.
  hold.Initialize(carBody, magnet->body, magnet->body->GetWorldCenter());
  // In Box2D a weld with zero stiffness is rigid, not loose: car and magnet swing as one.
  hold.stiffness = 0.0f;
  hold.damping = 0.0f;
  weld = static_cast<b2WeldJoint*>(world->CreateJoint(&hold));

  carSprite = new PhysicsSprite();
  carSprite->initWithFile("junkyard-car", carBody, kCarSpriteWidth, kCarSpriteHeight);
  carSprite->retain();  // kept until its body goes
  addChild(carSprite, 0);
  // Applied once, as a single shove that starts the swing.
  carBody->ApplyForceToCenter(b2Vec2(120.0f, 0.0f), true);

  if (QZSprite* crane = QZSprite::create("junkyard-crane")) {
    crane->setAnchorPoint(CCPoint(0.5f, 0.0f));
    crane->setPosition(CCPoint(c, y - 0.5f));
    crane->setScale(0.03f);
    addChild(crane, kCraneZ);
  }
  // Loaded ahead so the crash need not wait for the file when the car drops.
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kDropSound);
}

JunkyardCrane::~JunkyardCrane() {
  // The car's picture lets go first, so nothing draws from a freed body.
  if (carSprite) {
    carSprite->releaseBody();
    carSprite->release();
  }
  // Destroying the body also destroys joints attached to it, so a weld still holding is just
  // cleared below. If the world has gone, the body went with it.
  if (carBody && b2compat::World::find(world)) world->DestroyBody(carBody);
  carBody = nullptr;
  weld = nullptr;
}

b2Body* JunkyardCrane::getMagnetBody() const { return magnetBody; }

void JunkyardCrane::physicsStep(double stepTime) {
  (void)stepTime;
  // The pictures are moved before the early return, so the ropes keep following after the drop.
  sp::followRope(hookRopeSprite, hookRope, 0.0f, false);
  sp::followRope(sling1Sprite, sling1, 0.0f, true);
  sp::followRope(sling2Sprite, sling2, 0.0f, true);
  // Once the weld is gone nothing below runs again, so the crash sounds once.
  if (!weld || !hookRope) return;
  const b2Vec2 a = hookRope->GetBodyA()->GetWorldCenter();
  const b2Vec2 b = hookRope->GetBodyB()->GetWorldCenter();
  // The limit is 7.1: at 7.05 the magnet holds, at 7.12 it lets go.
  if ((a - b).Length() <= kHookRopeLength + kDropStretch) return;
  // Box2D does not allow joints to be destroyed while the world is stepping, so this method must
  // be called outside the step itself.
  world->DestroyJoint(weld);
  weld = nullptr;
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kDropSound, false, 0.5f, 1.0f);
}
