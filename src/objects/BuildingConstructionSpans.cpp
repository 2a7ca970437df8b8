// What crosses the gap before a construction-site building: girders on
// crane hooks, the crane scenery, loose bricks, kickers and pipe ramps.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "foundation/AssetVariant.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/QZSprite.h"
#include "objects/BuildingConstruction.h"
#include "objects/SiteParts.h"

using namespace cocos2d;
namespace sp = site_parts;

namespace {
// Ropes and hooks lie behind the girders at 0 but in front of the cranes at -8.
constexpr int kRopeZ = -6;
constexpr int kCraneZ = -8;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kGirderStep = 2.5f;

// World centre of mass, used as the rope's anchor point; a missing part gives the origin.
b2Vec2 centreOf(PhysicsSpriteShape* part) { return part && part->body ? part->body->GetWorldCenter() : b2Vec2_zero; }

void addTo(CCNode* parent, CCNode* child, int z) {
  if (parent && child) parent->addChild(child, z);
}
}  // namespace

// Yields 12.5, 15, 17.5 or 20, shrinking as the index grows. A span of 18 at index 50 gives 17,
// cut down to 15.
float BuildingConstruction::swingingGirderLength(float dx, int index) {
  const float l = std::clamp(dx - static_cast<float>(index) * 0.02f, 12.5f, 20.0f);
  return std::trunc(l / kGirderStep) * kGirderStep;
}

// Measured along the slope and without an upper limit. With dx 24, dy 7 and index 40, 25 - 4 = 21
// becomes 20. The minimum of 10 keeps the rope points 4.7 from the middle on the girder.
float BuildingConstruction::slungGirderLength(float dx, float dy, int index) {
  const float l = std::max(10.0f, std::sqrt(dx * dx + dy * dy) - static_cast<float>(index) * 0.1f);
  return std::trunc(l / kGirderStep) * kGirderStep;
}

void BuildingConstruction::addSwingingGirder(float xl, float yl, float xr, float yr) {
  // Grows until index 150 and serves twice: it lowers both ends, by up to 1.35, and strengthens
  // the starting spin below.
  const float k = std::min(static_cast<float>(index) * 0.03f, 4.5f);
  yl -= 0.3f * k;
  yr -= 0.3f * k;
  const float dx = xr - xl;
  const float dy = yr - yl;
  const float slope = std::atan(dy / dx);
  const float length = swingingGirderLength(dx, index);
  const float mx = (xl + xr) * 0.5f;
  // A rising span hangs below its midpoint. With ends at 10 and 15, the centre is 12.5 - 1 - 1.5 =
  // 10.
  const float my = (yl + yr) * 0.5f - (dy > 0.0f ? 0.2f * dy : 0.0f) - 1.5f;

  PhysicsSpriteShape* fixedHook = sp::makePart(world, sp::kFixedHook, CCPoint(mx, my + 17.0f));
  PhysicsSpriteShape* swingingHook = sp::makePart(world, sp::kSwingingHook, CCPoint(mx, my + 3.0f));
  CraneRopes ropes;
  ropes.hookRope = sp::rope(world, fixedHook->body, centreOf(fixedHook), swingingHook->body, centreOf(swingingHook));

  PhysicsSpriteShape* girder = claimedPart(sp::makePart(world, sp::swingingGirder(length), CCPoint(mx, my)));
  sp::tileGirder(girder, length, lowResolution);
  const b2Vec2 hook = centreOf(swingingHook);
  const b2Vec2 at = centreOf(girder);
  // Both slings start at the hook's centre and grip the girder 0.9 to either side of its middle.
  ropes.sling1 = sp::rope(world, swingingHook->body, hook, girder->body, b2Vec2(at.x - 0.9f, at.y));
  ropes.sling2 = sp::rope(world, swingingHook->body, hook, girder->body, b2Vec2(at.x + 0.9f, at.y));

  ropes.hookRopeSprite = sp::ropeSprite();
  if (ropes.hookRopeSprite) {
    ropes.hookRopeSprite->setPosition(CCPoint(mx, my + 17.0f));
    ropes.hookRopeSprite->setScaleY(0.22f);
  }
  ropes.sling1Sprite = sp::ropeSprite();
  ropes.sling2Sprite = sp::ropeSprite();
  for (auto [sprite, joint, turn] : {std::tuple{ropes.sling1Sprite, ropes.sling1, 20.0f},
                                     std::tuple{ropes.sling2Sprite, ropes.sling2, -20.0f}}) {
    if (!sprite) continue;
    // Only a starting pose; physicsStep later passes these pictures to followRope.
    if (joint) sprite->setPosition(CCPoint(joint->GetAnchorA().x, joint->GetAnchorA().y));
    sprite->setScaleY(0.1f);
    sprite->setRotation(turn);
  }

  addTo(this, ropes.hookRopeSprite, kRopeZ);
  addTo(this, ropes.sling1Sprite, kRopeZ);
  addTo(this, ropes.sling2Sprite, kRopeZ);
  addTo(this, girder, 0);
  addTo(this, swingingHook, kRopeZ);
  addTo(this, fixedHook, kRopeZ);
  addCrane(true, mx, my + 17.0f);

  // Bricks ride only the first span of a site, and only a nearly level one.
  if (index > 20 && index % 4 == 1 && slope < 0.15f && craneRopes.empty())
    addBrickStack(index % 3 + 3, static_cast<float>(index % 6 - 3) + mx, my + 1.0f);

  // Longer girders get a proportionally larger push. At index 100, k is 3, so a length of 20 gives
  // 4.5 * 20 = 90.
  girder->body->ApplyAngularImpulse((3.0f + 0.5f * k) * length, true);
  // Has to stay after the brick test, which takes an empty list to mean the first span; added
  // earlier, no swinging girder would carry bricks.
  craneRopes.push_back(ropes);
}

