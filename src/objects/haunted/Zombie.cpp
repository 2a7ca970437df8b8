/*
 * Builds a skeleton from jointed Box2D bodies and moves it with forces toward points worked out
 * from the ground height. The constructor assembles bodies, joints and sprites; after that
 * physicsStep eases strength up or down, pulls on the hands and shins, lifts the torso by its neck
 * and finally lets crackJoints break joints that have been pulled too far apart. The result of
 * isJoinedTo decides which limbs are driven, so a broken joint can change the forces of the next
 * step. The order of bodies matters, because some sprites find their bone by index.
 */
#include "objects/haunted/Zombie.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/haunted/HauntedWorldAccess.h"

using namespace cocos2d;

namespace {
constexpr const char* kCrackSound = "audio/bone-crack.ogg";
constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;
// Torso and head are built half a turn round, so negative y in their local frames points up: (0,
// -0.5) is the top of the torso.
constexpr float kUpsideDown = 3.1415901f;  // just below pi
// A revolute joint's angle is body B's angle minus body A's minus the reference. For a thigh at 0
// on a torso near pi this gives about 0, the middle of the hip's limits.
constexpr float kHipReference = -3.1415875f;
constexpr float kSpriteDivisor = 89.0f;
}  // namespace

// physicsWorld must not be null, since the initialiser list reads its world.
Zombie::Zombie(WorldHost* layer, PhysicsWorld* physicsWorld, CCNode* parent, float x, float y)
    : PhysicsObject(physicsWorld, kType, 0), layer(layer), parentNode(parent), world(physicsWorld->world) {
  // A random point in the walk cycle keeps zombies from stepping in unison: a draw of 250 starts a
  // quarter of the way round.
  walkPhase = kTwoPi * static_cast<double>(gameRand() % 1000) / 1000.0;
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kCrackSound);
  buildSkeleton(b2Vec2(x, y + 3.0f));
}

// CreateFixture clones the shape, so the caller can resize one box for bone after bone.
b2Body* Zombie::addBody(const b2Shape& shape, const b2Vec2& position, float angle) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = position;
  def.angle = angle;
  b2Body* body = world->CreateBody(&def);
  // Stored as the PhysicsObject base: that is how the contact dispatch reads it.
  b2compat::setUserData(body, static_cast<PhysicsObject*>(this));
  bodies.push_back(body);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = 0.75f;
  fixture.restitution = 0.0f;
  fixture.density = 0.1f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);
  return body;
}

void Zombie::addRevolute(b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB, float referenceAngle,
                         float lower, float upper) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = anchorA;
  def.localAnchorB = anchorB;
  def.referenceAngle = referenceAngle;
  def.enableLimit = true;
  def.lowerAngle = lower;
  def.upperAngle = upper;
  def.enableMotor = false;
  def.collideConnected = false;
  joints.push_back(world->CreateJoint(&def));
}

