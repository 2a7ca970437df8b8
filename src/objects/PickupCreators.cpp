#include "objects/PickupCreators.h"

#include "objects/Coin.h"
#include "objects/FuelCanister.h"
#include "objects/Package.h"
#include "objects/QuestGoal.h"
#include "objects/Wrench.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/WorldHost.h"

namespace {
// The queue's placement carries the layer as the parent's owner only
// through the parent chain; the world layer is the parent's ancestor.
WorldHost* layerOf(cocos2d::CCNode* node) {
  for (; node; node = node->getParent())
    if (auto* layer = dynamic_cast<WorldHost*>(node)) return layer;
  return nullptr;
}

// A batch draws one texture only: a pick-up whose frame is missing from the
// coin sheet is dropped (it frees its body with itself) instead of being
// refused by the batch while the world layer still lists it.
CreatedObject made(Pickup* pickup, cocos2d::CCNode* parent) {
  if (!pickup) return {};
  if (auto* batch = dynamic_cast<cocos2d::CCSpriteBatchNode*>(parent)) {
    if (pickup->getTexture() != batch->getTexture()) {
      cocos2d::CCLog("Pick-up dropped: its frame is not in the coin sheet");
      return {};
    }
  }
  return CreatedObject{.node = pickup, .object = pickup};
}


CreatedObject buildCoin(const ObjectPlacement& p) {
  return made(Coin::create(layerOf(p.parent), p.world, p.value, p.position), p.parent);
}

CreatedObject buildTrackGem(const ObjectPlacement& p) {
  return made(Wrench::create(layerOf(p.parent), p.world, p.position), p.parent);
}

CreatedObject buildTrackFuelCanister(const ObjectPlacement& p) {
  return made(FuelCanister::create(layerOf(p.parent), p.world, p.position), p.parent);
}

CreatedObject buildQuestGoal(const ObjectPlacement& p) {
  return made(QuestGoal::create(layerOf(p.parent), p.world, p.position), p.parent);
}

CreatedObject buildParcel(const ObjectPlacement& p) {
  Package* parcel = Package::create(layerOf(p.parent), p.world, p.inactive, p.position);
  return CreatedObject{.node = parcel, .object = parcel};
}
}  // namespace

void registerPickupCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add(object_names::kCoin, buildCoin);
  factory.add(object_names::kTrackGem, buildTrackGem);
  factory.add(object_names::kTrackFuelCanister, buildTrackFuelCanister);
  factory.add(object_names::kQuestGoal, buildQuestGoal);
  factory.add(object_names::kParcel, buildParcel);
}
