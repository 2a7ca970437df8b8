/*
 * Sets up a graveyard whose contents depend on its index, then plays its events as the car passes.
 * Creation places the tombstones and, for some indices, a tree of jointed bodies and a hidden
 * lightning sprite; zombies and bats are only counted and appear later. Each frame the car's
 * distance drives the zombies and the lightning, after which the tree parts and bats advance on
 * their own timers. A tree part comes loose when lightning strikes or its hinge bends too far, and
 * a snapped hinge also lets the bats out. The batch node hangs on the parent rather than on this
 * node, so the destructor has to remove it itself.
 */
#include "objects/haunted/HauntedGraveyard.h"

#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdio>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/haunted/HauntedWorldAccess.h"
#include "objects/haunted/Zombie.h"
#include "vehicles/core/PlayerCar.h"
#include "world/CollisionBits.h"

using namespace cocos2d;

namespace {
constexpr const char* kLightningSound = "audio/lightning.ogg";
constexpr uint16_t kTreeCategory = collision::kBreakablePiece;
constexpr uint16_t kTreeMask = collision::kSceneryMask | collision::kZombie;
constexpr uint16_t kPlatformCategory = collision::kGround;
constexpr uint16_t kPlatformMask = collision::kZombie;  // zombie parts only
// These two values do not compete: the batch is added to the parent node, while the lightning is a
// child of the graveyard and is ordered only among its children.
constexpr int kBatchZ = 6;
constexpr int kLightningZ = 5;

void playSound(const char* file, float volume) {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(file, false, volume, 1.0f);
}

// With category, mask and group all zero the fixture collides with nothing, so a dynamic body
// drops through whatever held it up. Only the first fixture is changed; a null body or one without
// fixtures is ignored.
void clearFilter(b2Body* body) {
  b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
  if (!fixture) return;
  b2Filter off;
  off.categoryBits = 0;
  off.maskBits = 0;
  off.groupIndex = 0;
  fixture->SetFilterData(off);
}

// A fixture list's first fixture is the last one created; every body here has one.
}  // namespace

HauntedGraveyard* HauntedGraveyard::create(CCNode* parent, PhysicsWorld* physicsWorld, Stage* stage, WorldHost* layer,
                                           int index, const CCPoint& start, const CCPoint& end) {
  (void)stage;
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* g = new HauntedGraveyard();
  g->autorelease();
  g->physicsWorld = physicsWorld;
  g->world = physicsWorld->world;
  g->layer = layer;
  g->parentNode = parent;
  g->index = index;
  g->initSpan(start, end);
  g->centreX = (start.x + end.x) * 0.5f;
  g->setPosition(CCPoint(0, 0));
  const haunted::Display display = haunted::currentDisplay();
  // Both display flags must be set before init, since the tombstone scale, the sprite divisor and
  // the number of branches depend on them.
  g->lowResolution = display.lowResolution;
  g->smallScreen = display.smallScreen;
  const bool reduced = g->lowResolution || g->smallScreen;

  // Index 7 gives 7 % 5 = 2, so a tree and one zombie; 7 is odd, so lightning too; and 7 % 6 + 5 =
  // 6 bats. Index 5 gives no tree and two zombies, and its bats stay unused because only a
  // snapping tree part releases them.
  if (index % 5 > 0) {
    g->hasTree = true;
    g->zombieCount = 1;
    g->hasLightning = index % 2 == 1;
  } else {
    g->zombieCount = 2;
  }
  if (reduced) g->zombieCount = 0;
  g->init(g->centreX, start.y - 0.1f);
  g->batCount = reduced ? 0 : index % 6 + 5;
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kLightningSound);
  if (parent) parent->addChild(g);
  return g;
}

void HauntedGraveyard::init(float x0, float y0) {
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
      resolvePlistFile("atlas/haunted", ".plist").c_str());
  batchNode = CCSpriteBatchNode::create(resolvePlistFile("atlas/haunted", ".png").c_str());
  // Held by a reference of its own, because this node is not its parent and still needs it in the
  // destructor.
  if (batchNode) batchNode->retain();
  addTombstones();
  if (batchNode && parentNode) parentNode->addChild(batchNode, kBatchZ);
  if (hasLightning) {
    lightning = QZSprite::create("haunted-lightning");
    if (lightning) {
      lightning->setPosition(CCPoint(x0, y0 + 10.0f));
      lightning->setScale(0.06f);
      lightning->setVisible(false);
      addChild(lightning, kLightningZ);
    }
  }
  if (hasTree) addTree(x0, y0);
}

