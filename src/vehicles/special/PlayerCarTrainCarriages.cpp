// The train's carriages, their couplings and their child passengers.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/AssetVariant.h"
#include "vehicles/core/EngineAngles.h"
#include "vehicles/core/SeatedRagdoll.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/special/PlayerCarTrain.h"
#include "vehicles/special/SpecialParts.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
// Holds the bit of kTrainDetachedCategory (0x800) as well as 0x8, so a mask with 0x800 meets
// coupled and detached carriages alike. Detaching drops only the 0x8 bit.
constexpr std::uint16_t kTrainCarriageCategory = 0x808;
constexpr std::uint16_t kTrainDetachedCategory = 0x800;
constexpr std::uint16_t kTrainPassengerCategory = 0x20;
// Leaves out 0x20, the passengers' own category, so with no group set two parts carrying this mask
// do not collide with each other.
constexpr std::uint16_t kTrainPassengerMask = 0x9C6;
constexpr float kTrainPassengerBuildAngle = 3.14159f;
constexpr float kTrainPassengerUpright = 3.1415927f;
constexpr float kTrainCouplingScale = 0.9f;
constexpr float kTrainAlignImpulse = -0.4f;
// Where the couplings sit in their sprites' images (pixels from the bottom-left).
const CCPoint kTrainLocoRearCoupling(40.0f, 28.0f);
const CCPoint kTrainCarriageRearCoupling(20.0f, 31.0f);
const CCPoint kTrainCarriageFrontCoupling(240.0f, 32.5f);
// Indexed by TrainCarriage::wearStage; a new coupling starts on entry 0.
const char* const kTrainCouplingImages[3] = {"car-train-joint1", "car-train-joint2", "car-train-joint3"};

struct TrainPassengerLook {
  const char* head;
  const char* torso;
  const char* arm;
  const char* hand;
  float handWidth;
};
const TrainPassengerLook kTrainPassengerLooks[4] = {
    {"passanger1-head", "passenger1-torso", "passenger1-arm", "passenger1-hand", 0.3f},
    {"passanger2-head", "passenger2-torso", "passenger2-arm", "passenger2-hand", 0.3f},
    {"passanger3-head", "passenger3-torso", "passenger3-arm", "passenger3-hand", 0.3f},
    {"passanger4-head", "passenger4-torso", "passenger4-arm", "passenger4-hand", 0.6f},
};

b2Body* trainPassengerBox(b2World* world, PhysicsObject* owner, const b2Vec2& at, float angle, float hx, float hy,
                          std::uint16_t mask) {
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  return ragdollPart(world, owner, at, angle, box, kTrainPassengerCategory, mask);
}

// Changes the filter on each fixture the body has. Group 0 makes the category and mask bits
// decide, since a shared nonzero group would override them. A null body is skipped, so bodies
// already removed may be passed.
void setTrainFilter(b2Body* body, std::uint16_t category, std::uint16_t mask) {
  if (!body) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2Filter filter;
    filter.categoryBits = category;
    filter.maskBits = mask;
    filter.groupIndex = 0;
    f->SetFilterData(filter);
  }
}

void reorderTrainSprite(cocos2d::CCNode* node, int z) {
  if (node && node->getParent()) node->getParent()->reorderChild(node, z);
}

void hideTrainSprite(cocos2d::CCNode* node) {
  if (node) node->setVisible(false);
}
}  // namespace

// Yields four bodies with arms, two without and none after removeCarriage has nulled them, so
// callers can loop over the result without null checks.
std::vector<b2Body*> TrainPassenger::bodies() const {
  std::vector<b2Body*> found;
  if (record && record->headBody) found.push_back(record->headBody);
  if (record && record->torsoBody) found.push_back(record->torsoBody);
  if (upperArm) found.push_back(upperArm);
  if (forearm) found.push_back(forearm);
  return found;
}

// ---- building ----

cocos2d::CCSprite* PlayerCarTrain::makeCouplingSprite(cocos2d::CCSprite* parent, CCPoint at) {
  if (!parent) return nullptr;
  cocos2d::CCSprite* coupling = cocos2d::CCSprite::create(resolveTextureFile(kTrainCouplingImages[0]).c_str());
  if (!coupling) return nullptr;
  const float half = lowResolution ? 0.5f : 1.0f;
  // Both the position and the scale are in image pixels, so they halve with the low-resolution
  // images: (240, 32.5) becomes (120, 16.25) and the scale 0.45.
  coupling->setPosition(CCPoint(at.x * half, at.y * half));
  coupling->setScale(kTrainCouplingScale * half);
  // A negative z draws the coupling behind its parent, and being a child it moves and turns with
  // that vehicle.
  parent->addChild(coupling, -1);
  registerBodySprite(coupling);
  return coupling;
}

