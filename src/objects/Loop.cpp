/*
 * Builds a ring of static boxes with block pictures, hangs banners below the road and starts with
 * the entry side open. Segment numbers run counter-clockwise from the rightmost point, so a
 * quarter of the count is the top, half is the leftmost point and three quarters is the bottom;
 * the range tests on segment numbers depend on that order. Contacts only set a pending flag, and
 * the next frame update switches the bodies, after which a car beyond either end decides by its
 * position. The two applied flags keep a configuration from being set twice in a row.
 */
#include "objects/Loop.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr float kPi = 3.14159f;
constexpr float kTwoPi = 6.28318f;
constexpr float kQuarterTurn = 1.570795f;
constexpr float kFriction = 0.5f;
constexpr float kDensity = 1.0f;
constexpr float kBlockHeightFactor = 1.95f;
constexpr int kBlockZOrder = 1;
constexpr int kBannerZOrder = 6;
constexpr float kBannerPixelsPerUnit = 49.0f;
// The car counts as having left the loop this far beyond either end.
constexpr float kEndSlack = 0.5f;

// Finite values of a million or more, in either direction, are turned away too.
bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f; }

// Returns the reason as text, or null when the ring can be built. The finite checks come before
// the comparison of the ends because any ordering test with NaN is false and would let it through.
// The floor of four segments also keeps the divisor n - 1 in create above zero.
const char* refusal(PhysicsWorld* physicsWorld, int n, float t, float r, float startX, float startY, float endX,
                    float endY) {
  if (!physicsWorld || !physicsWorld->world) return "no physics world";
  if (n < 4) return "fewer than four segments";
  if (!sane(t) || t <= 0.0f) return "thickness is not positive";
  if (!sane(r) || r <= 0.0f) return "radius is not positive";
  if (!sane(startX) || !sane(startY) || !sane(endX) || !sane(endY)) return "an end is not a number";
  if (endX <= startX) return "end is not right of start";
  return nullptr;
}

bool lowResolution() { return displayFacts().resolutionTier == 0; }
}  // namespace

Loop* Loop::create(CCNode* parent, PhysicsWorld* physicsWorld, int n, float t, float r, WorldHost* layer,
                   float startX, float startY, float endX, float endY) {
  // Halving comes before the check, so on tier 0 a request for 7 segments becomes 3 and is
  // refused, while 8 just passes.
  if (lowResolution()) n = static_cast<int>(static_cast<float>(n) * 0.5f);
  if (const char* why = refusal(physicsWorld, n, t, r, startX, startY, endX, endY)) {
    CCLog("Loop from (%g, %g) to (%g, %g) not built: %s", static_cast<double>(startX), static_cast<double>(startY),
          static_cast<double>(endX), static_cast<double>(endY), why);
    return nullptr;
  }
  auto* loop = new Loop();
  loop->autorelease();
  loop->initSpan(CCPoint(startX, startY), CCPoint(endX, endY));
  loop->layer = layer;
  loop->world = physicsWorld->world;
  loop->parentNode = parent;
  loop->radius = r;
  loop->centreX = (startX + endX) * 0.5f;
  loop->centreY = startY + r;

  // Each segment a little longer than its share of the ring, so neighbours overlap.
  const float length = r * kTwoPi / static_cast<float>(n - 1);
  // With r = 10 and n = 21 the length is 62.83 / 20 = 3.14, against an even share of 2.99. The
  // entry configuration must come after this loop, since it works from the number of segments in
  // the list.
  for (int i = 0; i < n; ++i) loop->addSegment(physicsWorld, i, n, length, t);
  loop->addBanners(startX, startY, endX);
  loop->applyEntryConfiguration();
  return loop;
}