void HauntedGraveyard::addTombstones() {
  // With a tree there are two groups of five. The first covers 0 to 7.6 from the start point and
  // the second 13 to 20.6, which leaves a gap between them.
  const int rows = hasTree ? 2 : 1;
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < 5; ++i) {
      // Five values fold onto three frames: 0 and 3 give tombstone1, 1 and 4 give tombstone2, and
      // only 2 gives tombstone3, which is therefore rarer and is set 0.5 lower.
      int k = gameRand() % 5;
      if (k == 3) k = 0;
      if (k == 4) k = 1;
      char frame[32];
      std::snprintf(frame, sizeof frame, "tombstone%d.png", k + 1);
      CCSprite* stone = CCSprite::createWithSpriteFrameName(frame);
      if (!stone) continue;
      const float x = startPoint.x + 13.0f * static_cast<float>(r) + 1.9f * static_cast<float>(i);
      const float y = startPoint.y + 1.0f - (k == 2 ? 0.5f : 0.0f);
      stone->setPosition(CCPoint(x, y));
      stone->setScale(lowResolution ? 0.036f : 0.018f);
      tombstones.push_back(stone);
      if (batchNode) batchNode->addChild(stone);
    }
  }
}

void HauntedGraveyard::addTree(float x0, float y0) {
  b2PolygonShape shape;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = 0.8f;
  fixture.restitution = 0.0f;
  fixture.density = 0.1f;
  fixture.isSensor = false;
  fixture.filter.categoryBits = kTreeCategory;
  fixture.filter.maskBits = kTreeMask;
  fixture.filter.groupIndex = 0;
  b2BodyDef body;
  // The inner cast comes first so that the stored address is that of the PhysicsObject base.
  // Bodies keep only this raw address, so treeObject must outlive them.
  body.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<PhysicsObject*>(&treeObject));
  body.awake = true;
  body.allowSleep = true;
  body.gravityScale = 1.0f;

  const b2Vec2 rootShape[4] = {{-0.5f, -0.3f}, {0.5f, -0.3f}, {0.4f, 0.3f}, {-0.4f, 0.3f}};
  shape.Set(rootShape, 4);
  body.type = b2_staticBody;
  body.position.Set(x0, y0 + 0.1f);
  auto* root = new HauntedTreePart();
  root->body = world->CreateBody(&body);
  root->body->CreateFixture(&fixture);
  root->level = 0;
  root->sprite = new PhysicsSprite();
  root->sprite->initWithFrame("haunted-tree-root.png", root->body, 50.0f);
  root->sprite->retain();
  if (batchNode) batchNode->addChild(root->sprite, 10);
  // The root has to be entry 0: the parent numbers in the table below count from it, and
  // releaseBats takes the front part's sprite.
  treeParts.push_back(root);

  struct Piece {
    const char* frame;
    int level;
    // Half width and half height of the box, then the centre's offset from the tree's base point.
    float hw, hh, x, y, density;
    // Index into treeParts, not into this table: the root is 0 and row i lands at i + 1, so a row
    // must come after its parent. Parent 2 is the upper trunk from the second row.
    int parent;
  };
  const Piece pieces[] = {
      {"haunted-tree0.png", 1, 0.3f, 0.9f, -0.03f, 1.3f, 0.1f, 0},
      {"haunted-tree2.png", 2, 0.3f, 1.15f, -0.17f, 3.2f, 0.1f, 1},
      {"haunted-tree-branch0.png", 4, 0.7f, 0.3f, -1.5f, 3.2f, 0.05f, 2},
      {"haunted-tree-branch1.png", 4, 0.7f, 0.3f, -1.85f, 4.6f, 0.05f, 2},
      {"haunted-tree-branch2.png", 3, 0.7f, 0.3f, 1.7f, 2.3f, 0.05f, 1},
      {"haunted-tree-branch3.png", 3, 0.7f, 0.3f, 1.5f, 3.1f, 0.05f, 1},
  };
  const bool reduced = lowResolution || smallScreen;
  body.type = b2_dynamicBody;
  for (int i = 0; i < 6; ++i) {
    // Stopping here works because the optional rows are last and no other row names them as
    // parent.
    if (i >= 4 && reduced) break;  // the small branches need a good display
    const Piece& p = pieces[i];
    // The fixture definition still points at this shape, so resizing it is enough; each
    // CreateFixture takes its own copy.
    shape.SetAsBox(p.hw, p.hh);
    fixture.density = p.density;
    body.position.Set(x0 + p.x, y0 + p.y);
    auto* part = new HauntedTreePart();
    part->level = p.level;
    addTreePart(part, body, fixture, p.frame, treeParts[p.parent]->body);
  }
}

