/*
 * Gives the shared ObjectFactory its builders for trees, ice shards and section pits. The tree and
 * shard builders return a CreatedObject with its object field filled in, while the pit builder
 * returns a node and so is registered through nodeCreator.
 */
#include "objects/TrackObjectCreators.h"

#include "objects/IceShard.h"
#include "objects/Pit.h"
#include "objects/Tree.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/WorldHost.h"

namespace {
// Block sections lay their pits with half-unit strip columns.
constexpr float kSectionPitStep = 0.5f;

CreatedObject buildTree(const ObjectPlacement& p) {
  CreatedObject made;
  // Tree::create knows these fields by other names: scale is its density factor, hippieVan its
  // scenery flag, and a variant other than 0 selects the Christmas tree.
  made.object = Tree::create(p.parent, p.position, p.physicsWorld, p.body, p.world, p.scale, p.hippieVan, p.variant);
  return made;
}

CreatedObject buildIceShard(const ObjectPlacement& p) {
  CreatedObject made;
  made.object = IceShard::create(p.parent, p.position, p.physicsWorld, p.body, p.world, p.scale, p.variant);
  return made;
}

// The section adds the pit as its own child.
cocos2d::CCNode* buildSectionPit(const ObjectPlacement& p) {
  // Without a host the pit is made with a null parent.
  cocos2d::CCNode* parent = p.host ? static_cast<cocos2d::CCNode*>(p.host->worldContentNode()) : nullptr;
  return Pit::create(p.liquidKind, parent, p.physicsWorld, p.host, kSectionPitStep, p.liquidTexture,
                     p.depth, p.cornerA.x, p.cornerA.y, p.cornerB.x, p.cornerB.y);
}
}  // namespace

void registerTrackObjectCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add(object_names::kTree, buildTree);
  factory.add(object_names::kIceShard, buildIceShard);
  factory.add(object_names::kSectionPit, nodeCreator(buildSectionPit));
}
