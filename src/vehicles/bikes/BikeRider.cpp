/*
 * Builds a jointed rider on a vehicle's chassis and hangs pictures on it. buildBikeRider works
 * outwards from the chassis: torso and head first, then arm and leg, because limbs are placed from
 * parts already made; addSprites runs last, since it needs the bodies. makePart and the hinge and
 * spring helpers do the Box2D work, and RiderSpec::motocross and RiderSpec::quad fill in the
 * values that differ. Results go partly into the returned BikeRider and partly into fields of the
 * car.
 */
#include "vehicles/bikes/BikeRider.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "world/CollisionBits.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using cocos2d::CCSize;

namespace {

constexpr float kPi = 3.14159265f;
constexpr std::uint16_t kRiderCategory = collision::kDriver;

int at(RiderPart part) { return static_cast<int>(part); }

b2Body* makePart(PlayerCar& car, b2World* world, const RiderSpec& spec, const b2Shape& shape, const b2Vec2& where,
                 float angle) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = where;
  def.angle = angle;
  def.awake = true;
  def.allowSleep = true;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, &car);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = spec.density;
  fixture.friction = spec.friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kRiderCategory;
  // The mask is read once, at creation, so the car's rider mask has to be settled before the rider
  // is built.
  fixture.filter.maskBits = car.getRiderMask();
  // Box2D clones the shape here, which is why callers can pass one from their stack.
  body->CreateFixture(&fixture);
  return body;
}

b2Body* makeBox(PlayerCar& car, b2World* world, const RiderSpec& spec, float halfWidth, float halfHeight,
                const b2Vec2& where, float angle) {
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight);
  return makePart(car, world, spec, box, where, angle);
}

b2Joint* hinge(b2World* world, b2Body* a, b2Body* b, const RiderHinge& h, const b2Vec2& anchorA,
               const b2Vec2& anchorB, bool collide = false) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = anchorA;
  def.localAnchorB = anchorB;
  // Box2D measures the limits on angle B minus angle A minus this reference.
  def.referenceAngle = h.reference;
  def.enableLimit = h.limited;
  def.lowerAngle = h.lower;
  def.upperAngle = h.upper;
  def.collideConnected = collide;
  return world->CreateJoint(&def);
}

b2Joint* hinge(b2World* world, b2Body* a, b2Body* b, const RiderHinge& h) {
  return hinge(world, a, b, h, h.anchorA, h.anchorB);
}

b2Joint* fixedSpring(b2World* world, b2Body* a, b2Body* b, const RiderSpec::Spring& s) {
  b2compat::DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = s.anchorA;
  def.localAnchorB = s.anchorB;
  // The rest length comes from the spec, not from where the anchors are now, so this spring can
  // push or pull from the start.
  def.length = s.length;
  def.frequencyHz = s.hz;
  def.dampingRatio = s.ratio;
  def.collideConnected = s.collide;
  return b2compat::createDistanceJoint(world, def);
}

// A free hinge (no limit) from a point of the part to the chassis point
// that lies under `target` of the same part now.
b2Joint* holdOnto(b2World* world, b2Body* part, b2Body* chassis, const b2Vec2& point, const b2Vec2& target) {
  RiderHinge free;
  free.limited = false;
  // Equal point and target, such as the default (0.1, -0.3) for both hand values, make the anchors
  // meet and the joint starts at rest; otherwise it starts stretched by the distance between them.
  return hinge(world, part, chassis, free, point, chassis->GetLocalPoint(part->GetWorldPoint(target)));
}