// Creates the body and sprite, appends the part to treeParts and ties it to its parent with two
// joints. The rod fixes the distance between the centres, and the hinge limits the turn. The
// caller sets the level beforehand.
void HauntedGraveyard::addTreePart(HauntedTreePart* part, const b2BodyDef& bodyDef, const b2FixtureDef& fixtureDef,
                                   const char* frame, b2Body* parentBody) {
  const float divisor = lowResolution ? 25.0f : 50.0f;
  part->body = world->CreateBody(&bodyDef);
  part->body->CreateFixture(&fixtureDef);
  part->sprite = new PhysicsSprite();
  part->sprite->initWithFrame(frame, part->body, divisor);
  part->sprite->retain();
  if (batchNode) batchNode->addChild(part->sprite, 3);
  treeParts.push_back(part);

  b2compat::DistanceJointDef rod;
  rod.initialize(part->body, parentBody, part->body->GetWorldCenter(), parentBody->GetWorldCenter());
  rod.frequencyHz = 0.0f;
  rod.dampingRatio = 0.0f;
  // Neighbouring boxes overlap: the lower trunk reaches up to 1.3 + 0.9 = 2.2 and the upper one
  // starts at 3.2 - 1.15 = 2.05. Joined parts must not collide or they would push each other
  // apart.
  rod.collideConnected = false;
  part->distanceJoint = b2compat::createDistanceJoint(world, rod);

  b2RevoluteJointDef hinge;
  // Records the present angle between the bodies as zero, so the joint angle tested in
  // updateTreeParts is the bend since the tree was built.
  hinge.Initialize(part->body, parentBody, part->body->GetWorldCenter());
  hinge.enableLimit = true;
  hinge.lowerAngle = -0.02f;
  hinge.upperAngle = 0.02f;
  hinge.enableMotor = false;
  part->revoluteJoint = world->CreateJoint(&hinge);
  part->fadeTime = 0.0f;
  part->broken = false;
}

HauntedGraveyard::~HauntedGraveyard() {
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  if (worldAlive) {
    // All joints go before any body. Destroying a body frees its joints as well, and the root goes
    // first, so its children would be left with dangling joint pointers.
    for (HauntedTreePart* part : treeParts) {
      if (part->distanceJoint) world->DestroyJoint(part->distanceJoint);
      if (part->revoluteJoint) world->DestroyJoint(part->revoluteJoint);
      part->distanceJoint = part->revoluteJoint = nullptr;
    }
  }
  for (HauntedTreePart* part : treeParts) {
    if (part->sprite) {
      if (worldAlive)
        part->sprite->releaseBody();
      else
        part->sprite->body = nullptr;
      part->sprite->release();
    }
    if (worldAlive && part->body) world->DestroyBody(part->body);
    delete part;
  }
  treeParts.clear();
  for (Zombie* zombie : zombies) delete zombie;
  zombies.clear();
  if (worldAlive)
    for (b2Body* platform : platforms) world->DestroyBody(platform);
  platforms.clear();
  if (batchNode) {
    batchNode->removeFromParentAndCleanup(true);
    batchNode->release();
    batchNode = nullptr;
  }
}

void HauntedGraveyard::preFrameUpdate(double dtd) {
  const float dt = static_cast<float>(dtd);
  PlayerCar* car = haunted::vehicleOf(layer);
  const float carX = car ? car->getPosition(true).x : 0.0f;
  // Positive while the car is still left of the start point: a start at 300 and a car at 240 give
  // 60. Without a car the distance is measured from x = 0.
  const float d = startPoint.x - carX;
  if (zombieCount > 0) updateZombies(d, carX);
  // Runs before updateTreeParts so that parts broken by the strike start their fade in the same
  // frame.
  if (hasLightning) updateLightning(d, dt);
  updateTreeParts(dt);
  updateBats(dt);
}

