/*
 * Moves a kinematic head body and a chain of segment bodies along a sine wave, in passes laid out
 * from the visible screen. create builds bodies and sprites once; after that preFrameUpdate drives
 * everything. It places the first pass once a vehicle exists, moves the head, lets moveSegments
 * trail and light the chain, then asks passIsOver about the tail and calls nextPass if it has
 * left. The fields state, time, base and rise describe the current pass and are shared by these
 * steps. Without a vehicle or a head body nothing moves.
 */
#include "objects/neon/NeonDragon.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/PlayerCar.h"
#include "world/AchievementReporter.h"
#include "world/CollisionBits.h"

using namespace cocos2d;

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kWaveHeight = 3.0f;
constexpr float kRiseSpeed = 3.0f;
// Seconds the foreground pass climbs before it sinks. At 3 units a second the short rise gains 33
// units, the long one 90.
constexpr float kLongRise = 30.0f;
constexpr float kShortRise = 11.0f;
constexpr float kScreenMargin = 6.0f;  // how far the tail leaves the screen's top or bottom
// The head picture: its height in units at full size, and where its
// centre sits from the head body, in picture pixels.
constexpr float kHeadHeight = 0.5f * 11.9164f;
constexpr float kHeadOffsetX = 8.8f;
constexpr float kHeadOffsetY = 5.8f;
constexpr const char* kHeadImage = "synth-dragon";
constexpr const char* kSheet = "atlas/neon";
constexpr const char* kSegmentFrame = "neon-block.png";
const ccColor3B kUnlit{96, 96, 255};

const NeonDragon::Pass kPasses[3] = {
    {6.0f, 20.0f, 1.0f, 0, false, -0.3f, 0.8f, false, -8},
    {3.0f, -15.0f, -1.0f, 0, true, 1.3f, 0.8f, false, -8},
    {1.0f, 10.0f, 1.0f, 255, false, 0.25f, -0.5f, true, 8},
};

// Maps a sine to 0..255 and then scales it by brightness: phase 0 gives 127 at full brightness and
// 0 at brightness 0, so the dark passes are black.
GLubyte channel(float phase, int brightness) {
  const int value = static_cast<int>((std::sin(phase) * 0.5f + 0.5f) * 255.0f);
  return static_cast<GLubyte>(value * brightness / 255);
}

GLubyte dimmed(GLubyte value, int brightness) { return static_cast<GLubyte>(value * brightness / 255); }
}  // namespace

// The clamp keeps the table index valid for any state: 5 would give the last pass.
const NeonDragon::Pass& NeonDragon::passFor(int state) { return kPasses[std::clamp(state, 0, 2)]; }

NeonDragon* NeonDragon::create(CCNode* parent, PhysicsWorld* physicsWorld) {
  auto* dragon = new NeonDragon();
  dragon->init();
  dragon->autorelease();
  dragon->physicsWorld_ = physicsWorld;
  dragon->world = physicsWorld ? physicsWorld->world : nullptr;
  dragon->parentNode = parent;
  dragon->setType(kType);
  dragon->setSubtype(kSubtype);
  if (dragon->world)
    dragon->build();
  else
    CCLog("Neon dragon: no physics world, it stays on the ground");
  return dragon;
}