void Zombie::buildSkeleton(const b2Vec2& o) {
  b2PolygonShape box;
  box.SetAsBox(0.3f, 0.5f);
  torso = addBody(box, o + b2Vec2(0.0f, 0.5f), kUpsideDown);
  b2CircleShape circle;
  circle.m_radius = 0.33f;
  head = addBody(circle, o + b2Vec2(0.0f, 1.5f), kUpsideDown);
  addRevolute(torso, head, b2Vec2(0.0f, -0.5f), b2Vec2(0.0f, 0.5f), 0.0f, -0.4f, 0.4f);
  b2compat::DistanceJointDef spring;
  // Both ends sit 0.15 to one side of the neck hinge and coincide at the start, so a tilt of the
  // head stretches the spring and is drawn back.
  spring.initialize(torso, head, torso->GetWorldPoint(b2Vec2(-0.15f, -0.5f)),
                    head->GetWorldPoint(b2Vec2(-0.15f, 0.5f)));
  spring.frequencyHz = 8.08f;
  spring.dampingRatio = 8.0f;
  joints.push_back(b2compat::createDistanceJoint(world, spring));

  for (int k = 0; k < 2; ++k) {
    // Used both as the box's half height and as the joint offset, so the two arms differ: 0.25 for
    // the first, 0.3 for the second.
    const float half = (k == 0 ? 0.5f : 0.6f) * 0.5f;
    box.SetAsBox(0.1f, half);
    b2Body* upper = addBody(box, torso->GetWorldPoint(b2Vec2(0.5f, 0.5f)), 0.3490658f);
    addRevolute(torso, upper, b2Vec2(0.0f, -half), b2Vec2(0.0f, half), -6.2831802f, -0.7853982f, 3.1415927f);
    box.SetAsBox(0.1f, 0.3f);
    hands[k] = addBody(box, upper->GetWorldPoint(b2Vec2(0.1f, -0.25f)), 1.9198622f);
    addRevolute(upper, hands[k], b2Vec2(0.0f, -0.3f), b2Vec2(0.0f, 0.3f), 0.0f, -1.5707964f, 0.0f);
  }
  for (int k = 0; k < 2; ++k) {
    box.SetAsBox(0.175f, 0.475f);
    b2Body* thigh = addBody(box, torso->GetWorldPoint(b2Vec2(0.22f, 0.4f)), 0.0f);
    addRevolute(torso, thigh, b2Vec2(0.0f, 0.4f), b2Vec2(0.0f, 0.475f), kHipReference, -2.4434609f, 2.4434609f);
    shins[k] = addBody(box, thigh->GetWorldPoint(b2Vec2(-0.325f, -0.3325f)), 0.8726646f);
    // With the reference taken into account, the shin can turn from about -10 to 170 degrees
    // against the thigh, so the knee folds one way.
    addRevolute(thigh, shins[k], b2Vec2(0.0f, -0.3325f), b2Vec2(0.0f, 0.475f), kHipReference, 2.9670596f,
                6.1086521f);
    box.SetAsBox(0.25f, 0.1f);
    feet[k] = addBody(box, shins[k]->GetWorldPoint(b2Vec2(-0.035f, -0.35f)), -0.6108652f);
    const b2Vec2 ankle = shins[k]->GetWorldPoint(b2Vec2(0.0f, -0.475f));
    // Taking the ankle's world point into the foot's own frame makes the two anchors of this joint
    // meet at the start.
    addRevolute(shins[k], feet[k], b2Vec2(0.0f, -0.475f), feet[k]->GetLocalPoint(ankle), kHipReference, 2.6179938f,
                3.4906585f);
  }

  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
      resolvePlistFile("atlas/skeleton", ".plist").c_str());
  batchNode = CCSpriteBatchNode::create(resolvePlistFile("atlas/skeleton", ".png").c_str());
  addSprite("skeleton-head.png", head, kPi, CCPoint(0, 0), 1);
  addSprite("skeleton-body.png", torso, kPi, CCPoint(1, -13), 1);
  // bodies: torso, head, (upper arm, forearm) x2, (thigh, shin, foot) x2
  for (int k = 0; k < 2; ++k) {
    // The first arm and leg share the torso's z-order but are added after it, so they are drawn
    // over it; the second pair goes behind.
    const int z = k == 0 ? 1 : -1;
    // For k = 1 these read bodies[9] and bodies[4]. A body added earlier in the build would shift
    // both indices.
    b2Body* thigh = bodies[6 + 3 * k];
    b2Body* upper = bodies[2 + 2 * k];
    addSprite("skeleton-leg1.png", thigh, 0.0f, CCPoint(0, -7), z);
    addSprite("skeleton-foot.png", feet[k], 0.0f, CCPoint(0, -10), z);
    addSprite("skeleton-leg2.png", shins[k], 0.0f, CCPoint(0, 0), z);
    addSprite("skeleton-arm.png", upper, 0.0f, CCPoint(0, 6), z);
    addSprite("skeleton-hand.png", hands[k], 0.0f, CCPoint(-9, -13), z);
  }
  if (batchNode && parentNode) parentNode->addChild(batchNode);
}

void Zombie::addSprite(const char* frame, b2Body* body, float angleOffset, const CCPoint& offset, int z) {
  PhysicsSprite* sprite = physicsWorld->createSpriteFromFrame(frame, body, kSpriteDivisor);
  // A bone whose sprite could not be made is still simulated, just not drawn.
  if (!sprite) return;
  sprite->angleOffset = angleOffset;
  sprite->offset = offset;
  sprite->setFlipX(true);
  sprite->retain();
  sprites.push_back(sprite);
  if (batchNode) batchNode->addChild(sprite, z);
}

Zombie::~Zombie() {
  // A world torn down first took the bodies with it: then only forget them.
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  for (PhysicsSprite* sprite : sprites) {
    if (worldAlive)
      sprite->releaseBody();
    else
      sprite->body = nullptr;
    sprite->release();
  }
  sprites.clear();
  if (batchNode) batchNode->removeFromParentAndCleanup(true);
  batchNode = nullptr;
  // Destroying a body also destroys the joints attached to it, so joints is simply cleared. The
  // sprites have to let go of the bodies before this.
  if (worldAlive)
    for (b2Body* body : bodies) world->DestroyBody(body);
  bodies.clear();
  joints.clear();
}

