#include "objects/PickupCreators.h"

#include "gameplay/GameContentLayer.h"
#include "objects/Coin.h"
#include "objects/FuelCanister.h"
#include "objects/ObjectCreators.h"
#include "objects/Wrench.h"

namespace {
// The queue's placement carries the layer as the parent's owner only
// through the parent chain; the world layer is the parent's ancestor.
GameContentLayer* layerOf(cocos2d::CCNode* node) {
  for (; node; node = node->getParent())
    if (auto* layer = dynamic_cast<GameContentLayer*>(node)) return layer;
  return nullptr;
}

CreatedObject made(Pickup* pickup) { return CreatedObject{pickup, pickup}; }
}  // namespace

void registerPickupCreators() {
  auto fill = [](ObjectKind kind, ObjectCreator creator) {
    if (!hasObjectCreator(kind)) registerObjectCreator(kind, std::move(creator));
  };
  fill(ObjectKind::coin, [](const ObjectPlacement& p) {
    return made(Coin::create(layerOf(p.parent), p.world, p.value, p.position));
  });
  fill(ObjectKind::gem, [](const ObjectPlacement& p) {
    return made(Wrench::create(layerOf(p.parent), p.world, p.position));
  });
  fill(ObjectKind::fuelCanister, [](const ObjectPlacement& p) {
    return made(FuelCanister::create(layerOf(p.parent), p.world, p.position));
  });
}
