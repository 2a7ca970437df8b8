#pragma once
// The rider of the bike-like vehicles: a side-view ragdoll of seven light
// bodies (torso, head, one arm of two parts, one leg of thigh, shin and
// foot) held to the vehicle at seat, hand grip and foot peg, with two
// zero-length springs that keep torso and head upright. One builder serves
// every such vehicle; a RiderSpec says where a vehicle's rider differs.
#include <box2d/box2d.h>

#include <array>

#include "cocos2d.h"
#include "vehicles/core/PlayerCar.h"

class PhysicsSprite;

enum class RiderPart { head, torso, upperArm, forearm, thigh, shin, foot };
constexpr int kRiderPartCount = 7;

// One revolute joint between two rider parts (or a part and the chassis):
// anchors in the frames of body A and body B, reference angle, limits.
struct RiderHinge {
  b2Vec2 anchorA{0.0f, 0.0f};
  b2Vec2 anchorB{0.0f, 0.0f};
  float reference = 0.0f;
  bool limited = true;
  float lower = 0.0f;
  float upper = 0.0f;
};

// A part's picture: file per costume (plain, Christmas, Halloween), the
// physical size per costume, draw offsets in the picture's points.
struct RiderSprite {
  std::array<const char*, 3> names{};
  std::array<cocos2d::CCSize, 3> sizes{};
  std::array<cocos2d::CCPoint, 3> offsets{};
  float angleOffset = 0.0f;
  int z = 1;
};

struct RiderSpec {
  float density = 0.01f;
  float friction = 0.75f;
  float torsoHalfWidth = 0.3f;
  // Torso and head start turned by about half a turn (local +y down).
  float torsoAngle = 3.14159f;
  float upperArmAngle = 0.3490658f;
  float forearmAngle = 1.9198622f;
  float thighAngle = 1.3962634f;
  float shinAngle = -0.8726646f;
  float footAngle = -0.6108652f;
  // Where each limb part is made: a local point of the part before it.
  b2Vec2 forearmAt{0.3f, -0.25f};   // on the upper arm
  b2Vec2 thighAt{-0.22f, 0.4f};     // on the torso
  b2Vec2 shinAt{-0.325f, -0.2275f};  // on the thigh
  b2Vec2 footAt{0.125f, -0.375f};   // on the shin

  // Seat: anchor A is the rider point P in chassis coordinates; only its
  // anchor B, reference and limits are read. Neck: torso - head.
  RiderHinge seat{{0, 0}, {0.0f, 0.3f}, 3.1415927f, true, -0.4f, 0.4f};
  RiderHinge neck{{0.0f, -0.3f}, {0.0f, 0.3f}, 0.0f, true, -0.4f, 0.4f};
  RiderHinge shoulder{{0.0f, -0.25f}, {0.0f, 0.25f}, -3.1415875f, true, -0.7853982f, 3.1415927f};
  RiderHinge elbow{{0.0f, -0.3f}, {0.0f, 0.3f}, 1.5707964f, true, -1.5707964f, 0.0f};
  RiderHinge hip{{0.0f, 0.4f}, {0.0f, 0.325f}, -3.1415875f, true, -0.7853982f, 2.268928f};
  RiderHinge knee{{0.0f, -0.2275f}, {0.0f, 0.325f}, -3.1415875f, true, 0.5235988f, 3.1415927f};
  // Ankle: anchor B is the world point of anchor A in the foot's frame.
  RiderHinge ankle{{0.0f, -0.325f}, {0, 0}, -3.1415875f, true, 2.6179938f, 3.4906585f};
  // Posture springs: the head's is this one softened by 1.25.
  float bodySpringHz = 10.1f;
  float bodySpringRatio = 10.0f;
  // The seat hinge lets the torso touch the chassis.
  bool seatCollides = false;

  // A spring between fixed anchors with its own rest length, in place of a
  // pinned point (unused unless `used`).
  struct Spring {
    bool used = false;
    b2Vec2 anchorA{0.0f, 0.0f};
    b2Vec2 anchorB{0.0f, 0.0f};
    float length = 0.0f;
    float hz = 0.0f;
    float ratio = 0.0f;
    bool collide = false;
  };
  // Chassis (A) - torso (B), instead of the zero-length body spring.
  Spring torsoSpring;
  // Foot (A) - chassis (B), a sprung peg instead of the peg hinge.
  Spring footSpring;

  // The hand grips with this forearm point; the chassis anchor lies under
  // handTarget (a forearm point) at creation, so the joint may pull.
  b2Vec2 handPoint{0.1f, -0.3f};
  b2Vec2 handTarget{0.1f, -0.3f};
  // Or the grip's hinge (anchor A on the forearm, B on the held body)
  // with its reference and limits, when handFixed.
  bool handFixed = false;
  RiderHinge hand{{0.1f, -0.3f}, {0.0f, 0.0f}, 0.0f, false, 0.0f, 0.0f};
  // The same for the foot on its peg.
  b2Vec2 footPoint{0.0f, 0.0f};
  b2Vec2 footTarget{0.0f, 0.0f};

  // Whether the car's torsoBody (its torso contact rule) is set.
  bool recordTorso = true;

  std::array<RiderSprite, kRiderPartCount> sprites{};
  // Sprite order per costume; the cape follows the part at capeAfter
  // (an index into the order, -1: no cape) at capeZ.
  std::array<std::array<RiderPart, kRiderPartCount>, 3> order{};
  std::array<int, 3> capeAfter{-1, -1, -1};
  int capeZ = 1;
  // Christmas: the beard hangs before the head is registered for dirt.
  bool beardBeforeDirt = false;

  static RiderSpec motocross();
  static RiderSpec quad();
};

// What a vehicle keeps of its rider; the neck and the posture springs live
// in the PlayerCar fields (neckJoint, torsoSpring, headSpring).
struct BikeRider {
  std::array<b2Body*, kRiderPartCount> bodies{};
  std::array<PhysicsSprite*, kRiderPartCount> sprites{};
  b2Joint* seatJoint = nullptr;
  b2Joint* handJoint = nullptr;
  b2Joint* footJoint = nullptr;
  b2Joint* elbowJoint = nullptr;

  b2Body* body(RiderPart part) const { return bodies[static_cast<int>(part)]; }
  PhysicsSprite* sprite(RiderPart part) const { return sprites[static_cast<int>(part)]; }
};

// Builds the rider at P (world) on car.chassisBody: bodies, joints, the
// costume's sprites (when the car has a sprite layer), and sets the car's
// headBody, neckJoint, torsoSpring, headSpring and, per spec, torsoBody and
// headSprite. The hand holds handHold, or the chassis when it is null.
BikeRider buildBikeRider(PlayerCar& car, cocos2d::CCPoint anchor, b2World* world, const RiderSpec& spec,
                         b2Body* handHold = nullptr);