// Needs previous, so it works only while create is running.
void BuildingConstruction::addSlungGirder(float xl, float yl, float xr, float yr) {
  // Only the left end sinks, by up to 4.2 from index 100 on. At index 50, a left end of 20 drops
  // to 17.9, and a right end of 26 is then held to 22.9.
  yl -= std::min(static_cast<float>(index) * 0.03f, 3.0f) * 1.4f;
  if (yr - yl > 5.0f) yr = yl + 5.0f;
  if (index > 100 && yl > yr) yr = yl + 1.0f;
  const float dx = xr - xl;
  const float dy = yr - yl;
  const float slope = std::atan(dy / dx);
  const float length = slungGirderLength(dx, dy, index);
  const float gx = (xl + xr) * 0.5f;
  const float gy = (yl + yr - 1.0f) * 0.5f;
  const float stretch = yl - yr;
  // The previous site's end point was already lifted to its road, while this site's is still at
  // ground level, hence the sum on the next line.
  const float leftHookY = previous->getEndPoint().y + 15.2f;
  const float rightHookY = groundY + height + 15.2f;

  // Even indices hang both ropes from one hook, fixed at 0.4 of the length to either side. Odd
  // ones use two hooks 4.7 from the middle, straight above their rope points.
  const bool oneHook = index % 2 == 0;
  PhysicsSpriteShape* leftHook =
      sp::makePart(world, sp::kFixedHook, oneHook ? CCPoint(gx, leftHookY) : CCPoint(gx - 4.7f, leftHookY));
  PhysicsSpriteShape* rightHook = oneHook ? leftHook : sp::makePart(world, sp::kFixedHook, CCPoint(gx + 4.7f, rightHookY));
  PhysicsSpriteShape* girder = claimedPart(sp::makePart(world, sp::slungGirder(length), CCPoint(gx, gy)));
  sp::tileGirder(girder, length, lowResolution);

  const float reachA = oneHook ? 0.4f * length : 4.7f;
  const float reachB = oneHook ? 0.4f * length : 4.7f;
  slingA = sp::rope(world, leftHook->body, centreOf(leftHook), girder->body, b2Vec2(gx - reachA, gy + 0.5f));
  slingB = sp::rope(world, rightHook->body, centreOf(rightHook), girder->body, b2Vec2(gx + reachB, gy + 0.5f));
  // The right rope takes up the difference in height, tilting the girder
  // towards the higher roof.
  if (slingB) b2compat::setLength(slingB, slingB->GetLength() + stretch);

  ropeSpriteA = sp::ropeSprite();
  ropeSpriteB = sp::ropeSprite();
  const b2Vec2 hookA = centreOf(leftHook);
  const b2Vec2 hookB = centreOf(rightHook);
  if (ropeSpriteA) ropeSpriteA->setPosition(CCPoint(hookA.x, hookA.y));
  if (ropeSpriteB) ropeSpriteB->setPosition(CCPoint(hookB.x, hookB.y));
  addTo(this, ropeSpriteA, kRopeZ);
  addTo(this, ropeSpriteB, kRopeZ);
  addTo(this, girder, 0);
  addTo(this, leftHook, kRopeZ);
  // With one hook, rightHook is the same part as leftHook and must not be added to the tree twice.
  if (oneHook) {
    addCrane(true, gx, leftHookY);
    // Box2D clears forces after a step, so this is a single shove that sets the girder swinging.
    girder->body->ApplyForceToCenter(b2Vec2(200.0f, 0.0f), true);
  } else {
    addTo(this, rightHook, kRopeZ);
    addCrane(false, gx - 4.7f, leftHookY);
    addCrane(true, gx + 4.7f, rightHookY);
  }

  // The slope is in radians, so the limit is a climb of about 8.6 degrees, and falling spans pass.
  // Index 25 gives a stack of 4 placed 3 left of the middle. These indices are odd, so bricks only
  // ride girders on two hooks.
  if (index > 20 && index % 4 == 1 && slope < 0.15f)
    addBrickStack(index % 3 + 3, static_cast<float>(index % 5 - 3) + gx, gy + 1.0f);
}

