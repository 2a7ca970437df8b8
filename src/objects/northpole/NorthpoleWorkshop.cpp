/*
 * Sets up two pictures, a shelf body and a stack of presents, then clears away finished presents
 * during play. create fills in the pointers, the middle and the resolution tier before it calls
 * init, which reads them. The front picture and the presents hang on the parent node, not on the
 * workshop, so the workshop retains them and its destructor has to take them out again.
 */
#include "objects/northpole/NorthpoleWorkshop.h"

#include <b2compat/b2compat.h>

#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/Present.h"
#include "objects/northpole/NorthpoleArt.h"

using namespace cocos2d;

NorthpoleWorkshop* NorthpoleWorkshop::create(CCNode* parent, PhysicsWorld* physicsWorld, Stage* stage, WorldHost* layer,
                                             int index, const CCPoint& start, const CCPoint& end) {
  (void)stage;
  (void)index;
  if (!physicsWorld || !physicsWorld->world) {
    CCLog("North pole workshop at %g not built: no physics world", static_cast<double>(start.x));
    return nullptr;
  }
  auto* w = new NorthpoleWorkshop();
  // The base name is needed because the two-argument init of this class hides the one in CCNode.
  w->CCNode::init();
  w->autorelease();
  w->parentNode = parent;
  w->layer = layer;
  w->physicsWorld = physicsWorld;
  w->world = physicsWorld->world;
  w->initSpan(start, end);
  w->middleX = (start.x + end.x) * 0.5f;
  w->lowResolution = northpole::lowResolutionTier();
  w->setPosition(CCPoint(0, 0));
  w->init(w->middleX, start.y - 0.1f);
  if (parent) parent->addChild(w, -1);
  return w;
}

void NorthpoleWorkshop::init(float mx, float y) {
  // The inside: a small picture drawn large, soft behind the shelf.
  backSprite = CCSprite::create("workshop-in.png");
  if (backSprite) {
    backSprite->setColor(ccc3(255, 255, 255));
    backSprite->setPosition(CCPoint(mx, y + 4.0f));
    backSprite->setScale(0.28f);
    addChild(backSprite);
  } else {
    CCLog("North pole workshop: no workshop-in.png");
  }

  const northpole::Picture front = northpole::choosePicture(lowResolution, "workshop-out.png", 0.04f, 0.08f);
  frontSprite = CCSprite::create(front.file.c_str());
  if (frontSprite) {
    frontSprite->retain();
    frontSprite->setColor(ccc3(255, 255, 255));
    frontSprite->setPosition(CCPoint(mx, y + 4.0f));
    frontSprite->setScale(front.scale);
    // As a child of the parent it has its own place in the drawing order; inside the workshop it
    // would be drawn at the workshop's -1, behind the presents at 0.
    if (parentNode) parentNode->addChild(frontSprite, kFrontZ);
  } else {
    CCLog("North pole workshop: no %s", front.file.c_str());
  }

  // Four boxes stacked in one column, bottom first.
  for (int j = 0; j < kPresentCount; ++j) {
    const char* picture = gameRand() % 2 == 1 ? "package" : "package_green";
    // Heights above y run 1.0, 1.5, 2.0, 2.5, all at mx - 1, which is over the shelf.
    Present* present = Present::create(physicsWorld, layer, world, picture, kPresentSize, kPresentSize,
                                       kPresentLifetime, mx - 1.0f, y + 1.0f + 0.5f * static_cast<float>(j));
    // A box that fails is skipped, so the list can be shorter than kPresentCount and its place in
    // the stack stays empty.
    if (!present) continue;
    if (parentNode) parentNode->addChild(present, 0);
    if (present->getSprite()) physicsWorld->addSprite(present->getSprite());
    // This reference keeps the pointer valid after the parent lets go; it is given back once,
    // either in preFrameUpdate or in the destructor.
    present->retain();
    presents.push_back(present);
  }

  b2BodyDef def;
  // A kinematic body with no velocity holds still under gravity and under the weight of the boxes.
  def.type = b2_kinematicBody;
  def.position.Set(mx + 0.5f, y);
  def.angle = 0.0f;
  def.linearVelocity.SetZero();
  shelfBody = world->CreateBody(&def);
  identity.claim(shelfBody);
  b2PolygonShape box;
  // Half sizes: the shelf is 8 wide and 0.2 thick, from mx - 3.5 to mx + 4.5.
  box.SetAsBox(4.0f, 0.1f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = 0.8f;
  fixture.restitution = 0.0f;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = kShelfCategory;
  fixture.filter.maskBits = kShelfMask;
  fixture.filter.groupIndex = 0;
  shelfBody->CreateFixture(&fixture);
}

void NorthpoleWorkshop::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  // One a frame: removing several bodies and nodes at once shows as a hitch.
  for (auto it = presents.begin(); it != presents.end(); ++it) {
    Present* present = *it;
    if (!present->isFinished()) continue;
    // Leaving the world comes before release, which may delete the present. The erase makes the
    // iterator invalid, so the loop must end there; four boxes finished together take four frames.
    present->removeFromWorld(physicsWorld);
    present->release();
    presents.erase(it);
    break;
  }
}

NorthpoleWorkshop::~NorthpoleWorkshop() {
  // Checked once at the start, as both the presents and the shelf depend on it: bodies of a world
  // that is gone must not be destroyed again.
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  if (frontSprite) {
    frontSprite->removeFromParentAndCleanup(true);
    frontSprite->release();
    frontSprite = nullptr;
  }
  for (Present* present : presents) {
    if (PhysicsSprite* sprite = present->getSprite()) sprite->setOpacity(0);
    if (worldAlive)
      present->removeFromWorld(physicsWorld);
    else
      present->removeFromParentAndCleanup(true);  // the world took its body; the present forgets it
    present->release();
  }
  presents.clear();
  if (shelfBody && worldAlive) world->DestroyBody(shelfBody);
  shelfBody = nullptr;
}
