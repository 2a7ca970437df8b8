// The seated driver: torso and head hinged to the chassis and to each other,
// held upright by zero-length springs, and the thin sprung accessories.
#include <b2compat/b2compat.h>

#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/SeatedRagdoll.h"
#include "world/CollisionBits.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {

// Half a turn. The chain links are built at about this angle, and the head and torso sprites get
// it as angleOffset.
constexpr float kUpsideDown = 3.14159f;
constexpr std::uint16_t kLinkCategory = collision::kCarAccessory;
// Box2D needs both fixtures' masks to agree, so a link touches at most these categories and passes
// through the ground and the car.
constexpr std::uint16_t kLinkMask = collision::kCoinPickup | collision::kFuelPickup | collision::kSensor;
constexpr int kSleighIndex = 33;

// A spring between two anchors that start where they are (length as found).
b2DistanceJoint* spring(b2World* world, b2Body* a, b2Body* b, const b2Vec2& worldA, const b2Vec2& worldB, float hz,
                        float ratio) {
  // hangChain gives the same world point for both anchors, so the rest length is zero and the
  // spring pulls the link back to the pose it was built in.
  return b2compat::createDistanceJoint(world, a, b, worldA, worldB, hz, ratio, false);
}

}  // namespace

PlayerCar::DriverVariant PlayerCar::chooseDriverVariant() {
  // Santa is tested first and wins when both seasonal switches are on. The sleigh gives Santa even
  // with the Christmas switch off.
  if (remoteSettingInt("xmas_mode", 0) == 1 || selectedCarIndex == kSleighIndex) return DriverVariant::santa;
  if (halloweenContent && remoteSettingInt("halloween_mode", 0) == 1) return DriverVariant::vampire;
  return DriverVariant::normal;
}

void PlayerCar::createDriver(CCPoint seat, b2World* world, int zOrder, const char* headName,
                             const char* torsoName, b2Body* attachTo) {
  b2Body* const seatBody = attachTo ? attachTo : chassisBody;
  // Without a world or a seat body nothing is built and the driver members keep their values.
  if (!world || !seatBody) return;
  SeatedRagdollSpec spec;
  spec.mask = kSeatedDriverMask;
  spec.seatReference = kUpsideDown;
  const SeatedRagdoll doll = SeatedRagdoll::build(world, this, seatBody, b2Vec2(seat.x, seat.y), spec);
  // The members are set before any accessory is added, since the hat and beard hang on headBody
  // and do nothing while it is null.
  torsoBody = doll.torso;
  torsoSpring = doll.torsoSpring;
  headBody = doll.head;
  neckJoint = doll.neckJoint;
  headSpring = doll.headSpring;

  const DriverVariant variant = chooseDriverVariant();
  if (!spriteLayer || !physics) {
    // Headless: the accessories' bodies still hang on the head.
    if (variant == DriverVariant::santa) {
      addHatExtension(nullptr, world, zOrder);
      addBeard(nullptr, world, zOrder);
    }
    return;
  }
  const char* head = "driver-head";
  const char* torso = "driver-body";
  CCPoint torsoOffset(37.0f, -9.0f);
  if (variant == DriverVariant::santa) {
    head = "driver-head-santa";
    torso = "driver-body-santa";
    torsoOffset = CCPoint(29.0f, -9.0f);
  } else if (variant == DriverVariant::vampire) {
    head = "driver-head-vampire";
    torso = "driver-body-vampire";
    torsoOffset = CCPoint(14.0f, 12.0f);
  } else {
    // A vehicle's own image names count only for the normal driver; Santa and the vampire keep
    // their fixed images and the torso offsets that go with them.
    if (headName) head = headName;
    if (torsoName) torso = torsoName;
  }
  headSprite = physics->createSpriteFromFile(head, headBody, 0.96f, 0.96f);
  headSprite->angleOffset = kUpsideDown;
  // All these sprites share one z order, so cocos2d draws them in the order they are added: hat
  // behind the head, beard in front of it, then the cape behind the torso. Moving an addChild
  // changes what covers what.
  if (variant == DriverVariant::santa) addHatExtension(headSprite, world, zOrder);
  spriteLayer->addChild(headSprite, zOrder);
  registerDirtSprite(headSprite);
  if (variant == DriverVariant::santa) addBeard(headSprite, world, zOrder);
  torsoSprite = physics->createSpriteFromFile(torso, torsoBody, 0.969f, 0.969f);
  torsoSprite->angleOffset = kUpsideDown;
  torsoSprite->offset = torsoOffset;
  if (variant == DriverVariant::vampire && allowsCape()) addHauntedCape(torsoSprite, world, zOrder);
  spriteLayer->addChild(torsoSprite, zOrder);
  registerDirtSprite(torsoSprite);
  // The lamp becomes a child of the head sprite, so it can only come after that sprite exists.
  if (stage && stage->hasDriverLight()) addHeadLamp(headSprite);
}

