/*
 * Builds one section of road from a row or two of kinematic blocks and updates it every frame.
 * create draws the kind from the shared neon register, build lays out the blocks along segStart to
 * segEnd, and addSynthTrees plants scenery in the world node. preFrameUpdate links the vehicle
 * once it exists, then animates the blocks by kind, sets the camera zoom, turns the blocks towards
 * their neighbours and crashes the vehicle if it falls or its wheels are torn too far. The order
 * of register draws is part of the road's design: an added or moved draw changes every later
 * section.
 */
#include "world/neon/NeonTerrain.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "b2compat/polygon.h"
#include "b2compat/user_data.h"
#include "foundation/AppServices.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "world/GameContentNode.h"
#include "world/Stage.h"
#include "world/WorldHost.h"
#include "world/WorldObjectHooks.h"
#include "world/neon/NeonRandom.h"
#include "world/postprocess/PostProcess.h"

using cocos2d::CCNode;
using cocos2d::CCPoint;

namespace {
constexpr float kTinyLength = 1.19209e-07f;

// Normalises v, but hands back a vector of almost no length unchanged, so that coinciding points
// give a zero vector instead of a division by zero. alignBlocks relies on this at the ends of the
// road.
b2Vec2 unitOrAsIs(b2Vec2 v) {
  const float length = v.Length();
  if (length < kTinyLength) return v;
  return (1.0f / length) * v;
}

// Runs from -6 to 12 in steps of 3: car 0 in section 0 gives 1 % 7 * 3 - 6 = -3. Seven sections in
// a row meet each value once.
int slopeOffset(int section) { return ((selectedCarIndex + 1 + section) % 7) * 3 - 6; }

float random01() { return static_cast<float>(gameRand()) / static_cast<float>(kGameRandomMax); }

bool isLargeVehicle(int index) {
  return index == NeonTerrain::kTank || index == NeonTerrain::kSnowMobile || index == NeonTerrain::kSuperOffroad ||
         index == NeonTerrain::kHoverCraft;
}
}  // namespace

NeonTerrain::NeonTerrain(PhysicsWorld* world, int section, WorldHost* host, WorldNeonDragon* dragon)
    : record(world, 8192, 5), host(host), physicsWorld(world), world(world ? world->world : nullptr),
      section(section),
      dragon(dragon) {
  // Retained because the destructor still needs this node to remove the trees.
  worldNode = host ? host->worldContentNode() : nullptr;
  CC_SAFE_RETAIN(worldNode);
}

NeonTerrain* NeonTerrain::create(CCNode* parent, PhysicsWorld* world, int section, WorldHost* host,
                                 WorldNeonDragon* dragon, const CCPoint& start, const CCPoint& end) {
  // A new kind joins every four sections: sections 0 to 3 have only kind 0, section 9 has kinds 0
  // to 2, and from 16 on there are all five.
  const int choices = std::max(1, std::min(section / 4 + 1, 5));
  int kind = neonRandomNext() % choices;
  // The train and the sleigh cannot ride the chasing wave or take the jump.
  if (selectedCarIndex == kTrain || selectedCarIndex == kSleigh) {
    while (kind == 1 || kind == 2) kind = neonRandomNext() % choices;
  }
  // A reference into the shared counters, so the increment lasts for the run. The occurrence is
  // the number of earlier sections of this kind, counting from 0.
  int& counter = neonKindCounters()[static_cast<std::size_t>(kind)];
  const int occurrence = counter++;

  auto* terrain = new NeonTerrain(world, section, host, dragon);
  if (!terrain->initSpan(start, end)) {
    delete terrain;
    return nullptr;
  }
  terrain->autorelease();
  terrain->parentNode = parent;
  terrain->kind = kind;
  terrain->occurrence = occurrence;
  terrain->setPosition(CCPoint(0.0f, 0.0f));
  // The blocks run to the raised end while initSpan got the plain one; getGroundOffset reports the
  // same difference.
  const CCPoint raisedEnd(end.x, end.y + static_cast<float>(slopeOffset(section)));
  terrain->build(kind, start, raisedEnd);
  if (parent) parent->addChild(terrain, 4);
  terrain->addSynthTrees(section, static_cast<int>(std::clamp(section, 1, 3)), start.x, start.y, -0.5f);
  return terrain;
}

