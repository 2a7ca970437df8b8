/*
 * Builds a wreck from a chassis body and, for some variants, loose parts jointed to it, and breaks
 * those parts off during play. create picks the builder for the variant; builders make the chassis
 * first, then part bodies, joints and pictures. The parts list points at the part members of the
 * wreck itself, and physicsStep walks it to break joints, fade what came off and remove its body.
 * Breaking has two routes: parts of the police car wait for markPartHit to flag them, while the
 * tractor's exhaust is judged by how far its hinge has bent.
 */
#include "objects/WreckedCar.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

namespace {
constexpr int kPictureZ = 1;
constexpr int kBrokenZ = 2;
// Box2D by default combines two frictions as the square root of their product, so against a part's
// 0.2 the chassis still gets 2.
constexpr float kChassisFriction = 20.0f;
constexpr float kPartFriction = 0.2f;
constexpr float kSoundVolume = 0.5f;
constexpr float kHeavyPartCooldown = 1.0f;
constexpr const char* kCrashLight = "audio/crash01.ogg";
constexpr const char* kCrashHeavy = "audio/crash03.ogg";

CocosDenshion::SimpleAudioEngine* audio() { return CocosDenshion::SimpleAudioEngine::sharedEngine(); }
}  // namespace

WreckedCar::WreckedCar(PhysicsWorld* physicsWorld) : PhysicsObject(physicsWorld, kType, kSubtype) {}

// The two unnamed numbers are ignored. A variant outside the four cases gives a wreck with no
// chassis, parts or pictures, which is why the destructor checks its pointers.
WreckedCar* WreckedCar::create(CCNode* parent, const CCPoint& position, PhysicsWorld* physicsWorld, b2World* world,
                               int, bool fixed, int variant, int) {
  if (!physicsWorld || !world) return nullptr;
  auto* wreck = new WreckedCar(physicsWorld);
  wreck->parent = parent;
  wreck->sprites = physicsWorld;
  wreck->world = world;
  wreck->fixed = fixed;
  wreck->variant = variant;
  const b2Vec2 origin(position.x + 0.45f, position.y);
  switch (variant) {
    case kPoliceCar: wreck->buildPoliceCar(origin); break;
    case kTractor: wreck->buildTractor(origin); break;
    case kJunkCar: wreck->buildJunkCar(origin); break;
    case kTouristBus: wreck->buildTouristBus(origin); break;
    default: break;
  }
  return wreck;
}

// The parts are members, so the list is cleared without deleting anything. The loop over it deals
// with bodies; the loop after it gives back the references that picture took. Joints are just
// forgotten, because Box2D removes them with their bodies.
WreckedCar::~WreckedCar() {
  // Every picture lets go of its body before the body goes; a world torn
  // down first took the bodies with it (and cleared our world pointer).
  const bool worldAlive = physicsWorld != nullptr && b2compat::World::find(world) != nullptr;
  for (WreckedCarPart* part : parts) {
    if (part->sprite) part->sprite->releaseBody();
    if (part->body && worldAlive) world->DestroyBody(part->body);
    part->body = nullptr;
    part->joint = nullptr;
  }
  parts.clear();
  for (WreckedCarPart* part : {&roof, &lamp, &frontDoor, &exhaust}) {
    if (part->sprite) {
      part->sprite->releaseBody();
      part->sprite->release();
      part->sprite = nullptr;
    }
  }
  if (chassisSprite) {
    chassisSprite->releaseBody();
    chassisSprite->release();
    chassisSprite = nullptr;
  }
  if (chassis && worldAlive) world->DestroyBody(chassis);
  chassis = nullptr;
}

// A fixed wreck gets a static body, which hits can't move. The builders rely on the chassis member
// set here, so this comes before any polygon or weld.
b2Body* WreckedCar::makeChassis(const b2Vec2& origin, float angle) {
  b2BodyDef def;
  def.type = fixed ? b2_staticBody : b2_dynamicBody;
  def.position.Set(origin.x, origin.y + 0.5f);
  def.angle = angle;
  chassis = world->CreateBody(&def);
  b2compat::setUserData(chassis, static_cast<PhysicsObject*>(this));
  return chassis;
}