// Builds the links one by one, each hinged to the body before it. Bodies are made even without a
// sprite layer; `keep` receives the sprites in link order and is left untouched without one.
void PlayerCar::hangChain(b2World* world, b2Body* anchorBody, b2Vec2 base, int links, float halfLength, float step,
                          float angle, float lower, float upper, float firstReference, const char* const* sprites,
                          cocos2d::CCSize spriteSize, int z, PhysicsSprite** keep) {
  b2Body* previous = anchorBody;
  for (int i = 0; i < links; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Link centres lie one step apart, and a step is a full link length, so the ends meet. The
    // antenna's centres are 0.175, 0.525, 0.875 and 1.225 above its base.
    def.position = b2Vec2(base.x, base.y + halfLength + step * static_cast<float>(i));  // step < 0: hangs down
    def.angle = angle;
    b2Body* link = world->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(link, this);
    b2PolygonShape box;
    box.SetAsBox(0.0125f, halfLength);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // Keeps the links almost weightless so they barely load the head or chassis: a hat link of
    // 0.025 by 0.3 weighs 0.000075.
    fixture.density = 0.01f;
    fixture.friction = 0.5f;
    fixture.filter.categoryBits = kLinkCategory;
    fixture.filter.maskBits = kLinkMask;
    link->CreateFixture(&fixture);
    // Hinged at the end towards the previous body, sprung from the far end
    // (the link is upside down: local +y points down in the world).
    const b2Vec2 nearEnd(0.0f, step > 0.0f ? halfLength : -halfLength);
    // Both points are taken in world space while the link is in its build pose; they fix where the
    // hinge sits and where the spring pulls to.
    const b2Vec2 foot = link->GetWorldPoint(nearEnd);
    const b2Vec2 tip = link->GetWorldPoint(-nearEnd);
    // All links start at the same angle, so joints between links have reference 0. Only the first
    // joint has to allow for the angle between the anchor and the link.
    const float reference = i == 0 ? firstReference : 0.0f;
    limitedHinge(world, previous, link, previous->GetLocalPoint(foot), nearEnd, reference, lower, upper);
    // Ties the link's free end to the spot on the previous body where it was built. The low
    // damping ratio lets the link swing on after a jolt.
    spring(world, previous, link, tip, tip, 6.1f, 0.1f);
    chainLinks.push_back(link);
    if (sprites && spriteLayer && physics) {
      PhysicsSprite* sprite = physics->createSpriteFromFile(sprites[i], link, spriteSize.width, spriteSize.height);
      spriteLayer->addChild(sprite, z);
      if (keep) keep[i] = sprite;
      // The antenna's links (chains on the vehicle, not on the head) skip the driver rules.
      if (anchorBody != headBody)
        registerDirtSpriteSimple(sprite);
      else
        registerDirtSprite(sprite);
    }
    previous = link;
  }
}

void PlayerCar::addHatExtension(PhysicsSprite* head, b2World* world, int zOrder) {
  (void)head;
  if (!headBody) return;
  static const char* const names[] = {"driver-hat-extension-part2", "driver-hat-extension-part1"};
  // The offset is in world axes and does not turn with the head, so the hat has to be hung while
  // the head is still in its build pose.
  const b2Vec2 base = headBody->GetPosition() + b2Vec2(-0.28f, 0.28f);
  hangChain(world, headBody, base, 2, 0.15f, 0.3f, kUpsideDown + 0.1f, -1.4f, 3.0f, 0.1f, names,
            cocos2d::CCSize(0.5f, 0.5f), zOrder, hatSprites);
  // The sprite is null when the chain was built without a sprite layer.
  if (hatSprites[0]) hatSprites[0]->offset = CCPoint(-10.0f, 0.0f);
}