// Moves through three stages, at most one per frame: raise the zombies within 70 of the start
// point, sink them once one is over 30 behind the car, and delete them once one is over 40 behind.
void HauntedGraveyard::updateZombies(float d, float carX) {
  if (!zombiesRaised) {
    if (std::fabs(d) >= 70.0f) return;
    for (int i = 0; i < zombieCount; ++i) {
      // Two zombies stand at -2.5 and +1.5 from the centre; a single one beside a tree stands at
      // -5.5.
      const float x = centreX - 2.5f + 4.0f * static_cast<float>(i) - (hasTree ? 3.0f : 0.0f);
      const float g = haunted::groundAt(layer, x);
      zombies.push_back(new Zombie(layer, physicsWorld, this, x, g - 1.0f + 2.0f * static_cast<float>(i)));
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(x, g);
      def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<PhysicsObject*>(&platformObject));
      b2Body* platform = world->CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(1.0f, 0.1f);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.friction = 0.2f;
      fixture.restitution = 0.0f;
      fixture.density = 1.0f;
      fixture.filter.categoryBits = kPlatformCategory;
      fixture.filter.maskBits = kPlatformMask;
      fixture.filter.groupIndex = 0;
      platform->CreateFixture(&fixture);
      platforms.push_back(platform);
    }
    zombiesRaised = true;
    return;
  }
  // The distance is signed, so behind the car means negative. A torso at 165 with the car at 200
  // gives -35, which passes -30 but not -40. One zombie that far back decides for all of them.
  const auto someTorsoBehind = [&](float distance) {
    for (Zombie* z : zombies)
      if (z->torso->GetPosition().x - carX < distance) return true;
    return false;
  };
  if (!zombiesSunk) {
    if (!someTorsoBehind(-30.0f)) return;
    for (Zombie* z : zombies)
      for (b2Body* body : z->bodies) clearFilter(body);
    zombiesSunk = true;
    return;
  }
  if (someTorsoBehind(-40.0f)) {
    for (Zombie* z : zombies) delete z;
    zombies.clear();
    // Zero keeps preFrameUpdate from calling this again. The platforms stay until the destructor.
    zombieCount = 0;
  }
}

// Only marks the part and restarts its fade; joints are the caller's business. A part already
// fading gets the full time again, but a hidden one stays hidden.
void HauntedGraveyard::breakPart(HauntedTreePart* part) {
  part->broken = true;
  part->fadeTime = kFadeTime;
}

void HauntedGraveyard::updateLightning(float d, float dt) {
  if (!struck) {
    // Strikes once, when the car is within 3 of the start point, not of the tree.
    if (std::fabs(d) >= 3.0f) return;
    struck = true;
    if (lightning) lightning->setVisible(true);
    flashTime = 0.3f;
    playSound(kLightningSound, 0.3f);
    for (HauntedTreePart* part : treeParts) {
      // Passes over the root, which has no hinge, and parts that have already snapped.
      if (!part->body || !part->revoluteJoint) continue;
      world->DestroyJoint(part->revoluteJoint);
      part->revoluteJoint = nullptr;
      if (part->distanceJoint) world->DestroyJoint(part->distanceJoint);
      part->distanceJoint = nullptr;
      breakPart(part);
      if (part->body->GetType() == b2_dynamicBody) {
        // Sideways push from -50 to 49: a draw of 120 gives 20 - 50 = -30, to the left. The upward
        // part is always 30.
        const float fx = static_cast<float>(gameRand() % 100 - 50);
        part->body->SetAwake(true);
        part->body->ApplyForceToCenter(b2Vec2(fx, 30.0f), true);
      }
    }
    return;
  }
  if (flashTime > 0.0f) {
    flashTime -= dt;
    if (flashTime <= 0.0f && lightning) lightning->setVisible(false);
  }
}