void addSprites(PlayerCar& car, BikeRider& rider, const RiderSpec& spec, b2World* world) {
  const PlayerCar::DriverVariant variant = PlayerCar::chooseDriverVariant();
  // Indexes the three-element arrays, which look() fills as plain, santa, vampire; the enum's
  // values have to keep that order.
  const int costume = static_cast<int>(variant);
  const bool headLamp = car.stage && car.stage->hasDriverLight();
  // Children of equal z are drawn in the order they are added, so this order decides which limb
  // covers which.
  const auto& order = spec.order[static_cast<std::size_t>(costume)];
  for (int i = 0; i < kRiderPartCount; ++i) {
    const RiderPart part = order[static_cast<std::size_t>(i)];
    const RiderSprite& look = spec.sprites[static_cast<std::size_t>(at(part))];
    const CCSize size = look.sizes[static_cast<std::size_t>(costume)];
    PhysicsSprite* sprite = car.physics->createSpriteFromFile(look.names[static_cast<std::size_t>(costume)],
                                                              rider.body(part), size.width, size.height);
    sprite->angleOffset = look.angleOffset;
    sprite->offset = look.offsets[static_cast<std::size_t>(costume)];
    rider.sprites[static_cast<std::size_t>(at(part))] = sprite;
    if (part == RiderPart::head) {
      // Only the costumes own the head sprite; the plain one gets it from the lamp.
      if (variant != PlayerCar::DriverVariant::normal) car.headSprite = sprite;
      const bool santa = variant == PlayerCar::DriverVariant::santa;
      if (santa) car.addHatExtension(sprite, world, look.z);
      car.spriteLayer->addChild(sprite, look.z);
      if (santa && spec.beardBeforeDirt) car.addBeard(sprite, world, look.z);
      car.registerDirtSprite(sprite);
      if (santa && !spec.beardBeforeDirt) car.addBeard(sprite, world, look.z);
      if (headLamp) car.addHeadLamp(sprite);
    } else {
      car.spriteLayer->addChild(sprite, look.z);
      car.registerDirtSprite(sprite);
    }
    // The torso must come at or before this index, as its sprite is null until then; -1 matches no
    // index and gives no cape.
    if (spec.capeAfter[static_cast<std::size_t>(costume)] == i)
      car.addHauntedCape(rider.sprite(RiderPart::torso), world, spec.capeZ);
  }
}

}  // namespace