// Points are relative to the chassis centre. It can be called repeatedly to compose a shape from
// several polygons, as the tractor does.
void WreckedCar::addChassisPolygon(std::initializer_list<b2Vec2> outline, float density) {
  b2FixtureDef fixture;
  fixture.friction = kChassisFriction;
  fixture.restitution = 0.0f;
  fixture.density = density;
  fixture.filter.categoryBits = kChassisCategory;
  fixture.filter.maskBits = kMask;
  const std::vector<b2Vec2> points(outline);
  b2compat::addPolygon(chassis, fixture, points, "wreck chassis");
}

// The position is in world coordinates and the outline relative to it. The user data is the wreck,
// not the part, so a contact leads to the wreck and markPartHit then finds the part by its body. A
// bullet body gets continuous collision checks against other moving bodies, so that it doesn't
// pass through them at speed.
b2Body* WreckedCar::makePart(const b2Vec2& at, bool bullet, float density, std::initializer_list<b2Vec2> outline) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = at;
  def.bullet = bullet;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData(body, static_cast<PhysicsObject*>(this));
  b2FixtureDef fixture;
  fixture.friction = kPartFriction;
  fixture.restitution = 0.0f;
  fixture.density = density;
  fixture.filter.categoryBits = kChassisCategory;
  fixture.filter.maskBits = kMask;
  const std::vector<b2Vec2> points(outline);
  b2compat::addPolygon(body, fixture, points, "wreck part");
  return body;
}

PhysicsSprite* WreckedCar::picture(const char* image, b2Body* body, float width, float height) {
  PhysicsSprite* sprite = sprites->createSpriteFromFile(image, body, width, height);
  sprite->angleOffset = 0.0f;
  sprite->retain();  // kept until its body goes
  if (parent) parent->addChild(sprite, kPictureZ);
  return sprite;
}

void WreckedCar::weldToChassis(WreckedCarPart& part) {
  b2WeldJointDef def;
  // Initialize records the present relative position and angle, so the part must already be in its
  // final place. Zero stiffness and damping, set below, make the weld rigid.
  def.Initialize(chassis, part.body, chassis->GetWorldCenter());
  def.stiffness = 0.0f;
  def.damping = 0.0f;
  part.joint = world->CreateJoint(&def);
}

void WreckedCar::addPart(WreckedCarPart& part, const char* sound) {
  // Wipes the slot, so it must be called before the body, joint or picture is stored in it.
  part = WreckedCarPart{};
  part.sound = sound;
  parts.push_back(&part);
}

// Parts that come off get this filter: the category changes and the mask stays the same.
void WreckedCar::setBrokenFilter() {
  brokenFilter.categoryBits = kBrokenCategory;
  brokenFilter.maskBits = kMask;
  brokenFilter.groupIndex = 0;
}

void WreckedCar::buildPoliceCar(const b2Vec2& o) {
  // A fixed police car is a bare chassis, with no parts to register, weld or draw.
  if (!fixed) {
    addPart(roof, kCrashHeavy);
    addPart(lamp, kCrashLight);
    addPart(frontDoor, kCrashHeavy);
    if (soundEnabled)
      for (WreckedCarPart* part : parts) audio()->preloadEffect(part->sound.c_str());
  }
  makeChassis(o, 0.0f);
  addChassisPolygon({{-3.4776f, 0.3f}, {-3.4776f, -0.375f}, {3.78f, -0.375f}, {3.78f, 0.375f}, {-2.079f, 0.525f}},
                    1.0f);
  if (!fixed) {
    // Part positions count from the origin, not from the chassis centre 0.5 above it. The roof
    // spans heights 0.96 to 1.56 and the lamp starts at 1.63, so the two don't overlap at the
    // start.
    roof.body = makePart(b2Vec2(o.x - 0.4f, o.y + 1.26f), true, 0.15f,
                         {{-2.0f, -0.3f}, {2.0f, -0.3f}, {1.0f, 0.3f}, {-1.0f, 0.3f}});
    lamp.body = makePart(b2Vec2(o.x, o.y + 1.83f), true, 0.25f,
                         {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}});
    frontDoor.body = makePart(b2Vec2(o.x + 0.62f, o.y + 0.7f), false, 0.25f,
                              {{-0.8f, -0.4f}, {0.7f, -0.4f}, {0.2f, 0.4f}, {-0.8f, 0.4f}});
    for (WreckedCarPart* part : {&roof, &lamp, &frontDoor}) weldToChassis(*part);
  }
  chassisSprite = picture("junkyard-car-policecar-chassis", chassis, 7.876923f, 1.969231f);
  if (!fixed) {
    frontDoor.sprite = picture("junkyard-car-policecar-frontdoor", frontDoor.body, 1.969231f, 1.969231f);
    roof.sprite = picture("junkyard-car-policecar-roof", roof.body, 3.938462f, 0.984615f);
    lamp.sprite = picture("car-policecar-lamp", lamp.body, 0.492308f, 0.492308f);
  }
  setBrokenFilter();
}

