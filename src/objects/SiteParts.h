#pragma once
// The steel pieces that construction sites, the junkyard crane and the
// scene girder share: crane hooks, girders and bricks (each a physics sprite
// that owns its one-box body), the rigid ropes between them and the rope
// pictures that follow those ropes.
#include <box2d/box2d.h>

#include <cstdint>

#include "cocos2d.h"
#include "world/CollisionBits.h"

class PhysicsSpriteShape;

namespace site_parts {

inline constexpr uint16_t kHookCategory = collision::kProp;
inline constexpr uint16_t kGirderCategory = collision::kObstacle;
inline constexpr uint16_t kBrickCategory = collision::kProp;
// Girders and bricks meet girders, bricks, buildings and the car's categories.
inline constexpr uint16_t kSiteMask = collision::kSolidMask;

struct PartSpec {
  const char* image;
  bool dynamic;
  float width;
  float height;
  float density;
  float friction;
  uint16_t category;
  uint16_t mask;
};

inline constexpr PartSpec kFixedHook{"junkyard-crane-hook", false, 0.2f, 0.2f, 0.3f, 0.1f, kHookCategory, 0};
inline constexpr PartSpec kSwingingHook{"junkyard-crane-hook", true, 0.2f, 0.2f, 0.3f, 0.1f, kHookCategory, 0};
inline constexpr PartSpec kStackBrick{"brick", true, 0.8f, 0.4f, 0.6f, 1.6f, kBrickCategory, kSiteMask};
inline constexpr PartSpec kKickerBrick{"brick", false, 0.8f, 0.4f, 0.6f, 1.6f, kBrickCategory, kSiteMask};

// A girder of length L; swinging ones are heavier and slicker than slung ones.
PartSpec swingingGirder(float length);
PartSpec slungGirder(float length);

// A physics sprite with its own box body at `at` (autoreleased, not in any
// sprite list, no user data). Null without a world.
PhysicsSpriteShape* makePart(b2World* world, const PartSpec& spec, const cocos2d::CCPoint& at);

// Repeats the girder picture along its length, one tile per 2.5 units, and
// keeps the sprite exactly length x 1 whatever art variant was loaded.
void tileGirder(PhysicsSpriteShape* girder, float length, bool lowResolution);

// A rigid rope between two world points of two bodies; its length is their
// distance. Null when the world is not the adapter's.
b2DistanceJoint* rope(b2World* world, b2Body* a, const b2Vec2& anchorA, b2Body* b, const b2Vec2& anchorB);

// The rope picture: hangs from its top centre, a hair wide (autoreleased).
cocos2d::CCSprite* ropeSprite();

// Aims a rope picture from the joint's first anchor to its second. With a
// factor above 0 its length follows too (scale y = distance x factor); with
// moveToAnchor it is also placed on the first anchor.
void followRope(cocos2d::CCSprite* sprite, b2Joint* joint, float factor, bool moveToAnchor);

// The engine's clockwise rotation in degrees that points a hanging rope
// picture from a to b (0 when b is straight below a).
float ropeRotation(const b2Vec2& a, const b2Vec2& b);

// Whether the resolution tier is the low one.
bool lowResolutionTier();

}  // namespace site_parts
