/*
 * Builds a heap of five wrecks at fixed offsets from the span's start and keeps it until the pile
 * dies. The wrecks hang their pictures on the pile as children, but they are not nodes themselves,
 * so the pile holds plain pointers and deletes them.
 */
#include "objects/WreckedCarPile.h"

#include "foundation/PhysicsWorld.h"
#include "objects/WreckedCar.h"

using namespace cocos2d;

WreckedCarPile* WreckedCarPile::create(CCNode* parent, PhysicsWorld* physicsWorld, int, WorldHost*, int index,
                                       float startX, float startY, float endX, float endY) {
  (void)parent;
  if (!physicsWorld || !physicsWorld->world) {
    CCLog("Wreck pile not built: no physics world");
    return nullptr;
  }
  auto* pile = new WreckedCarPile();
  pile->autorelease();
  pile->world = physicsWorld->world;
  pile->initSpan(CCPoint(startX, startY), CCPoint(endX, endY));
  pile->setPosition(CCPointZero);
  auto add = [&](int variant, bool fixed, float x, float y) {
    if (WreckedCar* wreck = WreckedCar::create(pile, CCPoint(x, y), physicsWorld, pile->world, 0, fixed, variant, 0))
      pile->wrecks.push_back(wreck);
  };
  // The fixed wrecks stand at startX + 4, 10 and 16; the loose ones follow at 7 and 13, midway
  // between them. Index 0 gives variants 2, 0, 1 below and 0, 1 above.
  for (int i = 0; i < 3; ++i) add(bottomVariant(index, i), true, startX + 4.0f + 6.0f * static_cast<float>(i), startY);
  for (int i = 0; i < 2; ++i)
    add(topVariant(index, i), false, startX + 7.0f + 6.0f * static_cast<float>(i), startY + 2.5f);
  return pile;
}

WreckedCarPile::~WreckedCarPile() {
  for (WreckedCar* wreck : wrecks) delete wreck;
  wrecks.clear();
}