void WreckedCar::buildTractor(const b2Vec2& o) {
  // Registered even when the tractor is fixed; the slot then has neither body nor joint, and
  // physicsStep passes over it.
  addPart(exhaust, kCrashLight);
  makeChassis(o, 0.0f);
  addChassisPolygon({{2.64915f, 1.0f}, {2.28375f, 1.075f}, {0.15225f, 1.0f}, {-0.9135f, 0.55f}, {0.0f, -0.35f},
                     {2.436f, -0.725f}},
                    1.0f);
  addChassisPolygon({{-1.67475f, 0.625f}, {-2.89275f, -0.2f}, {0.0f, -0.2f}, {-1.06575f, 0.625f},
                     {-1.37025f, 0.7f}},
                    1.0f);
  if (!fixed) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = chassis->GetWorldPoint(b2Vec2(1.281f, 1.83f));
    exhaust.body = world->CreateBody(&def);  // no user data: hits do not break it, bends do
    b2PolygonShape box;
    box.SetAsBox(0.0915f, 0.68625f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = kPartFriction;
    fixture.restitution = 0.0f;
    fixture.density = 0.1f;
    fixture.filter.categoryBits = kChassisCategory;
    fixture.filter.maskBits = kMask;
    exhaust.body->CreateFixture(&fixture);
    b2RevoluteJointDef hinge;
    // The pivot lies 1.0 below the pipe's centre, beyond its lower end at 0.68625, so the whole
    // pipe leans over.
    hinge.Initialize(chassis, exhaust.body, exhaust.body->GetWorldCenter() - b2Vec2(0.0f, 1.0f));
    hinge.enableLimit = true;
    // Both limits start at zero to hold the pipe upright; physicsStep widens them to whatever
    // angle a hit forces.
    hinge.lowerAngle = 0.0f;
    hinge.upperAngle = 0.0f;
    exhaust.joint = world->CreateJoint(&hinge);
    exhaust.sprite = picture("car-tractor-exhaust", exhaust.body, 0.836571f, 1.673143f);
  }
  chassisSprite = picture("junkyard-car-tractor", chassis, 9.309091f, 2.327273f);
  setBrokenFilter();
}

void WreckedCar::buildJunkCar(const b2Vec2& o) {
  makeChassis(o, 0.0f);
  addChassisPolygon({{-1.6744f, 0.19f}, {-1.6744f, -0.8f}, {1.82f, -0.8f}, {1.729f, 0.047f}}, 0.6f);
  chassisSprite = picture("junkyard-car", chassis, 3.938462f, 1.969231f);
  setBrokenFilter();
}