void PlayerCar::addBeard(PhysicsSprite* head, b2World* world, int zOrder) {
  (void)head;
  if (!headBody) return;
  static const char* const names[] = {"driver-beard-part1", "driver-beard-part2"};
  const b2Vec2 base = headBody->GetPosition() + b2Vec2(0.25f, -0.32f);
  // With a negative step the hinge is at a link's upper end. Relative to the head's centre, the
  // first hinge is at -0.02, the second at -0.32, and the beard ends at -0.62.
  hangChain(world, headBody, base, 2, 0.15f, -0.3f, kUpsideDown, -2.5f, 0.5f, 0.0f, names,
            cocos2d::CCSize(-0.5f, -0.5f), zOrder, beardSprites);
}

void PlayerCar::addHauntedCape(PhysicsSprite* torso, b2World* world, int zOrder) {
  // Falls back to the torso body, so a cape can be hung without a torso sprite.
  b2Body* anchor = torso && torso->body ? torso->body : torsoBody;
  if (!anchor || !world) return;
  // Hung at the shoulders; its cut corners keep it off the wheels.
  const b2Vec2 attach = anchor->GetPosition() + b2Vec2(-0.15f, 0.3f);
  auto* cape = new Cape(this, "haunted-cape", world, anchor, 2.4f, 0.5f, true, 1.0f, stage, attach.x, attach.y);
  // Drops the creator's reference; from here the layer's addChild keeps the cape alive.
  cape->autorelease();
  if (physics) physics->addSprite(cape);
  if (spriteLayer) spriteLayer->addChild(cape, zOrder);
}

void PlayerCar::addHeadLamp(PhysicsSprite* head) {
  if (!head) return;
  // Makes a head passed in by the caller the known one, so isDriverPart recognises it.
  headSprite = head;
  const float shift = remoteSettingInt("xmas_mode", 0) == 1 ? -10.0f : 0.0f;
  if (auto* light = cocos2d::CCSprite::create("driver-head-lamp-light.png")) {
    light->setPosition(CCPoint(178.0f + shift, 83.0f));
    light->setScale(2.5f);
    light->setRotation(20.0f);
    light->setOpacity(180);
    // The beam is added before the lamp and so drawn beneath it. Only the lamp below is registered
    // for dirt or tint and given the stage's treatment.
    head->addChild(light);
  }
  if (auto* lamp = cocos2d::CCSprite::create("driver-head-lamp.png")) {
    lamp->setPosition(CCPoint(81.0f + shift, 106.0f));
    lamp->setRotation(-15.0f);
    head->addChild(lamp);
    lampSprite = lamp;
    if (dirtEnabled || trainDirtEnabled || pumpkinDirtEnabled)
      addDriverDirtTarget(lamp);
    else
      addToTintList(lamp);
    treatRegisteredSprite(lamp, false);
  }
}

void PlayerCar::addAntenna(CCPoint base, b2World* world, int z, const char* topSprite, b2Body* attachTo) {
  (void)z;  // the links always go to z 0
  b2Body* const mount = attachTo ? attachTo : chassisBody;
  if (!world || !mount) return;
  static const char* const plain[] = {"antenna", "antenna", "antenna", "antenna"};
  // A top image replaces only the last link's picture; the bodies stay the same.
  const char* names[] = {plain[0], plain[1], plain[2], topSprite ? topSprite : plain[3]};
  PhysicsSprite* made[4] = {};
  // Each hinge turns at most 0.1 radians either way, so the four together bend the tip by about
  // 0.4, which keeps the antenna nearly straight.
  hangChain(world, mount, b2Vec2(base.x, base.y), 4, 0.175f, 0.35f, kUpsideDown, -0.1f, 0.1f, kUpsideDown,
            names, cocos2d::CCSize(0.15f, 0.385f), 0, made);
  if (made[3] && topSprite) {
    // Binds the top sprite again using its own image size, because the size given to the chain is
    // that of a plain link.
    made[3]->setBody(made[3]->body, -0.5f, -1.0f, made[3]->getContentSize().width, made[3]->getContentSize().height);
    if (stage && stage->getGameMode() == 1) made[3]->setColor(cocos2d::ccc3(0, 0, 0));
  }
}

bool PlayerCar::isDriverPart(PhysicsSprite* sprite) const {
  // Parts that were never made are null members, so a null sprite would otherwise count as a
  // driver part.
  if (!sprite) return false;
  return sprite == headSprite || sprite == torsoSprite || sprite == hatSprites[0] || sprite == hatSprites[1] ||
         sprite == beardSprites[0] || sprite == beardSprites[1];
}