NeonTerrain::~NeonTerrain() {
  // A world that went first took the bodies with it.
  const bool worldAlive = world && record.physicsWorld;
  // With the world gone the body pointers dangle, so they are only cleared and nothing is
  // destroyed twice.
  for (NeonBlock& block : blocks) {
    if (!block.sprite) continue;
    if (worldAlive)
      block.sprite->releaseBody();
    else
      block.sprite->body = nullptr;
  }
  if (worldAlive)
    for (b2Body* body : bodies) world->DestroyBody(body);
  bodies.clear();
  blocks.clear();
  // The trees hang on the world node, not on this terrain, so they would outlive it if not removed
  // here. The release pairs with the retain in addSynthTrees.
  for (cocos2d::CCSprite* tree : trees) {
    if (worldNode && tree->getParent() == worldNode)
      worldNode->queueRemoval(tree);
    else
      tree->removeFromParentAndCleanup(true);
    tree->release();
  }
  trees.clear();
  CC_SAFE_RELEASE(worldNode);
}

float NeonTerrain::getGroundOffset() { return static_cast<float>(slopeOffset(section)); }

void NeonTerrain::build(int kind, const CCPoint& start, const CCPoint& end) {
  this->kind = kind;
  auto* frames = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  frames->addSpriteFramesWithFile(resolvePlistFile("atlas/neon", ".plist").c_str());
  batch = cocos2d::CCSpriteBatchNode::create(resolvePlistFile("atlas/neon", ".png").c_str());
  if (batch) addChild(batch, 0);

  const b2Vec2 a(start.x, start.y);
  const b2Vec2 b(end.x, end.y);
  // These kinds leave a tenth of the span open at each end: a span from x 0 to 60 gets blocks from
  // 6 to 54.
  if (kind == 0 || kind == 1) {
    segStart = a + 0.1f * (b - a);
    segEnd = a + 0.9f * (b - a);
  } else {
    segStart = a;
    segEnd = b;
  }
  direction = unitOrAsIs(segEnd - segStart);
  // The direction turned a quarter left, so it points up for a road that runs right.
  normal = unitOrAsIs(b2Vec2(segStart.y - segEnd.y, segEnd.x - segStart.x));

  b2FixtureDef fixture;
  fixture.friction = 0.8f;
  fixture.restitution = 0.3f;
  fixture.density = 0.001f;
  fixture.isSensor = false;
  fixture.filter.categoryBits = kBlockCategory;
  blockMask = selectedCarIndex == kFireTruck ? kFireTruckBlockMask : kBlockMask;
  fixture.filter.groupIndex = 0;

  switch (kind) {
    case 0:
      alignFlag = 1;
      // At least 1, which keeps the divisor of the colour below from being zero.
      w0 = static_cast<float>((neonRandomNext() & 1) + 1);
      p0 = (neonRandomNext() & 3) + 2;
      w1 = static_cast<float>(neonRandomNext() % 3);
      p1 = (neonRandomNext() & 3) + 2;
      w2 = static_cast<float>(neonRandomNext() % 3);
      p2 = (neonRandomNext() & 3) + 2;
      p3 = (neonRandomNext() & 3) + 1;
      p4 = (neonRandomNext() & 3) + 1;
      break;
    case 2:
      alignFlag = 1;
      w0 = 1.0f;
      p0 = (neonRandomNext() & 1) + 1;
      break;
    case 4:
      alignFlag = 0;
      blockMask = kTowerMask;
      break;
    default:
      alignFlag = 1;
      break;
  }
  fixture.filter.maskBits = blockMask;

  blockSize = 1.0f;
  if (kind != 4) {
    // Drawn even for a large vehicle, which then overrides the size, so the register advances
    // equally for all vehicles.
    blockSize = 1.0f + 0.25f * static_cast<float>(neonRandomNext() & 1);
    if (isLargeVehicle(selectedCarIndex)) blockSize = 1.5f;
  }
  const float s = blockSize;
  spacing = 1.1f * s;
  const float h = s / 2.0f;

  std::vector<b2Vec2> shapeA;
  if (kind == 4) {
    shapeA = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  } else {
    // The hexagon is longer along its local y axis: at size 1 it is 1 wide and 2 long. Once
    // alignBlocks lays that axis along the road, the points overlap the neighbours and close the
    // gaps between the blocks.
    const float d = isLargeVehicle(selectedCarIndex) ? 1.5f * h : s;
    shapeA = {{0.0f, d}, {-h, h}, {-h, -h}, {0.0f, -d}, {h, -h}, {h, h}};
  }
  const std::vector<b2Vec2> shapeB = {{-h, h}, {-h, -1.5f * s}, {1.5f * s, -1.5f * s}, {1.5f * s, h}};

  // A length of 48 with spacing 1.1 gives 44 blocks. The result is at least 1, as blockPosition
  // needs. With two rows, the second half of the list starts on the same points as the first.
  int count = static_cast<int>((segEnd - segStart).Length() / spacing + 1.0f);
  const bool twoRows = kind == 1 || kind == 4;
  if (twoRows) count *= 2;
  const float base = displayFacts().resolutionTier == 0 ? 32.0f : 64.0f;

  cocos2d::ccColor3B colour{255, 255, 255};
  if (kind == 0) {
    // The strongest of the three weights becomes full brightness: 1, 2 and 0 give the colour 127,
    // 255, 0.
    const float m = std::max({0.0f, w0, w1, w2});
    colour = {static_cast<GLubyte>(255.0f * w0 / m), static_cast<GLubyte>(255.0f * w1 / m),
              static_cast<GLubyte>(255.0f * w2 / m)};
  }

  for (int i = 0; i < count; ++i) {
    const int j = twoRows && i >= count / 2 ? i - count / 2 : i;
    // Shifted down by half a block so that the upper side lies on the line. For a level road at
    // size 1, block 2 sits 2.7 along and 0.5 below.
    const b2Vec2 position = segStart + (static_cast<float>(j) * spacing + h) * direction - h * normal;
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = position;
    def.angle = 0.0f;
    def.allowSleep = false;
    def.awake = true;
    b2Body* body = world ? world->CreateBody(&def) : nullptr;
    const bool endBlock = (kind == 3 && (i == 0 || i == count - 1)) || (kind == 1 && i == 0);
    if (body) {
      // The body keeps a pointer to the record, a member of this terrain, so the bodies must go
      // before the terrain does.
      b2compat::setUserData<PhysicsObject>(body, &record);
      const auto result = b2compat::addPolygon(body, fixture, endBlock ? shapeB : shapeA, "neon block");
      for (b2Fixture* piece : result.fixtures)
        if (auto* polygon = dynamic_cast<b2PolygonShape*>(piece->GetShape())) polygon->m_radius = 0.01f;
    }

    auto* sprite = new PhysicsSprite();
    sprite->initWithFrame("neon-block.png", body, endBlock ? base / (2.0f * s) : base / s);
    // An end block is twice as wide and its middle lies half a block right and down of the body; a
    // quarter of the base at half the scale is just that distance.
    if (endBlock) sprite->offset = CCPoint(0.25f * base, -0.25f * base);
    sprite->setColor(colour);
    sprite->setOpacity(255);
    sprite->setScaleX(sprite->getScaleX());
    sprite->setScaleY(sprite->getScaleY());
    // A batch node accepts only sprites that use its own texture; others become direct children of
    // the terrain.
    if (batch && sprite->getTexture() == batch->getTexture())
      batch->addChild(sprite);
    else
      addChild(sprite, 0);

    if (body) bodies.push_back(body);
    NeonBlock block;
    block.body = body;
    block.sprite = sprite;
    block.rest = position;
    blocks.push_back(block);
  }
}