void WreckedCar::buildTouristBus(const b2Vec2& o) {
  makeChassis(o, 1.5707964f);  // stood on its nose
  b2PolygonShape box;
  // A box 9 long and 3.6 thick. After the quarter turn it stands from 4 below the origin to 5
  // above it, since the chassis centre is at 0.5.
  box.SetAsBox(4.5f, 1.8f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kChassisFriction;
  fixture.restitution = 0.0f;
  fixture.density = 0.15f;
  fixture.filter.categoryBits = kChassisCategory;
  fixture.filter.maskBits = kMask;
  chassis->CreateFixture(&fixture);
  chassisSprite = picture("car-touristbus", chassis, 9.481482f, 4.740741f);
  chassisSprite->offset = CCPoint(0.0f, -20.0f);
  setBrokenFilter();
}

// Just sets a flag and leaves the breaking to physicsStep, because Box2D doesn't allow joints to
// be destroyed during its own step. A part that is already off has no joint and isn't flagged
// again.
void WreckedCar::markPartHit(b2Body* part) {
  for (WreckedCarPart* p : parts) {
    if (p->body == part && p->joint) {
      p->hit = true;
      return;
    }
  }
}

// The roof and front door start a cooldown of one second, during which other crashes are silent;
// the lamp starts none. If all three break in one step, the roof comes first in the list and is
// the only one heard.
void WreckedCar::playCrash(const WreckedCarPart& part) {
  if (!soundEnabled || soundCooldown > 0.0f) return;
  if (lastSound != -1) audio()->stopEffect(static_cast<unsigned int>(lastSound));
  lastSound = static_cast<int>(audio()->playEffect(part.sound.c_str(), false, kSoundVolume, 1.0f));
  if (&part == &roof || &part == &frontDoor) soundCooldown = kHeavyPartCooldown;
}

// The picture is unbound before the body is destroyed, so it isn't left pointing at a dead body.
// It stays retained until the destructor releases it.
void WreckedCar::destroyPartBody(WreckedCarPart& part) {
  // The picture stays where the part was last seen, hidden.
  if (part.sprite) {
    part.sprite->releaseBody();
    part.sprite->setVisible(false);
  }
  if (part.body && physicsWorld) world->DestroyBody(part.body);
  part.body = nullptr;
}

// Destroys joints and bodies, so it has to run while the Box2D world isn't in the middle of a
// step.
void WreckedCar::physicsStep(double stepTime) {
  const float dt = static_cast<float>(stepTime);
  age += dt;
  if (soundCooldown > 0.0f) soundCooldown -= dt;
  for (WreckedCarPart* part : parts) {
    if (variant == kTractor) {
      if (part->body && part->joint) {
        auto* hinge = static_cast<b2RevoluteJoint*>(part->joint);
        const float a = hinge->GetJointAngle();
        if (a < -kExhaustBreakAngle || a > kExhaustBreakAngle) {
          if (soundEnabled) audio()->playEffect(part->sound.c_str(), false, kSoundVolume, 1.0f);
          world->DestroyJoint(hinge);
          part->joint = nullptr;
          // An exhaust lost within the first second of the wreck's life lasts one second instead
          // of kFadeTime, and so begins at about half opacity.
          part->fade = age < 1.0f ? 1.0f : kFadeTime;
          if (b2Fixture* f = part->body->GetFixtureList()) f->SetFilterData(brokenFilter);
        } else if (a < 0.0f) {
          // A bent exhaust stays bent.
          hinge->SetLimits(std::min(a, hinge->GetLowerLimit()), hinge->GetUpperLimit());
        } else {
          // The limits only ever widen: a bend to 0.05 raises the upper limit to 0.05, and a later
          // angle of 0.02 leaves it there.
          hinge->SetLimits(hinge->GetLowerLimit(), std::max(a, hinge->GetUpperLimit()));
        }
      }
    } else if (part->hit && part->joint) {
      world->DestroyJoint(part->joint);
      part->joint = nullptr;
      if (part->body)
        if (b2Fixture* f = part->body->GetFixtureList()) f->SetFilterData(brokenFilter);
      // A detached picture has no parent to reorder it. The higher order draws the broken part in
      // front of the chassis.
      if (part->sprite && part->sprite->getParent()) part->sprite->getParent()->reorderChild(part->sprite, kBrokenZ);
      part->fade = kFadeTime;
      playCrash(*part);
    }
    // Reached in the same step that broke the joint, so the countdown starts at once. Without a
    // body there is nothing left to fade.
    if (!part->joint && part->body) {
      part->fade -= dt;
      if (part->fade < 0.0f) {
        destroyPartBody(*part);
      } else if (part->fade < 2.0f && part->sprite) {
        // Opacity falls over the last two seconds: 1.5 left gives 192, 1.0 gives 128 and 0.5 gives
        // 64. The clamp keeps the value within a byte.
        part->sprite->setOpacity(static_cast<GLubyte>(std::clamp(static_cast<int>(part->fade * 128.0f), 0, 255)));
      }
    }
  }
}