void HauntedGraveyard::updateTreeParts(float dt) {
  for (HauntedTreePart* part : treeParts) {
    // Visibility doubles as the end marker: once the sprite is hidden the countdown stops for
    // good.
    if (part->broken && part->sprite && part->sprite->isVisible()) {
      part->fadeTime -= dt;
      if (part->fadeTime < 0.0f) {
        part->sprite->setVisible(false);
        // Takes the body out of the simulation but does not destroy it; the destructor still does
        // that.
        if (part->body) part->body->SetEnabled(false);
      } else if (part->fadeTime < 2.0f) {
        // The last two seconds map onto the opacity range: just under 2.0 gives 254, 1.0 gives
        // 127, and 0 gives 0. The branch condition keeps the value within a byte.
        part->sprite->setOpacity(static_cast<GLubyte>(static_cast<int>(part->fadeTime * 127.5f)));
        clearFilter(part->body);
      }
    }
    if (!part->body || !part->revoluteJoint) continue;
    auto* hinge = static_cast<b2RevoluteJoint*>(part->revoluteJoint);
    if (std::fabs(hinge->GetJointAngle()) <= kSnapAngle) continue;
    world->DestroyJoint(part->revoluteJoint);
    part->revoluteJoint = nullptr;
    playSound(part->level >= 3 ? "audio/cracking-branch.ogg" : "audio/cracking-wood.ogg", 1.0f);
    if (part->distanceJoint) world->DestroyJoint(part->distanceJoint);
    part->distanceJoint = nullptr;
    breakPart(part);
    // A snapped trunk takes the branches it carries down with it.
    const int carried = part->level == 1 ? 3 : part->level == 2 ? 4 : -1;
    // A snapped lower trunk (level 1) starts the fade of level 3 and the upper trunk (level 2)
    // that of level 4. A branch gives -1, which matches no part, so it fades alone.
    for (HauntedTreePart* other : treeParts)
      if (other->level == carried) breakPart(other);
    // releaseBats sets the count to zero, so only the first snap lets them out.
    if (batCount > 0) releaseBats();
  }
}

// The bats become children of the root's sprite, so their positions and speeds are in that
// sprite's own space. That sprite sits in the batch node, so the bat frames must share its
// texture.
void HauntedGraveyard::releaseBats() {
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  CCSprite* rootSprite = treeParts.empty() ? nullptr : treeParts.front()->sprite;
  for (int b = 0; b < batCount; ++b) {
    CCAnimation* flap = CCAnimation::create();
    for (int f = 0; f < 7; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "bat%d.png", f);
      if (CCSpriteFrame* frame = frames->spriteFrameByName(name)) flap->addSpriteFrame(frame);
    }
    flap->setRestoreOriginalFrame(false);
    // Between 0.05 and 0.068 seconds a frame, so the bats do not flap in step.
    flap->setDelayPerUnit(0.05f + 0.002f * static_cast<float>(gameRand() % 10));
    HauntedBat bat;
    bat.sprite = CCSprite::createWithSpriteFrameName("bat0.png");
    const float a = 0.1f * static_cast<float>(gameRand() % 20);
    const float vy = 0.5f + 0.01f * static_cast<float>(gameRand() % 100);
    const float vx = a + 0.2f * static_cast<float>(gameRand() % 30);
    bat.velocity = CCPoint(vx, vy);
    if (bat.sprite) {
      bat.sprite->setPosition(CCPoint(0, 200));
      // A missing frame is skipped above, so the animation can end up empty; such a bat flies
      // without flapping.
      if (flap->getFrames() && flap->getFrames()->count() > 0)
        bat.sprite->runAction(CCRepeatForever::create(CCAnimate::create(flap)));
      bat.sprite->setScale(1.0f);
      if (rootSprite)
        rootSprite->addChild(bat.sprite);
      else
        bat.sprite = nullptr;
    }
    bats.push_back(bat);
  }
  batCount = 0;
}

void HauntedGraveyard::updateBats(float dt) {
  for (HauntedBat& bat : bats) {
    if (!bat.sprite) continue;
    bat.flightTime += dt;
    const CCPoint p = bat.sprite->getPosition();
    // Each jitter is -1, 0 or 1. As the upward speed is at least 0.5 and 1.0 is added to it, a bat
    // still climbs by at least 0.5 a frame.
    const int r1 = gameRand() % 3;
    const int r2 = gameRand() % 3;
    // Per frame, not per second: frames are capped at 60 Hz.
    bat.sprite->setPosition(CCPoint(bat.velocity.x + p.x + static_cast<float>(r2 - 1),
                                    p.y + 1.0f + bat.velocity.y + static_cast<float>(r1 - 1)));
    if (bat.flightTime <= kBatFlight) continue;
    // Fully opaque until kBatFlight, then the opacity falls by kBatFadeRate for each further
    // second.
    const float opacity = 255.0f - (bat.flightTime - kBatFlight) * kBatFadeRate;
    if (opacity <= 0.0f) {
      // The parent held the sprite, so the pointer must be cleared; the entry stays in the list
      // and is skipped from then on.
      bat.sprite->removeFromParentAndCleanup(true);
      bat.sprite = nullptr;
    } else {
      bat.sprite->setOpacity(static_cast<GLubyte>(opacity));
    }
  }
}
