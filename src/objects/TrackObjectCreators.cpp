#include "objects/TrackObjectCreators.h"

#include "objects/IceShard.h"
#include "objects/ObjectCreators.h"
#include "objects/Pit.h"
#include "objects/SectionObjectCreators.h"
#include "objects/Tree.h"
#include "world/GameContentNode.h"
#include "world/WorldHost.h"

namespace {
// Block sections lay their pits with half-unit strip columns.
constexpr float kSectionPitStep = 0.5f;
}

void registerTrackObjectCreators() {
  if (!hasObjectCreator(ObjectKind::tree))
    registerObjectCreator(ObjectKind::tree, [](const ObjectPlacement& p) {
      return CreatedObject{nullptr, Tree::create(p.parent, p.position, p.physicsWorld, p.body, p.world, p.scale,
                                                 p.hippieVan, p.variant)};
    });
  if (!hasObjectCreator(ObjectKind::iceShard))
    registerObjectCreator(ObjectKind::iceShard, [](const ObjectPlacement& p) {
      return CreatedObject{nullptr,
                           IceShard::create(p.parent, p.position, p.physicsWorld, p.body, p.world, p.scale, p.variant)};
    });
  if (!hasSectionObjectCreator(kSectionPit))
    registerSectionObjectCreator(kSectionPit, [](const SectionObjectPlacement& p) {
      // The section adds the pit as its own child.
      WorldHost* host = worldHostOf(p.layer);
      cocos2d::CCNode* parent = host ? host->worldContentNode() : nullptr;
      Pit* pit = Pit::create(p.liquidKind, parent, p.physicsWorld, host, kSectionPitStep, p.liquidTexture, p.depth,
                             p.cornerA.x, p.cornerA.y, p.cornerB.x, p.cornerB.y);
      return CreatedObject{pit, nullptr};
    });
}
