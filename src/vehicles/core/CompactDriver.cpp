/*
 * Seats a ragdoll driver in a vehicle and dresses it. The physics comes first: bodies, neck joint
 * and springs are handed to the car, which needs no sprites for that. Then a costume is chosen,
 * and head, torso and leg sprites are made, scaled and layered according to the look. The steps
 * share state through the car's fields, so the head sprite must exist before the torso is scaled
 * from it.
 */
#include "vehicles/core/CompactDriver.h"

#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/SeatedRagdoll.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
// Half a turn in radians, added to the angle at which the head and torso sprites are drawn.
constexpr float kDrawnUpright = 3.1415927f;
}  // namespace

// Changes only what differs from the default look; both plain scales come to 0.855.
CompactDriverLook CompactDriverLook::ambulance() {
  CompactDriverLook look;
  look.plainBodyOffset = CCPoint(37.0f, 10.0f);
  look.plainHeadScale = 0.95f * 0.9f;
  look.plainBodyScale = 0.95f * 0.9f;
  look.legPosition = CCPoint(396.0f, 96.0f);
  look.recordsTorso = true;
  return look;
}

namespace compact_driver {

// The vampire leg needs both halloweenContent and the remote setting at exactly 1.
const char* legFrame() {
  // The Halloween switches alone decide the leg, whatever the costume.
  return halloweenContent && remoteSettingInt("halloween_mode", 0) == 1 ? "bike-driver-leg-full-vampire"
                                                                         : "bike-driver-leg-full";
}

void build(PlayerCar& car, CCPoint seat, b2World* world, const char* legSprite, const CompactDriverLook& look) {
  // Without a world or a chassis to seat the driver on, the car's driver fields are left as they
  // were.
  if (!world || !car.chassisBody) return;
  SeatedRagdollSpec spec;
  spec.scale = look.scale;
  spec.mask = kSeatedDriverMask;
  const SeatedRagdoll doll = SeatedRagdoll::build(world, &car, car.chassisBody, b2Vec2(seat.x, seat.y), spec);
  car.headBody = doll.head;
  car.neckJoint = doll.neckJoint;
  car.torsoSpring = doll.torsoSpring;
  car.headSpring = doll.headSpring;
  // Other looks leave car.torsoBody untouched, although the doll has a torso all the same.
  if (look.recordsTorso) car.torsoBody = doll.torso;

  const PlayerCar::DriverVariant variant = PlayerCar::chooseDriverVariant();
  // The costume is chosen before this test because Santa's extras are added even when nothing is
  // drawn.
  if (!car.spriteLayer || !car.physics) {
    // Headless: Santa's hat and beard still hang on the head.
    if (variant == PlayerCar::DriverVariant::santa) {
      car.addHatExtension(nullptr, world, 0);
      car.addBeard(nullptr, world, 0);
    }
    return;
  }
  const char* headFrame = "driver-head";
  const char* bodyFrame = "driver-body";
  CCPoint bodyOffset = look.plainBodyOffset;
  if (variant == PlayerCar::DriverVariant::santa) {
    headFrame = "driver-head-santa";
    bodyFrame = "driver-body-santa";
    bodyOffset = look.santaBodyOffset;
  } else if (variant == PlayerCar::DriverVariant::vampire) {
    headFrame = "driver-head-vampire";
    bodyFrame = "driver-body-vampire";
    bodyOffset = look.vampireBodyOffset;
  }
  car.headSprite = car.physics->createSpriteFromFile(headFrame, doll.head, look.headSize, look.headSize);
  car.headSprite->angleOffset = kDrawnUpright;
  if (variant == PlayerCar::DriverVariant::santa) car.addHatExtension(car.headSprite, world, 0);
  car.spriteLayer->addChild(car.headSprite, 0);
  car.registerDirtSprite(car.headSprite);
  if (variant == PlayerCar::DriverVariant::santa) car.addBeard(car.headSprite, world, 0);

  car.torsoSprite = car.physics->createSpriteFromFile(bodyFrame, doll.torso, look.bodySize, look.bodySize);
  car.torsoSprite->angleOffset = kDrawnUpright;
  car.torsoSprite->offset = bodyOffset;
  if (variant == PlayerCar::DriverVariant::normal) {
    PhysicsSprite* head = car.headSprite;
    head->setScaleX(head->getScaleX() * look.plainHeadScale);
    head->setScaleY(head->getScaleY() * look.plainHeadScale);
    // The torso takes its scale from the head, which was shrunk just above, and its own earlier
    // scale is overwritten. With the ambulance's 0.855 twice, the torso ends at about 0.731 of the
    // head's first scale.
    car.torsoSprite->setScaleX(head->getScaleX() * look.plainBodyScale);
    car.torsoSprite->setScaleY(head->getScaleY() * look.plainBodyScale);
  }
  if (variant == PlayerCar::DriverVariant::vampire && look.cape && car.allowsCape())
    car.addHauntedCape(car.torsoSprite, world, 0);
  car.spriteLayer->addChild(car.torsoSprite, 0);
  car.registerDirtSprite(car.torsoSprite);

  // The leg is a child of the chassis sprite, so it moves with the chassis and needs no body; z -1
  // draws it behind its parent.
  if (legSprite && car.chassisSprite) {
    if (QZSprite* leg = QZSprite::create(legSprite)) {
      // Resolution tier 0 halves scale and position alike: the ambulance's leg at (396, 96) goes
      // to (198, 48).
      const float f = displayFacts().resolutionTier == 0 ? 0.5f : 1.0f;
      leg->setRotation(look.legRotation);
      leg->setScale(look.legScale * f);
      leg->setPosition(CCPoint(look.legPosition.x * f, look.legPosition.y * f));
      car.chassisSprite->addChild(leg, -1);
      car.registerDirtSpriteSimple(leg);
    }
  }
  if (car.stage && car.stage->hasDriverLight()) car.addHeadLamp(car.headSprite);
}

}  // namespace compact_driver