void Loop::addSegment(PhysicsWorld* physicsWorld, int i, int n, float length, float thickness) {
  const float theta = 2.0f * static_cast<float>(i) * kPi / static_cast<float>(n);
  b2BodyDef def;
  def.type = b2_staticBody;
  // Lowering the ring by half the thickness makes a box at the very bottom flush with the road:
  // its centre lies at startY - thickness / 2, so its top face is at startY.
  def.position.Set(centreX + radius * std::cos(theta), centreY - thickness * 0.5f + radius * std::sin(theta));
  // Lays the long side along the ring: at i = 0 the box stands upright, and at the top the angle
  // is 0 and it lies flat.
  def.angle = theta - kQuarterTurn;
  def.awake = true;
  def.enabled = true;
  b2Body* body = world->CreateBody(&def);
  identity.claim(body);
  segments.push_back(body);

  b2PolygonShape box;
  box.SetAsBox(length * 0.5f, thickness * 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = kDensity;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  body->CreateFixture(&fixture);

  // Without the picture the sprite draws nothing and the segment still carries the car.
  PhysicsSprite* sprite = physicsWorld->createSpriteFromFile("LoopBlock", body, length, kBlockHeightFactor * thickness);
  sprite->retain();
  blockSprites.push_back(sprite);
  addChild(sprite, kBlockZOrder);
}

void Loop::addBanners(float startX, float startY, float endX) {
  // From 2 upwards, the start moves up to the next whole number that leaves 2 when divided by 5,
  // so banners keep to one grid. For startX = 100, k is 3 and xs is 102 + 5.5 = 107.5. For -4, k
  // is -1, nothing is added and xs is 1.5.
  const int a = static_cast<int>(startX);
  const int k = (a - 2) % 5;  // C++ keeps the dividend's sign, as wanted
  const float xs = static_cast<float>(a + (k > 0 ? 5 - k : 0)) + 5.5f;
  // Tier 0 loads half-size art when it ships; the factor keeps the world size.
  const ImageVariant image = resolveSpriteImage("tharnpark-banner", currentAssetRules());
  // On the world node the banners are not children of the loop, so the destructor has to take them
  // down itself.
  CCNode* worldNode = layer ? layer->worldContentNode() : nullptr;
  CCNode* holder = worldNode ? worldNode : this;
  // With xs = 107.5 and endX = 140, j runs from 0 to 5 and the last banner stands at 132.5.
  for (int j = 0; xs + kBannerSpacing * static_cast<float>(j) + 4.0f < endX; ++j) {
    for (int b = 0; b < 2; ++b) {
      // Even j use the row at startY - 2 and odd j the row at startY - 5, so the banners zigzag.
      if ((b + j) % 2 != 0) continue;
      CCSprite* banner = CCSprite::create(image.file.c_str());
      if (!banner) {
        CCLog("Loop: no banner picture %s", image.file.c_str());
        // The banners share one picture, so the first failure ends the whole pass.
        return;
      }
      banner->setScale(image.resolutionFactor / kBannerPixelsPerUnit);
      banner->setPosition(ccp(xs + kBannerSpacing * static_cast<float>(j), startY - 2.0f - 3.0f * static_cast<float>(b)));
      banner->retain();
      banners.push_back(banner);
      holder->addChild(banner, kBannerZOrder);
    }
  }
}

Loop::~Loop() {
  for (CCSprite* banner : banners) {
    banner->removeFromParentAndCleanup(true);
    banner->release();
  }
  banners.clear();
  // A world torn down first took the bodies with it: then only forget them.
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  for (PhysicsSprite* sprite : blockSprites) {
    if (worldAlive)
      sprite->releaseBody();
    else
      sprite->body = nullptr;
    sprite->release();
  }
  blockSprites.clear();
  // Comes after the sprites have let go, so no block sprite still refers to a body when it is
  // destroyed.
  if (worldAlive)
    for (b2Body* body : segments) world->DestroyBody(body);
  segments.clear();
}

// For 20 segments, 16 to 19 on the lower right turn solid and 9 to 14 on the left let the car
// through. Segment 15, the bottom, falls in neither range and stays solid. Clearing exitApplied
// lets the exit configuration run again later.
void Loop::applyEntryConfiguration() {
  if (entryApplied) return;
  entryApplied = true;
  pendingEntry = false;
  exitApplied = false;
  const float n = static_cast<float>(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const float fi = static_cast<float>(i);
    if (fi > 0.75f * n)
      segments[i]->SetEnabled(true);
    else if (fi > 0.4f * n && fi < 0.75f * n)
      segments[i]->SetEnabled(false);
  }
}

// Swaps the two ranges of the entry configuration: for 20 segments, 9 to 14 turn solid and 16 to
// 19 open. The right end, the top and the bottom are left alone by both.
void Loop::applyExitConfiguration() {
  if (exitApplied) return;
  pendingExit = false;
  exitApplied = true;
  entryApplied = false;
  const float n = static_cast<float>(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const float fi = static_cast<float>(i);
    if (fi > 0.4f * n && fi < 0.75f * n)
      segments[i]->SetEnabled(true);
    else if (fi > 0.75f * n)
      segments[i]->SetEnabled(false);
  }
}

CCPoint Loop::carPosition() const {
  if (PlayerCar* car = layer ? layer->runVehicle() : nullptr) return car->getPosition(false);
  return CCPoint(centreX, centreY);
}

// The first test accepts the diamond inside the circle without squaring, and the second discards
// points outside the bounding square. With radius 5, an offset of (3, 4) fails the first, as 7 >
// 5, but passes the exact test with 25 <= 25.
bool Loop::carInside() const {
  const CCPoint p = carPosition();
  const float dx = std::fabs(p.x - centreX);
  const float dy = std::fabs(p.y - centreY);
  if (dx + dy <= radius) return true;
  return dx <= radius && dy <= radius && dx * dx + dy * dy <= radius * radius;
}

// Counts only while the car's position is within the circle, so touching the ring from outside
// switches nothing. With 20 segments, 4 to 6 are the top and 2 to 4 the upper right; 4 belongs to
// both, and the direction of travel decides.
void Loop::onCarContact(b2Body* body) {
  PlayerCar* car = layer ? layer->runVehicle() : nullptr;
  if (!car) return;
  std::size_t i = 0;
  while (i < segments.size() && segments[i] != body) ++i;
  if (i == segments.size() || !carInside()) return;
  const float n = static_cast<float>(segments.size());
  const float fi = static_cast<float>(i);
  const b2Vec2 v = car->getLinearVelocity();
  if (fi >= 0.2f * n && fi <= 0.3f * n && v.x < 0.0f) {
    // Over the top moving left: the way out opens on the right.
    pendingEntry = false;
    pendingExit = true;
  } else if (fi >= 0.1f * n && fi <= 0.2f * n && v.x > 0.0f) {
    // Sliding back down the upper right arc: back to the way in.
    pendingEntry = true;
    pendingExit = false;
  }
}

void Loop::preFrameUpdate(double dt) {
  if (pendingEntry)
    applyEntryConfiguration();
  else if (pendingExit)
    applyExitConfiguration();
  // Runs after the pending switch, so beyond the ends the position has the last word: a car on the
  // left finds the left side open, one on the right finds the right side open.
  if (PlayerCar* car = layer ? layer->runVehicle() : nullptr) {
    const float x = car->getPosition(false).x;
    if (x < startPoint.x - kEndSlack)
      applyEntryConfiguration();
    else if (x > endPoint.x + kEndSlack)
      applyExitConfiguration();
  }
  GameComponent::preFrameUpdate(dt);
}