void NeonTerrain::addSynthTrees(int sectionIndex, int count, float x0, float y0, float dy) {
  (void)y0;
  if (!host || !worldNode) return;
  // Trees already on screen stay hidden: they must not pop up in view.
  const cocos2d::CCSize window = cocos2d::CCDirector::sharedDirector()->getWinSize();
  const float limit = worldNode->convertToNodeSpace(CCPoint(window.width, 0.0f)).x + 2.0f;
  Stage* stage = host->runStage();
  const float length = stage ? stage->getSectionLength(sectionIndex + 1) : 30.0f;
  float previous = 0.0f;
  while (count > 0) {
    --count;
    QZSprite* tree = QZSprite::create("synth-tree");
    if (!tree) return;
    tree->setAnchorPoint(CCPoint(0.5f, 0.0f));
    tree->setScale(0.0333f + 0.01f * random01());
    float offset = random01() * length;
    // Keeps trees 5 units from the one planted before, and the first one 5 from x0. The limit of
    // ten redraws ends the loop when the stretch is too short for that.
    for (int redraw = 0; redraw < 10 && std::fabs(offset - previous) < 5.0f; ++redraw) offset = random01() * length;
    previous = offset;
    // Trees stand to the left of x0. The lower of two ground heights, 0.15 to either side, keeps
    // the trunk from floating on a slope.
    const float x = x0 - offset;
    const float y =
        std::min(host->getTerrainHeight(x - 0.15f, false, false), host->getTerrainHeight(x + 0.15f, false, false)) + dy;
    tree->setPosition(CCPoint(x, y));
    tree->setVisible(x >= limit);
    worldNode->addChild(tree, gameRand() % 2 == 1 ? -6 : 4);
    tree->retain();
    trees.push_back(tree);
    // Stops after each tree on an odd draw, so a count of 3 gives one tree about half the time,
    // and two or three about a quarter each.
    if (gameRand() % 2 == 1) break;
  }
}