// Takes the hook's position and sets the crane to its right when flip is true, else to its left.
// For a flipped crane with its hook at x 50, the centre stands at 59, the lifter at 48.77 and the
// tower at 57.052.
void BuildingConstruction::addCrane(bool flip, float hx, float hy) {
  const float s = lowResolution ? 0.5f : 1.0f;
  const float side = flip ? 1.0f : -1.0f;
  const CCPoint c(hx + 9.0f * side, hy - 2.5f);
  const ccColor3B shade = ccc3(150, 150, 150);

  if (QZSprite* centre = QZSprite::create("crane-center")) {
    centre->setAnchorPoint(CCPoint(0.5f, 0.0f));
    centre->setPosition(c);
    centre->setScale(0.02f);
    centre->setFlipX(flip);
    centre->setColor(shade);
    addChild(centre, kCraneZ);
  }
  if (QZSprite* lifter = QZSprite::create("crane-lifter")) {
    lifter->setAnchorPoint(CCPoint(0.5f, 0.0f));
    lifter->setPosition(CCPoint(c.x - 10.23f * side, c.y + 2.063f));
    lifter->setScale(0.02f);
    lifter->setFlipX(flip);
    lifter->setColor(shade);
    addChild(lifter, kCraneZ);
  }
  CCSprite* tower =
      CCSprite::create(resolveTextureFile("crane-tower").c_str(), CCRect(0, 0, s * 128.0f, height * s * 100.0f));
  if (!tower) return;
  if (tower->getTexture())
    tower->getTexture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  tower->setScale(0.0184f * (lowResolution ? 2.0f : 1.0f));
  // Anchored at the top, so the tower grows downwards from the crane, 1.84 units for each unit of
  // this site's height.
  tower->setAnchorPoint(CCPoint(0.5f, 1.0f));
  tower->setPosition(CCPoint(hx + 7.052f * side, hy - 2.4f));
  tower->setFlipX(flip);
  tower->setColor(shade);
  // A tower on the near side stands on the previous building and goes with it.
  if (flip || !previous)
    addChild(tower, kCraneZ);
  else
    previous->addChild(tower, kCraneZ);
}

void BuildingConstruction::addBrickStack(int n, float x, float y) {
  for (int c = 0; c < 2; ++c) {
    // The left column is about two thirds as high, rounded up by the loop: for n = 4, 2.64 gives 3
    // bricks beside 4.
    const float rows = c == 0 ? 0.66f * static_cast<float>(n) : static_cast<float>(n);
    for (int r = 0; static_cast<float>(r) < rows; ++r) {
      PhysicsSpriteShape* brick = claimedPart(
          sp::makePart(world, sp::kStackBrick, CCPoint(x + 0.8f * static_cast<float>(c), y + 0.41f * static_cast<float>(r))));
      addTo(this, brick, 0);
    }
  }
}

// Called with a point 2.5 before the roof's end and 0.45 above it, so the pipe climbs from 0.05 to
// 0.45 above the roof and stops 0.5 short of the end, propped by the brick.
void BuildingConstruction::addKicker(float x, float y) {
  addTo(this, claimedPart(sp::makePart(world, sp::kKickerBrick, CCPoint(x + 2.0f, y - 0.25f))), 0);
  addPipe(x - 0.5f, y - 0.4f, x + 2.0f, y);
}

void BuildingConstruction::addPipe(float x0, float y0, float x1, float y1) {
  if (!body) return;
  b2EdgeShape edge;
  // The edge belongs to this site's body even where it lies over the previous roof, so it
  // disappears with this site.
  edge.SetTwoSided(local(x0, y0), local(x1, y1));
  b2FixtureDef fixture;
  fixture.shape = &edge;
  fixture.friction = 0.5f;
  fixture.restitution = 0.0f;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kPipeMask;
  body->CreateFixture(&fixture);

  QZSprite* pipe = QZSprite::create("construction-pipe");
  // Without the picture the ramp still carries the car, since its fixture is already in place.
  if (!pipe) return;
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  pipe->setPosition(CCPoint((x0 + x1) * 0.5f, (y0 + y1) * 0.5f));
  pipe->setScale(0.01f);
  // Cocos2d turns clockwise for positive degrees, hence the minus: a rise of 0.4 over 2.5 gives
  // about -9.1.
  pipe->setRotation(-std::atan(dy / dx) * kRadiansToDegrees);
  // Must follow setScale, which sets both axes; this stretches the pipe along its length and
  // leaves its thickness at 0.01.
  pipe->setScaleX(std::sqrt(dx * dx + dy * dy) * 0.016f);
  addChild(pipe);
}
