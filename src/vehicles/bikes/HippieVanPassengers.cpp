// The hippie van's two passengers behind the driver: a hippie with loose
// hair, an arm and a leg, and a second passenger of torso and head only.
#include <b2compat/b2compat.h>

#include "foundation/AssetVariant.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/bikes/PlayerCarHippieVan.h"
#include "vehicles/core/SeatedRagdoll.h"

using cocos2d::CCPoint;

namespace {

// Half a turn, added to a sprite's angle where the picture stands upside down to its body.
constexpr float kHippieDrawnUpright = 3.1415927f;
constexpr float kHippieHairBuildAngle = 3.14159f;
constexpr const char* kHippieSheet = "atlas/passenger-hippie";
// The loosened shoulder of a broken neck.
constexpr float kHippieLooseShoulderLower = -3.3161256f;  // -190 degrees
// Used both when the shoulder is built and when it is loosened, so only the lower limit changes.
constexpr float kHippieShoulderUpper = 0.0872665f;         // 5 degrees

// Takes half sizes: 0.1 and 0.225 make a limb 0.2 wide and 0.45 long. The mask decides what it
// touches.
b2Body* hippieLimb(b2World* world, PhysicsObject* owner, b2Vec2 at, float angle, float halfX, float halfY,
                 std::uint16_t mask) {
  b2PolygonShape box;
  box.SetAsBox(halfX, halfY);
  return ragdollPart(world, owner, at, angle, box, collision::kDriver, mask);
}

// Sets the mask for the doll's torso and head; the limbs added later use the rider's mask instead.
SeatedRagdollSpec vanPassengerSpec() {
  SeatedRagdollSpec spec;
  spec.mask = kHippieVanPassengerMask;
  return spec;
}

}  // namespace

// Adds one picture to the batch if there is one, else straight to the layer. All get depth 0, so
// the order of the calls decides what covers what. The caller must have checked physics and
// spriteLayer.
void PlayerCarHippieVan::addHippieSprite(const char* frame, b2Body* body, float divisor, float angleOffset,
                                         CCPoint offset) {
  PhysicsSprite* sprite = physics->createSpriteFromFrame(frame, body, divisor);
  sprite->angleOffset = angleOffset;
  sprite->offset = offset;
  if (hippieBatch)
    hippieBatch->addChild(sprite, 0);
  else
    spriteLayer->addChild(sprite, 0);
  registerDirtSprite(sprite);
}