void NeonTerrain::linkVehicle() {
  // Without a vehicle this stays false and preFrameUpdate tries again in the next frame.
  vehicleLinked = host && host->hasVehicle();
  if (!vehicleLinked) return;
  CCPoint offset;
  const CCPoint box = host->vehicleBoundingBox(offset);
  vehicleBox.Set(box.x, box.y);
  vehicleBoxOffset.Set(offset.x, offset.y);
  // Every joint that hangs off the chassis, each body visited once.
  vehicleJoints.clear();
  if (b2Body* chassis = host->vehicleChassis()) {
    std::set<b2Body*> seen{chassis};
    std::set<b2Joint*> joints;
    std::deque<b2Body*> open{chassis};
    while (!open.empty()) {
      b2Body* body = open.front();
      open.pop_front();
      for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // A joint is listed by both bodies it connects, so the set keeps it from being stored
        // twice.
        if (joints.insert(edge->joint).second) vehicleJoints.push_back(edge->joint);
        if (seen.insert(edge->other).second) open.push_back(edge->other);
      }
    }
  }
  // The driver's torso must pass through the blocks; without one there is
  // nothing to change.
  if (b2Body* torso = host->vehicleTorso()) {
    if (b2Fixture* fixture = torso->GetFixtureList()) {
      b2Filter filter = fixture->GetFilterData();
      filter.maskBits = kNeckMask;
      fixture->SetFilterData(filter);
    }
  }
}

b2Body* NeonTerrain::vehicleChassis() const { return vehicleLinked ? host->vehicleChassis() : nullptr; }

b2Vec2 NeonTerrain::vehiclePosition() const {
  const b2Body* chassis = vehicleChassis();
  return chassis ? chassis->GetPosition() : b2Vec2(0.0f, 0.0f);
}

bool NeonTerrain::vehicleCrashed() const { return vehicleLinked && host->isVehicleCrashed(); }

void NeonTerrain::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  time += step;
  const float previousMusic = musicTime;
  AppServices* app = appServices();
  musicTime = app ? app->musicSeconds() : musicTime + step;

  if (!vehicleLinked) {
    if (time <= 0.2f) return;
    linkVehicle();
  } else if (!vehicleCrashed()) {
    const b2Vec2 p = vehiclePosition();
    // Falling counts only between the two ends of the segment, 15 units below the lower one.
    if (vehicleChassis() && p.y < std::min(segStart.y, segEnd.y) - 15.0f && segStart.x < p.x && p.x < segEnd.x)
      host->crashVehicle();
  }

  pulse *= 0.95f;
  // True in the frame where the count of 128 beats a minute passes a whole number, about every
  // 0.469 seconds: from 0.46 to 0.47 it goes from 0.98 to 1.003. Comparing whole beats works at
  // any frame length. The pulse set here then fades by 5% per frame.
  if (std::trunc(previousMusic * 128.0f / 60.0f) != std::trunc(musicTime * 128.0f / 60.0f)) {
    float glow = 0.0f;
    if (!dragon) {
      pulse = 0.0f;
    } else {
      const int pass = dragon->passState();
      pulse = 0.05f * static_cast<float>(pass);
      glow = pass == 2 && dragon->isAllLit() ? 2.0f : 0.5f * static_cast<float>(pass);
    }
    if (PostProcess* post = PostProcess::active()) post->targetGlow = glow;
  }

  switch (kind) {
    case 0: animateWave(); break;
    case 1: animateChase(step); break;
    case 2: animateJump(); break;
    case 3: animateWheel(); break;
    default: animateTower(step); break;
  }
  updateZoomBand();
  // Comes after the animation so that the blocks turn by the positions it left in this frame.
  if (alignFlag == 1) alignBlocks();
  if (vehicleLinked && !vehicleCrashed() && time > 1.0f && !checkWheelJoints()) host->crashVehicle();
}