void NeonDragon::build() {
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.position.Set(-100.0f, -100.0f);
  def.angle = 0.0f;
  def.awake = true;
  def.allowSleep = false;
  def.bullet = false;
  // The cast to PhysicsObject comes first because the class has several bases at different
  // addresses; whoever reads the pointer back must cast to that same type.
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<PhysicsObject*>(this));
  b2FixtureDef fixture;
  fixture.friction = 0.8f;
  fixture.restitution = 0.3f;
  fixture.density = 0.001f;
  fixture.filter.categoryBits = collision::kDefault;
  fixture.filter.maskBits = collision::kAll;
  fixture.filter.groupIndex = 0;

  headBody = world->CreateBody(&def);
  // Box2D polygons must be convex, so the head is split in two along the edge from (1.49, 0.03) to
  // (-3.05, -0.92), which both parts share.
  const b2Vec2 jaw[5] = {{1.489559f, 0.026167f}, {0.564929f, 1.500195f}, {-0.985619f, 1.496051f},
                         {-3.055325f, 0.291842f}, {-3.052055f, -0.919004f}};
  const b2Vec2 snout[4] = {{3.947163f, -0.845943f}, {3.844148f, 0.190436f}, {1.489559f, 0.026167f},
                           {-3.052055f, -0.919004f}};
  b2compat::addPolygon(headBody, fixture, jaw, "dragon head");
  b2compat::addPolygon(headBody, fixture, snout, "dragon snout");
  bodies.push_back(headBody);

  // The low-resolution sizes pair with the low-resolution art; where none
  // was shipped the normal art keeps its normal size.
  const AssetRules rules = currentAssetRules();
  const bool lowHead = rules.lowResolution && resolveSpriteImage(kHeadImage, rules).resolutionFactor > 1.0f;
  // Size and offset shrink by the same factor, or the picture would slide off the head body.
  const float s = lowHead ? 0.25f : 1.0f;
  headSprite = PhysicsSprite::create(kHeadImage, headBody, kHeadHeight * s);
  headSprite->offset = CCPoint(kHeadOffsetX * s, kHeadOffsetY * s);
  headSprite->setOpacity(255);
  headBaseScaleX = headSprite->getScaleX();
  headBaseScaleY = headSprite->getScaleY();
  addChild(headSprite);

  // The frames must be in the cache before the loop below looks one up by name.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resolvePlistFile(kSheet, ".plist").c_str());
  const std::string sheet = resolvePlistFile(kSheet, ".png");
  batchNode = CCSpriteBatchNode::create(sheet.c_str());
  if (batchNode) addChild(batchNode, -1);
  const bool lowSheet = sheet != std::string(kSheet) + ".png";
  // Frame pixels per unit: with a segment size of 2 the normal sheet gives 64 / 2 = 32, the low
  // one 32 / 2 = 16.
  const float divisor = (lowSheet ? 32.0f : 64.0f) / segmentSize;

  const float h = segmentSize * 0.5f;
  // At a segment size of 2 the outline is 2.6 wide at its widest, more than the 2.2 spacing, so
  // neighbours overlap and leave no gap there.
  const b2Vec2 outline[6] = {{-0.9f * h, h}, {-1.3f * h, 0.7f * h}, {-h, -h},
                             {h, -h},        {1.3f * h, 0.7f * h},  {0.9f * h, h}};
  for (int i = 0; i < kSegmentCount; ++i) {
    NeonDragonSegment segment;
    segment.rest.Set(-segmentSpacing * static_cast<float>(i), 0.0f);
    def.position = segment.rest;
    segment.body = world->CreateBody(&def);
    b2compat::addPolygon(segment.body, fixture, outline, "dragon segment");
    bodies.push_back(segment.body);
    segment.sprite = new PhysicsSprite();
    segment.sprite->initWithFrame(kSegmentFrame, segment.body, divisor);
    segment.sprite->setColor(kUnlit);
    if (batchNode) batchNode->addChild(segment.sprite);
    // One base scale serves the whole chain, since each segment uses the same frame and divisor.
    segmentBaseScaleX = segment.sprite->getScaleX();
    segmentBaseScaleY = segment.sprite->getScaleY();
    segments.push_back(segment);
  }
}

NeonDragon::~NeonDragon() {
  // The bodies and the sprite list may be touched only while the world still exists; otherwise the
  // pointers are just dropped.
  const bool worldAlive = world && b2compat::World::find(world) != nullptr;
  if (headSprite) {
    if (worldAlive) {
      if (physicsWorld_) physicsWorld_->removeSprite(headSprite);
    } else {
      headSprite->physicsWorld = nullptr;
    }
    headSprite->body = nullptr;
  }
  // The sprites go with the node tree after this; they must not read freed bodies.
  for (NeonDragonSegment& segment : segments) segment.sprite->body = nullptr;
  if (worldAlive)
    for (b2Body* body : bodies) world->DestroyBody(body);
  bodies.clear();
  segments.clear();
}