// Builds one carriage around c and hinges it to the body ahead. The bodies must stand in place
// before the joints, which take their rest pose from the current positions, and the carriage body
// must exist before the passengers are seated on it.
void PlayerCarTrain::buildCarriage(const b2Vec2& c, b2Body* ahead, cocos2d::CCSprite* aheadSprite,
                                   const b2Vec2& anchor) {
  auto carriage = std::make_unique<TrainCarriage>();
  TrainCarriage& car = *carriage;
  const auto box = boxOutline(1.4f, 0.4f, b2Vec2(0.0f, 0.0f), 0.0f);
  car.body = makeSpecialPart(*this, c + b2Vec2(0.0f, 0.85f), box,
                             {.density = 0.4f,
                              .friction = 0.2f,
                              .category = kTrainCarriageCategory,
                              .mask = static_cast<std::uint16_t>(getChassisMask() | kTrainDetachedCategory),
                              .group = 0},
                             "carriage");
  car.body->SetAngularDamping(3.0f);
  const float y = c.y - tuning.wheelOffsetY;
  car.rearWheel = makeVehicleWheel(*this, b2Vec2(c.x - 0.8f, y), tuning.wheelRadius, 0.5f, tuning.wheelFriction);
  car.frontWheel = makeVehicleWheel(*this, b2Vec2(c.x + 0.8f, y), tuning.wheelRadius, 0.5f, tuning.wheelFriction);
  // Replaces the filter makeVehicleWheel gave the wheels, so they share the carriage's category
  // but keep the wheel mask.
  setTrainFilter(car.rearWheel, kTrainCarriageCategory, getWheelMask());
  setTrainFilter(car.frontWheel, kTrainCarriageCategory, getWheelMask());
  const b2Vec2 up(0.0f, 1.0f);
  const float damping = 0.5f * tuning.springDamping;
  car.rearJoint = makeVehicleWheelJoint(world, car.body, car.rearWheel, up, tuning.springFrequency, damping);
  car.frontJoint = makeVehicleWheelJoint(world, car.body, car.frontWheel, up, tuning.springFrequency, damping);
  // With the motors off the wheels roll freely, and the carriage moves by the pull of its
  // coupling.
  car.rearJoint->EnableMotor(false);
  car.frontJoint->EnableMotor(false);
  b2RevoluteJointDef coupling;
  // The hinge lies 0.6 below the given anchor. Initialize takes the present angle between the two
  // bodies as zero, so the limits allow kCouplingLimit either way from the pose at building.
  coupling.Initialize(car.body, ahead, anchor - b2Vec2(0.0f, 0.6f));
  coupling.enableLimit = true;
  coupling.lowerAngle = -kCouplingLimit;
  coupling.upperAngle = kCouplingLimit;
  coupling.enableMotor = false;
  // Exempts only the two joined bodies from hitting each other; other carriages still go by their
  // filters.
  coupling.collideConnected = false;
  car.coupling = static_cast<b2RevoluteJoint*>(world->CreateJoint(&coupling));
  car.ahead = ahead;

  // Without a sprite layer or physics wrapper the carriage is still simulated, and its sprite
  // pointers stay null.
  if (spriteLayer && physics) {
    car.sprite = physics->createSpriteFromFile("car-train-carriage", car.body, 3.2f, 1.6f);
    car.rearTire = physics->createSpriteFromFile("car-train-tire", car.rearWheel, 0.9f, 0.9f);
    car.frontTire = physics->createSpriteFromFile("car-train-tire", car.frontWheel, 0.9f, 0.9f);
    car.rearCoupling =
        makeCouplingSprite(aheadSprite, ahead == chassisBody ? kTrainLocoRearCoupling : kTrainCarriageRearCoupling);
    car.frontCoupling = makeCouplingSprite(car.sprite, kTrainCarriageFrontCoupling);
  }
  car.strength = kCouplingStrength;
  car.bent = false;
  car.wearStage = 0;
  // The rear coupling is left out because it hangs on the sprite ahead; detachCarriage hides it by
  // its own pointer.
  for (cocos2d::CCSprite* sprite : {static_cast<cocos2d::CCSprite*>(car.frontCoupling),
                                    static_cast<cocos2d::CCSprite*>(car.rearTire),
                                    static_cast<cocos2d::CCSprite*>(car.frontTire),
                                    static_cast<cocos2d::CCSprite*>(car.sprite)})
    if (sprite) car.sprites.push_back(sprite);
  // Nodes of equal z draw in the order they were added, so the tyres go in first and lie behind
  // the carriage.
  if (car.sprite) {
    spriteLayer->addChild(car.rearTire, 1);
    spriteLayer->addChild(car.frontTire, 1);
    spriteLayer->addChild(car.sprite, 1);
    registerWheelSprite(car.rearTire);
    registerWheelSprite(car.frontTire);
    registerBodySprite(car.sprite);
  }
  // Only the two outer offsets are set; the middle three stay at the zero point. Sizes and alphas
  // are symmetric and smallest at both ends.
  if (stage && stage->hasHotGround()) {
    car.burns = true;
    car.fireOffsets[0] = CCPoint(-0.8f, -0.8f);
    car.fireOffsets[4] = CCPoint(0.65f, -0.8f);
    const float sizes[5] = {0.6f, 1.0f, 0.8f, 1.0f, 0.6f};
    const float alphas[5] = {0.2f, 0.5f, 0.5f, 0.5f, 0.2f};
    std::copy(sizes, sizes + 5, car.fireStrengths);
    std::copy(alphas, alphas + 5, car.fireMaxAlphas);
  }
  // Moving the unique_ptr does not move the carriage itself, so the reference car stays valid
  // below.
  carriages.push_back(std::move(carriage));
  // Counted after the push, so n starts at 1 and neither index goes negative. The first carriage
  // gets looks 0 and 1, the second 2 and 3, the third 0 and 1 again.
  const int n = static_cast<int>(carriages.size());
  buildPassenger(car, b2Vec2(c.x + 0.42f, c.y + 0.7f), (2 * n + 2) % 4);
  buildPassenger(car, b2Vec2(c.x - 0.6f, c.y + 0.7f), (2 * n - 1) % 4);
}