BikeRider buildBikeRider(PlayerCar& car, CCPoint anchor, b2World* world, const RiderSpec& spec, b2Body* handHold) {
  BikeRider rider;
  // Without a world or chassis the rider comes back with all its pointers null, so callers have to
  // check before use.
  if (!world || !car.chassisBody) return rider;
  b2Body* chassis = car.chassisBody;
  const b2Vec2 p(anchor.x, anchor.y);

  // Torso, then head, each hinged and sprung to the body below it.
  b2Body* previous = chassis;
  float height = 0.0f;
  for (int i = 0; i < 2; ++i) {
    b2Body* body = nullptr;
    // The torso's centre lies 0.3 above the anchor and the head's 0.9. With the parts turned by
    // half a turn, the default neck anchors both fall at 0.6, where the torso's top is.
    const b2Vec2 where(p.x, p.y + height + 0.3f);
    if (i == 0) {
      body = makeBox(car, world, spec, spec.torsoHalfWidth, 0.3f, where, spec.torsoAngle);
    } else {
      b2CircleShape circle;
      circle.m_radius = 0.33f;
      body = makePart(car, world, spec, circle, where, spec.torsoAngle);
    }
    const RiderHinge& h = i == 0 ? spec.seat : spec.neck;
    const b2Vec2 anchorA = i == 0 ? chassis->GetLocalPoint(p) : h.anchorA;
    // With the chassis at angle 0, a torso at 3.14159 less the seat's default reference of
    // 3.1415927 makes a joint angle of about 0, midway between the limits of -0.4 and 0.4.
    b2Joint* joint = hinge(world, previous, body, h, anchorA, h.anchorB, i == 0 && spec.seatCollides);
    b2Joint* posture = nullptr;
    if (i == 0 && spec.torsoSpring.used) {
      posture = fixedSpring(world, previous, body, spec.torsoSpring);
    } else {
      // Zero-length posture springs: both anchors on one world point.
      const b2Vec2 springB(-0.15f, 0.3f);
      const b2Vec2 springWorldB = body->GetWorldPoint(springB);
      // With the default anchors the springs sit 0.15 to the side of the hinge, which gives them
      // leverage: a tilt parts the two spring anchors and the spring pulls them back together. At
      // the hinge itself it would have no effect.
      const b2Vec2 springWorldA = i == 0 ? springWorldB : previous->GetWorldPoint(b2Vec2(-0.15f, -0.3f));
      const float soften = 1.0f + 0.25f * static_cast<float>(i);
      posture = b2compat::createDistanceJoint(world, previous, body, springWorldA, springWorldB,
                                              spec.bodySpringHz / soften, spec.bodySpringRatio / soften, false);
    }
    if (i == 0) {
      rider.bodies[at(RiderPart::torso)] = body;
      rider.seatJoint = joint;
      car.torsoSpring = posture;
      if (spec.recordTorso) car.torsoBody = body;
    } else {
      rider.bodies[at(RiderPart::head)] = body;
      car.headBody = body;
      car.neckJoint = joint;
      car.headSpring = posture;
    }
    previous = body;
    height += 0.6f;
  }
  b2Body* torso = rider.body(RiderPart::torso);

  // Arm: upper arm at the torso's centre, forearm, hand on the chassis.
  b2Body* upperArm = makeBox(car, world, spec, 0.1f, 0.25f, torso->GetPosition(), spec.upperArmAngle);
  hinge(world, torso, upperArm, spec.shoulder);
  // The forearm starts at a point in the upper arm's frame, but the spec's angles are world
  // angles: a new upperArmAngle moves the forearm without turning it. The shin and foot follow the
  // same rule.
  b2Body* forearm =
      makeBox(car, world, spec, 0.1f, 0.3f, upperArm->GetWorldPoint(spec.forearmAt), spec.forearmAngle);
  // The default elbow starts at 1.9198622 - 0.3490658 - 1.5707964 = 0, its upper limit, so it can
  // only turn the negative way from there.
  rider.elbowJoint = hinge(world, upperArm, forearm, spec.elbow);
  b2Body* held = handHold ? handHold : chassis;
  rider.handJoint = spec.handFixed ? hinge(world, forearm, held, spec.hand)
                                   : holdOnto(world, forearm, held, spec.handPoint, spec.handTarget);
  rider.bodies[at(RiderPart::upperArm)] = upperArm;
  rider.bodies[at(RiderPart::forearm)] = forearm;

  // Leg: thigh, shin, foot on its peg.
  b2Body* thigh = makeBox(car, world, spec, 0.175f, 0.325f, torso->GetWorldPoint(spec.thighAt), spec.thighAngle);
  hinge(world, torso, thigh, spec.hip);
  b2Body* shin = makeBox(car, world, spec, 0.175f, 0.325f, thigh->GetWorldPoint(spec.shinAt), spec.shinAngle);
  // The default knee starts at -0.8726646 - 1.3962634 + 3.1415875 = 0.8726595, inside its limits
  // of 0.5235988 and 3.1415927. Start angles that fall outside make the solver force the joint
  // back.
  hinge(world, thigh, shin, spec.knee);
  b2Body* foot = makeBox(car, world, spec, 0.25f, 0.1f, shin->GetWorldPoint(spec.footAt), spec.footAngle);
  hinge(world, shin, foot, spec.ankle, spec.ankle.anchorA, foot->GetLocalPoint(shin->GetWorldPoint(spec.ankle.anchorA)));
  rider.footJoint = spec.footSpring.used ? fixedSpring(world, foot, chassis, spec.footSpring)
                                         : holdOnto(world, foot, chassis, spec.footPoint, spec.footTarget);
  rider.bodies[at(RiderPart::thigh)] = thigh;
  rider.bodies[at(RiderPart::shin)] = shin;
  rider.bodies[at(RiderPart::foot)] = foot;

  // Without a layer or physics world the bodies and joints are complete, yet all entries of
  // rider.sprites stay null.
  if (car.spriteLayer && car.physics) {
    addSprites(car, rider, spec, world);
  } else if (PlayerCar::chooseDriverVariant() == PlayerCar::DriverVariant::santa) {
    // Headless: the hat and beard still hang on the head.
    car.addHatExtension(nullptr, world, 1);
    car.addBeard(nullptr, world, 1);
  }
  return rider;
}