// Takes x from two points on a horizontal line and y from two on a vertical one, so it relies on
// unrotated parents. Fractions outside 0..1 are fine: -0.3 lies 0.3 screen widths left of the
// view.
CCPoint NeonDragon::screenPoint(float fx, float fy) {
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  CCNode* parent = getParent();
  if (CCNode* grandparent = parent ? parent->getParent() : nullptr) grandparent->getCamera()->getCenterXYZ(&cx, &cy, &cz);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const CCPoint x0 = convertToNodeSpace(CCPoint(cx, 0.0f));
  const CCPoint x1 = convertToNodeSpace(CCPoint(cx + win.width, 0.0f));
  const CCPoint y0 = convertToNodeSpace(CCPoint(0.0f, cy));
  const CCPoint y1 = convertToNodeSpace(CCPoint(0.0f, cy + win.height));
  return CCPoint(x0.x + (x1.x - x0.x) * fx, y0.y + (y1.y - y0.y) * fy);
}

// Category and mask 0 match nothing, so the bodies stay in the world and keep moving but touch no
// one.
void NeonDragon::setCollidable(bool on) {
  for (b2Body* body : bodies) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      filter.categoryBits = on ? kSolidCategory : 0;
      filter.maskBits = on ? kSolidMask : 0;
      f->SetFilterData(filter);
    }
  }
}

void NeonDragon::placeInitially() {
  state = 0;
  const float depth = passFor(0).depth;
  const CCPoint c = screenPoint(0.5f, 0.5f);
  // The added term cancels the camera term in preFrameUpdate, so at time 0 the head sits exactly
  // on the chosen screen point.
  base = screenPoint(-0.3f, 0.9f) + c * (1.0f / depth - 1.0f);
  setCollidable(false);
  placed = true;
}

// Must run outside the physics step, because Box2D does not allow SetTransform while the world is
// locked. passIsOver comes after moveSegments since it reads the tail position just set.
void NeonDragon::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  time += step;
  // The world's vehicle, read every frame: a vehicle that has gone is never
  // read again through a kept pointer.
  PlayerCar* current = physicsWorld_ ? physicsWorld_->vehicle : nullptr;
  if (current != vehicle) {
    vehicle = current;
    CCPoint centreOffset;
    if (vehicle) vehicleSize = vehicle->getBoundingBox(centreOffset);
  }
  if (!vehicle || !headBody) return;
  if (!placed) placeInitially();

  const Pass& pass = passFor(state);
  const float a = pass.depth;
  headSprite->setScaleX(headBaseScaleX / a);
  headSprite->setScaleY(headBaseScaleY / a);
  headSprite->setColor(ccc3(pass.brightness, pass.brightness, pass.brightness));
  headSprite->setFlipX(pass.flipped);

  const CCPoint c = screenPoint(0.5f, 0.5f);
  if (state == 2) rise += (time < riseTime ? kRiseSpeed : -kRiseSpeed) * step;
  // The head follows 1 - 1/a of the camera's shift: 5/6 at depth 6, which looks far away, and none
  // at depth 1. Its own travel shrinks too, 20 / 6 = 3.3 units a second in the far pass.
  const float tx = (base.x * a + time * pass.speed - c.x) / a + c.x;
  const float ty = (base.y * a + kWaveHeight * std::sin(2.0f * time) + rise - c.y) / a + c.y;
  const float d = pass.direction;
  headBody->SetTransform(b2Vec2(tx, ty), d * std::atan2(kWaveHeight * std::cos(2.0f * time), d * pass.speed));

  moveSegments(step, pass, tx, ty);
  if (passIsOver(pass)) nextPass();
}