// Builds the shared seated doll first, then hangs the arm, leg and hair on its torso and head, and
// adds pictures last. Nothing is built without a world or a chassis.
void PlayerCarHippieVan::createHippie(CCPoint seat, b2World* on) {
  if (!on || !chassisBody) return;
  const SeatedRagdoll doll = SeatedRagdoll::build(on, this, chassisBody, b2Vec2(seat.x, seat.y), vanPassengerSpec());
  PassengerRecord record = passengerOf(doll);
  // Also the mark by which breakPassengerNecks recognises the hippie.
  record.hasArm = true;
  const std::uint16_t limbMask = getRiderMask();

  record.upperArm = hippieLimb(on, this, doll.torso->GetPosition(), 0.1745329f, 0.1f, 0.225f, limbMask);
  // Kept in a member, unlike the other limb hinges, because a broken neck widens its limits later.
  // It starts with -150 to 5 degrees.
  hippieShoulderJoint = limitedHinge(on, doll.torso, record.upperArm, b2Vec2(0.05f, -0.195f),
                                     b2Vec2(-0.07f, 0.175f), 0.0f, -2.6179938f, kHippieShoulderUpper);
  // The offset is turned by the upper arm's angle, so the forearm starts out relative to the arm
  // and not to the world.
  const b2Vec2 forearmAt = record.upperArm->GetPosition() + b2Mul(b2Rot(record.upperArm->GetAngle()),
                                                                    b2Vec2(0.75f, -0.25f));
  record.forearm = hippieLimb(on, this, forearmAt, 1.9198622f, 0.1f, 0.3f, limbMask);
  // The elbow can move only between 80 and 100 degrees, so the arm stays bent at about a right
  // angle.
  limitedHinge(on, record.upperArm, record.forearm, b2Vec2(0.04f, -0.29f), b2Vec2(-0.01f, 0.3f), 0.0f,
               1.3962634f, 1.7453293f);
  record.leg = hippieLimb(on, this, b2Vec2(seat.x + 0.1f, seat.y), 1.7453293f, 0.15f, 0.4f, limbMask);
  {
    // Hung from a point just below the torso's centre, then its foot end
    // moved to the leg's far end.
    b2RevoluteJointDef def;
    // Initialize derives both anchors and the reference angle from the present pose. The next two
    // lines then replace the leg's anchor and the angle, so the limits of 30 to 70 degrees apply
    // to the plain difference between the two bodies' angles.
    def.Initialize(doll.torso, record.leg, doll.torso->GetWorldCenter() + b2Vec2(0.0f, -0.27f));
    def.localAnchorB.Set(0.1f, -0.6f);
    def.referenceAngle = 0.0f;
    def.enableLimit = true;
    def.lowerAngle = 0.5235988f;
    def.upperAngle = 1.2217305f;
    def.enableMotor = false;
    def.collideConnected = false;
    on->CreateJoint(&def);
  }

  // Emptied first so that the count of strands tested further down is right even if the hippie is
  // built again.
  hairSegments.clear();
  if (!lowResolution) {
    const b2Vec2 head = doll.head->GetPosition();
    const b2Vec2 root(head.x - 0.15f, head.y - 0.1f);
    b2Body* previous = doll.head;
    for (int j = 0; j < 2; ++j) {
      // The second strand's centre lies 0.075 below the root, so its upper end meets the first
      // strand's lower end at the root's height. The mask of 0 keeps hair out of collisions
      // decided by category.
      b2Body* strand = hippieLimb(on, this, b2Vec2(root.x, root.y + 0.075f - 0.15f * static_cast<float>(j)),
                                kHippieHairBuildAngle, 0.015f, 0.075f, 0);
      b2RevoluteJointDef def;
      def.bodyA = previous;
      def.bodyB = strand;
      def.localAnchorA = j == 0 ? doll.head->GetLocalPoint(root) : b2Vec2(0.0f, 0.075f);
      def.localAnchorB.Set(0.0f, -0.075f);
      def.referenceAngle = 0.0f;
      def.lowerAngle = -2.5f;
      def.upperAngle = 0.5f;
      def.enableLimit = false;
      def.enableMotor = false;
      on->CreateJoint(&def);
      hairSegments.push_back(strand);
      // Each strand hangs from the one before it, the first from the head.
      previous = strand;
    }
  }

  // The bodies above are complete without pictures, so this part may be skipped.
  if (spriteLayer && physics) {
    // The sheet's frames must be in the cache before a sprite is made from a frame name.
    cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        resolvePlistFile(kHippieSheet, ".plist").c_str());
    if (useSpriteBatch) hippieBatch = cocos2d::CCSpriteBatchNode::create(resolvePlistFile(kHippieSheet, ".png").c_str());
    const float d = kHippieVan.passengerPixelsPerMetre * resolutionScale;
    const CCPoint none(0.0f, 0.0f);
    // At low resolution there are no strands, and so no hair pictures.
    if (hairSegments.size() == 2) {
      // Drawn from back to front: the hair tip first, then the hair, and the head over both.
      addHippieSprite("passenger-hippie-hair2.png", hairSegments[1], d, kHippieDrawnUpright, none);
      addHippieSprite("passenger-hippie-hair.png", hairSegments[0], d, kHippieDrawnUpright, none);
    }
    addHippieSprite("passenger-hippie-head.png", doll.head, d, kHippieDrawnUpright, none);
    addHippieSprite("passenger-hippie-body.png", doll.torso, d, kHippieDrawnUpright,
                    CCPoint(5.0f * resolutionScale, -5.0f * resolutionScale));
    addHippieSprite("passenger-hippie-leg.png", record.leg, d * 0.8f, kHippieDrawnUpright,
                    CCPoint(10.0f * resolutionScale, 5.0f * resolutionScale));
    addHippieSprite("passenger-hippie-arm.png", record.upperArm, d, 0.0f, none);
    addHippieSprite("passenger-hippie-hand.png", record.forearm, d, -kHippieDrawnUpright / 2.0f, none);
    if (hippieBatch) spriteLayer->addChild(hippieBatch);
  }
  // Added last, when the arm and leg are already in the record.
  passengers.add(record);
}

// A doll without extra limbs: hasArm is not set, so a neck break leaves the hippie's shoulder
// alone. The head is added first and the torso is drawn over it.
void PlayerCarHippieVan::createPassenger(CCPoint seat, b2World* on) {
  if (!on || !chassisBody) return;
  const SeatedRagdoll doll = SeatedRagdoll::build(on, this, chassisBody, b2Vec2(seat.x, seat.y), vanPassengerSpec());
  if (spriteLayer && physics) {
    PhysicsSprite* head = physics->createSpriteFromFile("passanger1-head", doll.head, 0.672f, 0.672f);
    head->angleOffset = kHippieDrawnUpright;
    head->offset = CCPoint(-5.0f, -28.0f);
    spriteLayer->addChild(head, 0);
    registerDirtSprite(head);
    PhysicsSprite* torso = physics->createSpriteFromFile("passenger1-torso", doll.torso, 0.42f, 0.798f);
    torso->angleOffset = kHippieDrawnUpright;
    spriteLayer->addChild(torso, 0);
    registerDirtSprite(torso);
  }
  passengers.add(passengerOf(doll));
}

void PlayerCarHippieVan::breakPassengerNecks() {
  // Whether the hippie is among the due neck breaks; his arm hangs loose with it.
  bool hippieDue = false;
  // Must be read before process runs, as the breaks due are carried out there and the neck joint
  // would no longer tell.
  for (const PassengerRecord* due : passengers.due())
    if (due->hasArm && due->neckJoint) hippieDue = true;
  passengers.process(world);
  // The lower limit goes from -150 to -190 degrees, letting the arm swing further back; the upper
  // limit stays at 5.
  if (hippieDue && hippieShoulderJoint) hippieShoulderJoint->SetLimits(kHippieLooseShoulderLower, kHippieShoulderUpper);
}