// Seats one child on the carriage. variant indexes kTrainPassengerLooks and must lie in 0 to 3.
void PlayerCarTrain::buildPassenger(TrainCarriage& carriage, const b2Vec2& seat, int variant) {
  SeatedRagdollSpec spec;
  spec.category = kTrainPassengerCategory;
  spec.mask = kTrainPassengerMask;
  spec.seatReference = kTrainPassengerBuildAngle;
  const SeatedRagdoll doll = SeatedRagdoll::build(world, this, carriage.body, seat, spec);
  PassengerRecord record;
  record.headBody = doll.head;
  record.torsoBody = doll.torso;
  record.neckJoint = doll.neckJoint;
  record.headSpring = doll.headSpring;
  record.torsoSpring = doll.torsoSpring;
  auto passenger = std::make_unique<TrainPassenger>();
  // Keeps the address of the queue's entry, not a copy, so joints and bodies nulled through it are
  // seen by the queue too. The entry must not move while the passenger exists.
  passenger->record = &neckBreakQueue.add(record);
  passenger->seatJoint = doll.seatJoint;
  passenger->variant = variant;
  if (!lowResolution && doll.torso) addPassengerArms(*passenger, doll.torso);
  if (spriteLayer && physics && doll.head) {
    const TrainPassengerLook& look = kTrainPassengerLooks[variant];
    PhysicsSprite* head = physics->createSpriteFromFile(look.head, doll.head, 0.96f, 0.96f);
    head->angleOffset = kTrainPassengerUpright;
    PhysicsSprite* torso = physics->createSpriteFromFile(look.torso, doll.torso, 0.6f, 1.14f);
    torso->angleOffset = kTrainPassengerUpright;
    passenger->sprites = {head, torso};
    if (passenger->upperArm) {
      passenger->sprites.push_back(physics->createSpriteFromFile(look.arm, passenger->upperArm, 0.36f, 1.08f));
      passenger->sprites.push_back(physics->createSpriteFromFile(look.hand, passenger->forearm, look.handWidth, 1.08f));
    }
    // Layer 0 puts the child behind the carriage sprite on layer 1. Added in list order, the hand
    // ends up in front of the arm, torso and head.
    for (PhysicsSprite* sprite : passenger->sprites) {
      spriteLayer->addChild(sprite, 0);
      registerDirtSprite(sprite);
    }
  }
  // The carriage only borrows the passenger; the train's passengers list owns it, and its address
  // survives growth of that list.
  carriage.passengers.push_back(passenger.get());
  passengers.push_back(std::move(passenger));
}