void NeonDragon::moveSegments(float dt, const Pass& pass, float tx, float ty) {
  const int n = static_cast<int>(segments.size());
  const float a = pass.depth;
  const float d = pass.direction;
  const CCPoint carAt = vehicle->getPosition(false);
  int counted = 0;
  for (int i = 0; i < n; ++i) {
    NeonDragonSegment& s = segments[i];
    // The phase lags by one full turn over the chain, so the last segment is at the same height of
    // the wave as the head.
    const float phase = 2.0f * time - 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n - 1);
    // Subtracting the head's sine removes the swing already in ty; segment 0 therefore gets no
    // extra offset. The direction here and the one in y cancel out.
    const float wave = kWaveHeight * d * (std::sin(phase) - std::sin(2.0f * time));
    // The rest offset puts the chain behind the head on either heading: the last segment trails by
    // 52.8 units at depth 1 and 8.8 at depth 6.
    const float x = tx + s.rest.x * d / a + (d < 0.0f ? -0.2f : 0.0f);
    const float y = ty + (s.rest.y + wave) * d / a - 0.3f / a;
    s.body->SetTransform(b2Vec2(x, y), std::atan2(kWaveHeight * d * std::cos(phase), d * pass.speed));
    s.sprite->setScaleX(segmentBaseScaleX / a);
    s.sprite->setScaleY(segmentBaseScaleY / a);

    // The two segments under the head never count.
    if (!allLit && i >= 2) {
      if (state == 2) {
        // Light gathers while the vehicle is above the segment and nearer than its own box height.
        // It is never taken away, so separate touches add up: about 20 frames at 60 a second.
        const float dx = carAt.x - x, dy = carAt.y - y;
        if (carAt.y > y && std::sqrt(dx * dx + dy * dy) < vehicleSize.y)
          s.lit = std::clamp(s.lit + dt, 0.0f, litTime);
      }
      // The exact comparison works because clamp returns litTime itself at the top. The count
      // restarts each frame, so it reaches n - 2 = 23 only when all the counted segments are lit
      // together.
      if (s.lit == litTime && ++counted == n - 2) {
        allLit = true;
        riseTime = kLongRise;
        achievementReporter().unlockAchievement(kAchievement);
      }
    }

    const int b = pass.brightness;
    if (s.lit == litTime) {
      // Spreads one colour cycle over the chain; the three channels lie about a third of a turn
      // apart. Adding time sets the colours moving.
      float p = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
      if (allLit) p += time;
      s.sprite->setColor(ccc3(channel(p, b), channel(p + 2.0923007f, b), channel(p + 4.1846013f, b)));
    } else {
      s.sprite->setColor(ccc3(dimmed(s.colour.r, b), dimmed(s.colour.g, b), dimmed(s.colour.b, b)));
    }
    if (i < 2) s.sprite->setVisible(false);
  }
}

bool NeonDragon::passIsOver(const Pass& pass) {
  (void)pass;
  if (segments.empty()) return false;
  const CCPoint left = screenPoint(0.0f, 0.0f);
  const CCPoint right = screenPoint(1.0f, 0.0f);
  const b2Vec2 tail = segments.back().body->GetPosition();
  // The tail is the last part to leave, so the test uses the edge the dragon flies towards: left
  // in state 1, right otherwise.
  bool gone = state == 1 ? left.x > tail.x : tail.x > right.x;
  if (state == 2) {
    if (time < riseTime)
      gone = gone || tail.y > screenPoint(0.0f, 1.0f).y + kScreenMargin;
    else
      gone = gone || left.y - kScreenMargin > tail.y;
  }
  return gone;
}

// Runs the states as 0, 1, 2, 0 with a count of 3. When the third foreground pass ends the count
// becomes 1, and (2 + 1) % 1 leads to state 0 for good unless the count is set again.
void NeonDragon::nextPass() {
  if (state == 2 && --foregroundPassesLeft <= 0) {
    foregroundPassesLeft = 0;
    stateCount = 1;  // from now on only far passes
  }
  state = (state + 1) % std::max(1, stateCount);
  time = 0.0f;
  rise = 0.0f;
  // The long rise lasts only for the pass in which the last segment was lit.
  riseTime = kShortRise;

  const Pass& pass = passFor(state);
  const CCPoint c = screenPoint(0.5f, 0.5f);
  base = screenPoint(pass.startX, pass.startY) + c * (1.0f / pass.depth - 1.0f);
  setCollidable(pass.collidable);
  CCNode* parent = getParent() ? getParent() : parentNode;
  if (parent && parent == getParent()) parent->reorderChild(this, pass.zOrder);
}