// The pull grows with distance up to 1 / reach and then stays level. With reach 3 and gain 0.5, a
// body 0.1 away gets 0.15 times strength, and one more than a third of a unit away gets 0.5 times
// strength.
void Zombie::driveToward(b2Body* body, const b2Vec2& target, float reach, float gain) {
  b2Vec2 d = target - body->GetPosition();
  float length = d.Length();
  b2Vec2 direction = d;
  // A body already on its target has no direction; skipping the division avoids dividing by zero,
  // and the pull comes out as 0.
  if (length < 1.1920929e-7f)
    length = 0.0f;
  else
    direction *= 1.0f / length;
  const float pull = std::min(reach * length, 1.0f) * gain * strength;
  body->ApplyForceToCenter(pull * direction, true);
}

void Zombie::physicsStep(double dtd) {
  const float dt = static_cast<float>(dtd);
  crackClock += dt;
  const b2Vec2 neck = torso->GetWorldPoint(b2Vec2(0.0f, -0.5f));
  // Strength builds slowly and collapses fast: at 60 steps a second it gains 1/300 of what is
  // missing or loses 1/6 of what is left.
  if (supported)
    strength += (dt * 0.2f) * (1.0f - strength);
  else
    strength += (dt * 10.0f) * (0.0f - strength);
  // The pace follows strength; at full strength one walk cycle takes about 1.5 seconds.
  walkPhase += static_cast<double>(dt) * 4.2 * static_cast<double>(strength);
  if (walkPhase > 2.0 * M_PI) walkPhase -= 2.0 * M_PI;
  const float ground = haunted::groundAt(layer, neck.x);

  handsCounted = 0;
  for (b2Body* hand : hands) {
    if (!isJoinedTo(hand, torso, nullptr)) continue;
    ++handsCounted;
    const float tx = neck.x - 0.95f;
    driveToward(hand, b2Vec2(tx, haunted::groundAt(layer, tx) + 1.95f), 3.0f, 0.5f);
  }
  legsCounted = 0;
  for (int k = 0; k < 2; ++k) {
    if (!isJoinedTo(shins[k], torso, nullptr)) continue;
    ++legsCounted;
    // The legs are half a cycle apart. At a phase of pi/2 the first shin aims 0.45 above the
    // ground and the second 0.25 below it. Because the torso is built half a turn round, a
    // positive offset moves the aim to the left while it stands upright.
    const float o = 0.35f * static_cast<float>(std::sin(k * M_PI + walkPhase));
    const float tx = torso->GetWorldPoint(b2Vec2(o, o)).x;
    driveToward(shins[k], b2Vec2(tx, haunted::groundAt(layer, tx) + o + 0.1f), 1.0f, 2.0f);
  }
  if (handsCounted + legsCounted > 0) {
    const float h = neck.y - ground;
    const float m = static_cast<float>(legsCounted) + 1.25f;
    // The lift ends once the neck is m above the ground: 3.25 with two counted legs, 1.25 with
    // none. At h = 2.6 with two legs and full strength the force is 0.65 * 35 / 3.25 * 0.95 =
    // 6.65.
    if (m > h) torso->ApplyForce(b2Vec2(0.0f, (m - h) * 35.0f / m * strength * 0.95f), neck, true);
  }
  const b2Vec2 v = torso->GetLinearVelocity();
  // Sideways motion is damped, rising is braked, falling is free.
  torso->ApplyForce(b2Vec2(-0.5f * v.x, 10.0f * std::min(-0.05f * v.y, 0.0f)), torso->GetPosition(), true);
  // Has to be set again before the next step, or strength starts to drop.
  supported = false;
  crackJoints();
}

void Zombie::crackJoints() {
  for (b2Joint*& joint : joints) {
    if (!joint) continue;
    // The solver cannot hold a joint under too much load, and its anchors drift apart; that gap
    // serves as the measure of strain. The neck spring is tested like the hinges.
    if ((joint->GetAnchorA() - joint->GetAnchorB()).Length() <= kCrackGap) continue;
    world->DestroyJoint(joint);
    // The slot stays in the vector as null, so later steps pass over it and the joint is not
    // destroyed twice.
    joint = nullptr;
    // Each crack meets the clock on its own; a silent one leaves it running.
    if (soundEnabled && crackClock > kCrackSoundGap) {
      const float pitch = 0.8f + 0.01f * static_cast<float>(gameRand() % 21);
      CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kCrackSound, false, 1.0f, pitch);
      crackClock = 0.0f;
      ++cracksSounded;
    }
  }
}

// Searches the joint graph depth first, without stepping straight back to cameFrom. The search
// ends because the bones form no closed ring; a ring of three or more bodies could make it recurse
// without end. A null body, or one with no joints left, gives false.
bool Zombie::isJoinedTo(b2Body* body, b2Body* target, b2Body* cameFrom) {
  if (!body) return false;
  b2JointEdge* edge = body->GetJointList();
  if (!edge) return false;
  if (edge->other == target) return true;
  for (; edge; edge = edge->next)
    if (edge->other != cameFrom && isJoinedTo(edge->other, target, body)) return true;
  return false;
}