namespace {

// Size and offset start out the same for all three costumes, so the presets change single entries
// afterwards, index 2 being the vampire's.
RiderSprite look(const char* plain, const char* santa, const char* vampire, CCSize size, CCPoint offset,
                 float angleOffset = 0.0f) {
  RiderSprite s;
  s.names = {plain, santa, vampire};
  s.sizes = {size, size, size};
  s.offsets = {offset, offset, offset};
  s.angleOffset = angleOffset;
  return s;
}

}  // namespace

RiderSpec RiderSpec::motocross() {
  RiderSpec spec;
  RiderSprite head = look("driver-head", "driver-head-santa", "driver-head-vampire", CCSize(0.96f, 0.96f),
                          CCPoint(0, 0), kPi);
  head.offsets[2] = CCPoint(5, 0);
  RiderSprite torso = look("bike-driver-body", "bike-driver-body-santa", "bike-driver-body-vampire",
                           CCSize(0.7182f, 0.96387f), CCPoint(1, -13), kPi);
  torso.sizes[0] = CCSize(0.513f, 0.96387f);
  torso.offsets[2] = CCPoint(1, 0);
  RiderSprite upperArm = look("bike-driver-hand-part1", "bike-driver-hand-santa-part1",
                              "bike-driver-hand-part1-vampire", CCSize(0.325f, 0.75f), CCPoint(0, -5));
  upperArm.offsets[2] = CCPoint(0, -10);
  RiderSprite forearm = look("bike-driver-hand-part2", "bike-driver-hand-santa-part2",
                             "bike-driver-hand-part2-vampire", CCSize(0.3828125f, 0.853125f), CCPoint(0, -5));
  forearm.offsets[2] = CCPoint(0, -10);
  spec.sprites[at(RiderPart::head)] = head;
  spec.sprites[at(RiderPart::torso)] = torso;
  spec.sprites[at(RiderPart::upperArm)] = upperArm;
  spec.sprites[at(RiderPart::forearm)] = forearm;
  spec.sprites[at(RiderPart::thigh)] = look("bike-driver-leg-part1", "bike-driver-leg-santa-part1",
                                            "bike-driver-leg-part1-vampire", CCSize(0.315f, 0.858f), CCPoint(0, -7));
  spec.sprites[at(RiderPart::shin)] = look("bike-driver-leg-part2", "bike-driver-leg-santa-part2",
                                           "bike-driver-leg-part2-vampire", CCSize(0.315f, 0.78f), CCPoint(0, 0));
  spec.sprites[at(RiderPart::foot)] = look("bike-driver-leg-shoe", "bike-driver-leg-santa-shoe",
                                           "bike-driver-leg-shoe-vampire", CCSize(0.6f, 0.48f), CCPoint(0, -10));
  using P = RiderPart;
  spec.order[0] = {P::head, P::torso, P::thigh, P::foot, P::shin, P::upperArm, P::forearm};
  // This costume adds the torso after the leg, so the torso covers the thigh; order[0] has it the
  // other way round.
  spec.order[1] = {P::head, P::thigh, P::foot, P::shin, P::torso, P::upperArm, P::forearm};
  spec.order[2] = spec.order[0];
  spec.capeAfter = {-1, -1, kRiderPartCount - 1};
  spec.capeZ = 1;
  return spec;
}

// Starts from a copy of the motocross values, so a change there reaches the quad too unless it is
// overridden here.
RiderSpec RiderSpec::quad() {
  RiderSpec spec = motocross();
  spec.recordTorso = false;
  for (CCPoint& offset : spec.sprites[at(RiderPart::thigh)].offsets) offset = CCPoint(0, -5);
  spec.sprites[at(RiderPart::torso)].offsets[2] = CCPoint(1, -13);
  spec.beardBeforeDirt = true;
  spec.capeAfter = {-1, -1, 1};  // right after the torso
  spec.capeZ = 2;
  return spec;
}