// The upper arm must come first, since the forearm is placed from its transform.
void PlayerCarTrain::addPassengerArms(TrainPassenger& passenger, b2Body* torso) {
  const std::uint16_t mask = getRiderMask();
  passenger.upperArm = trainPassengerBox(world, this, torso->GetPosition(), 0.1745329f, 0.1f, 0.225f, mask);
  passenger.shoulder = limitedHinge(world, torso, passenger.upperArm, b2Vec2(0.1f, -0.125f), b2Vec2(0.0f, 0.225f),
                                    0.0f, -2.617994f, 0.08726646f);
  passenger.forearm = trainPassengerBox(world, this, passenger.upperArm->GetWorldPoint(b2Vec2(0.75f, -0.25f)), 1.919862f,
                                   0.1f, 0.3f, mask);
  // The forearm is built at 110 degrees and the upper arm at 10, a bend of 100 degrees, which is
  // just the larger number here, 1.745329 radians. The smaller one is 50 degrees.
  passenger.elbow = limitedHinge(world, passenger.upperArm, passenger.forearm, b2Vec2(0.0f, -0.3f),
                                 b2Vec2(0.0f, 0.3f), 0.0f, 0.8726646f, 1.745329f);
}

// ---- each step ----

bool PlayerCarTrain::carriagesAirborne() const {
  // Detached and removed carriages count as airborne, so only a coupled one that touched something
  // gives false. With no carriages the result is true. Ask before keepCarriages, which clears the
  // contacts this reads.
  return std::all_of(carriages.begin(), carriages.end(), [](const std::unique_ptr<TrainCarriage>& c) {
    return !c->coupled() || !c->body || c->touchedNothing();
  });
}

void PlayerCarTrain::keepCarriages() {
  for (const auto& carriage : carriages) {
    carriage->bodyContacts = carriage->frontContacts = carriage->rearContacts = 0;
    // Measured along x only, so a carriage in front of the chassis gives a negative distance and
    // stays. Coupled carriages are held to the same limit. The null check keeps a removed one from
    // being removed again.
    if (carriage->body && chassisBody->GetWorldCenter().x - carriage->body->GetWorldCenter().x > kLeftBehind)
      removeCarriage(*carriage);
  }
}

// Leaves the carriage and passenger objects in their lists with null pointers, so indices and
// borrowed pointers hold, and a second call finds nothing to destroy.
void PlayerCarTrain::removeCarriage(TrainCarriage& carriage) {
  // Through the physics world, which lets go of every sprite reading a
  // body before it goes; then the sprites are hidden.
  const auto destroy = [this](b2Body*& body) {
    if (!body) return;
    if (physics)
      physics->destroyBody(body);
    else
      world->DestroyBody(body);
    body = nullptr;
  };
  for (TrainPassenger* passenger : carriage.passengers) {
    // Springs and neck go before the bodies: Box2D frees a body's joints along with it, and
    // destroying one afterwards would use a dead pointer. For that reason the seat, shoulder and
    // elbow joints are only nulled once their bodies are gone.
    PassengerRecord& r = *passenger->record;
    for (b2DistanceJoint** spring : {&r.torsoSpring, &r.headSpring}) {
      if (*spring) world->DestroyJoint(*spring);
      *spring = nullptr;
    }
    if (r.neckJoint) world->DestroyJoint(r.neckJoint);
    r.neckJoint = nullptr;
    destroy(r.headBody);
    destroy(r.torsoBody);
    destroy(passenger->upperArm);
    destroy(passenger->forearm);
    passenger->seatJoint = nullptr;
    passenger->shoulder = passenger->elbow = nullptr;
    for (PhysicsSprite* sprite : passenger->sprites) hideTrainSprite(sprite);
  }
  for (b2WheelJoint** joint : {&carriage.rearJoint, &carriage.frontJoint}) {
    if (*joint) world->DestroyJoint(*joint);
    *joint = nullptr;
  }
  destroy(carriage.body);
  destroy(carriage.frontWheel);
  destroy(carriage.rearWheel);
  // Already freed by Box2D together with the carriage body.
  carriage.coupling = nullptr;
  for (cocos2d::CCSprite* sprite : carriage.sprites) hideTrainSprite(sprite);
}

void PlayerCarTrain::alignCarriages() {
  for (const auto& carriage : carriages) {
    if (!carriage->coupled() || !carriage->body) continue;
    const float d = carriage->body->GetAngle() - carriage->ahead->GetAngle();
    // The factor is negative, so the impulse turns the carriage back towards the angle of the body
    // ahead: 0.5 radians too far gives -0.2. The body ahead gets no counter-impulse.
    carriage->body->ApplyAngularImpulse(kTrainAlignImpulse * d, true);
  }
}