void NeonTerrain::updateZoomBand() {
  if (!host) return;
  const float x = vehiclePosition().x;
  if (vehicleLinked && segStart.x - 10.0f < x && x < segEnd.x - 10.0f) {
    // Longer segments allow a wider view: at length 30 the range starts at 0.61, and from 60 on at
    // 0.40.
    const float v = std::clamp((segEnd.x - segStart.x) / 60.0f, 0.0f, 1.0f);
    if (Stage* stage = host->runStage()) stage->setCameraZoomRange(0.82f - 0.42f * v, 0.82f);
    host->setWideZoom(true);
  } else {
    host->setWideZoom(false);
  }
}

bool NeonTerrain::checkWheelJoints() {
  if (!vehicleLinked || vehicleCrashed()) return true;
  const float along_limit = selectedCarIndex == kChopperBike ? 1.3f : std::max(host->vehicleWheelRadius(), 3.0f);
  const float side_limit = selectedCarIndex == kSnowMobile ? 5.0f : 3.0f;
  if (!world) return true;
  // Walks the joints alive in the world and only compares the stored pointers, never following
  // them, since a stored joint may have been destroyed meanwhile.
  for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
    if (joint->GetType() != e_wheelJoint) continue;
    if (std::find(vehicleJoints.begin(), vehicleJoints.end(), joint) == vehicleJoints.end()) continue;
    auto* wheel = static_cast<b2WheelJoint*>(joint);
    // The gap between the anchors, in the frame of body A like the axis, is split into a part
    // along the axis and a part across it.
    const b2Vec2 d = joint->GetBodyA()->GetLocalVector(wheel->GetAnchorB() - wheel->GetAnchorA());
    const b2Vec2 axis = wheel->GetLocalAxisA();
    const float along = b2Dot(axis, d);
    const float side = b2Cross(axis, d);
    // The tighter limit applies only in the upward direction of the axis: with axis (0, 1) and
    // limit 3, an along of 3.2 fails, while -3.2 passes and is held only to 5.
    if (axis.y > 0.0f ? along > along_limit : along < -along_limit) return false;
    if (std::fabs(along) > 5.0f || std::fabs(side) > side_limit) return false;
  }
  return true;
}

// Indices past either end give the end block, so alignBlocks can look two blocks ahead and back
// without checks. The list must not be empty.
b2Vec2 NeonTerrain::blockPosition(int index) const {
  const int last = static_cast<int>(blocks.size()) - 1;
  const NeonBlock& block = blocks[static_cast<std::size_t>(std::clamp(index, 0, last))];
  return block.body ? block.body->GetPosition() : block.rest;
}

void NeonTerrain::alignBlocks() {
  const int count = static_cast<int>(blocks.size());
  std::vector<float> angles(blocks.size(), 0.0f);
  for (int i = 0; i < count; ++i) {
    if (!blocks[static_cast<std::size_t>(i)].aligned) continue;
    const b2Vec2 p = blockPosition(i);
    const float back = b2Dot(unitOrAsIs(blockPosition(i - 1) - p), unitOrAsIs(blockPosition(i - 2) - blockPosition(i - 1)));
    const float ahead = b2Dot(unitOrAsIs(blockPosition(i + 1) - p), unitOrAsIs(blockPosition(i + 2) - blockPosition(i + 1)));
    // The dot products are 1 where the road is straight, and the block turns to the straighter
    // side. The margin of 0.01 settles ties for the previous block. At index 0 the vector back is
    // zero, so back is 0 and the next block wins.
    const b2Vec2 target = ahead - 0.01f > back ? blockPosition(i + 1) : blockPosition(i - 1);
    // The quarter turn is taken off because the block's long axis is its local y, not x.
    angles[static_cast<std::size_t>(i)] = std::atan2(target.y - p.y, target.x - p.x) - static_cast<float>(M_PI / 2.0);
  }
  for (int i = 0; i < count; ++i) {
    NeonBlock& block = blocks[static_cast<std::size_t>(i)];
    // A body that is no longer kinematic keeps the angle the physics gives it.
    if (!block.aligned || !block.body || block.body->GetType() != b2_kinematicBody) continue;
    block.angle = angles[static_cast<std::size_t>(i)];
    block.body->SetTransform(block.body->GetPosition(), block.angle);
  }
}

// The channels must lie within 0 to 255; the cast drops the fraction, so 127.9 becomes 127.
void NeonTerrain::setColour(NeonBlock& block, float r, float g, float b) {
  if (!block.sprite) return;
  block.sprite->setColor({static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b)});
}