// Each hard bend costs strength once, however many steps it lasts. When the last carriage
// detaches, the one before it has already been passed over in this loop, so it starts to wear on
// the next call.
void PlayerCarTrain::checkCouplings() {
  for (std::size_t i = 0; i < carriages.size(); ++i) {
    TrainCarriage& carriage = *carriages[i];
    if (!carriage.body || !carriage.coupled()) continue;
    // Only the last coupling of the chain wears.
    if (i + 1 < carriages.size() && carriages[i + 1]->coupled()) continue;
    const float bend =
        std::fabs(carriage.body->GetAngle() - carriage.ahead->GetAngle()) * engine_angles::kDegreesPerRadian;
    // The bend must come back to kHardBend or less before another can be counted.
    if (bend <= kHardBend) {
      carriage.bent = false;
      continue;
    }
    if (carriage.bent) continue;
    carriage.bent = true;
    // The loss is the difference in turning speed at the moment the bend is noticed: 2 against -1
    // rad/s costs 3. A strength of exactly zero detaches.
    carriage.strength -= std::fabs(carriage.ahead->GetAngularVelocity() - carriage.body->GetAngularVelocity());
    if (carriage.strength > 0.0f)
      showWear(carriage);
    else
      detachCarriage(carriage);
  }
}

void PlayerCarTrain::showWear(TrainCarriage& carriage) {
  // Each third of the strength lost is one stage, cut to a whole number: half lost gives 1.5, so
  // stage 1. A loss of two thirds or more gives stage 2.
  const int stage = static_cast<int>((kCouplingStrength - carriage.strength) / (kCouplingStrength / 3.0f));
  if (stage == carriage.wearStage || stage < 0 || stage > 2) return;
  // Set before the texture is loaded, so a failed load is not tried again within the same stage.
  carriage.wearStage = stage;
  cocos2d::CCTexture2D* texture =
      cocos2d::CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(kTrainCouplingImages[stage]).c_str());
  if (!texture) return;
  for (cocos2d::CCSprite* sprite : {carriage.frontCoupling, carriage.rearCoupling})
    if (sprite) sprite->setTexture(texture);
}

// Lets the carriage roll on by itself: its bodies and wheel springs stay, and keepCarriages
// removes it once it is far enough behind.
void PlayerCarTrain::detachCarriage(TrainCarriage& carriage) {
  if (carriage.coupling) world->DestroyJoint(carriage.coupling);
  carriage.coupling = nullptr;
  hideTrainSprite(carriage.frontCoupling);
  hideTrainSprite(carriage.rearCoupling);
  for (b2Body* body : {carriage.body, carriage.frontWheel, carriage.rearWheel})
    setTrainFilter(body, kTrainDetachedCategory, getChassisMask());
  // Passengers are re-layered before the carriage, because reordering also renews the drawing
  // order among equal z; at -2 they thus remain behind it.
  for (TrainPassenger* passenger : carriage.passengers) {
    for (b2Body* body : passenger->bodies()) setTrainFilter(body, kTrainDetachedCategory, getRiderMask());
    for (PhysicsSprite* sprite : passenger->sprites) reorderTrainSprite(sprite, -2);
  }
  for (cocos2d::CCSprite* sprite : carriage.sprites) reorderTrainSprite(sprite, -2);
  if (attachedCarriages > 0) --attachedCarriages;
  if (attachedCarriages == 0) achievementReporter().unlockAchievement(AchievementIds::DETACH_ALL_CARRIAGES);
}

// Detached carriages are included until they are removed; wheels and passengers are not.
std::vector<b2Body*> PlayerCarTrain::carriageBodies() {
  std::vector<b2Body*> bodies;
  for (const auto& carriage : carriages)
    if (carriage->body) bodies.push_back(carriage->body);
  return bodies;
}

// Clears whichever field holds a joint that is going away, so it is not used or destroyed again.
// It only compares pointers. Losing a coupling here makes coupled() false without the filter,
// layer and count changes of detachCarriage.
void PlayerCarTrain::forgetJoint(b2Joint* joint) {
  for (const auto& carriage : carriages) {
    if (carriage->rearJoint == joint) carriage->rearJoint = nullptr;
    if (carriage->frontJoint == joint) carriage->frontJoint = nullptr;
    if (carriage->coupling == joint) carriage->coupling = nullptr;
  }
  for (const auto& passenger : passengers) {
    PassengerRecord& r = *passenger->record;
    if (r.neckJoint == joint) r.neckJoint = nullptr;
    if (r.headSpring == joint) r.headSpring = nullptr;
    if (r.torsoSpring == joint) r.torsoSpring = nullptr;
    if (passenger->seatJoint == joint) passenger->seatJoint = nullptr;
    if (passenger->shoulder == joint) passenger->shoulder = nullptr;
    if (passenger->elbow == joint) passenger->elbow = nullptr;
  }
}
