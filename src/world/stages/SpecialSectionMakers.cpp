/*
 * Holds one shared table of functions that build the special sections of three stages. The table
 * is filled with the defaults on first use, and callers get a reference to the table itself, so a
 * replaced entry stays in force until the table is reset.
 */
#include "world/stages/SpecialSectionMakers.h"

#include "objects/haunted/HauntedBridge.h"
#include "objects/haunted/HauntedGraveyard.h"
#include "objects/haunted/HauntedPumpkinField.h"
#include "objects/neon/NeonDragon.h"
#include "objects/northpole/NorthpoleField.h"
#include "objects/northpole/NorthpoleRooftops.h"
#include "objects/northpole/NorthpoleWorkshop.h"

namespace {
SpecialSectionMakers defaults() {
  SpecialSectionMakers m;
  m.pumpkinField = [](const SpecialSectionArgs& a) -> GameComponent* {
    return HauntedPumpkinField::create(a.parent, a.world, a.stage, a.layer, a.section, a.start, a.end);
  };
  m.graveyard = [](const SpecialSectionArgs& a) -> GameComponent* {
    return HauntedGraveyard::create(a.parent, a.world, a.stage, a.layer, a.section, a.start, a.end);
  };
  m.bridge = [](const SpecialSectionArgs& a) -> GameComponent* {
    return HauntedBridge::create(a.parent, a.world, a.stage, a.layer, a.section, a.start, a.end);
  };
  m.workshop = [](const SpecialSectionArgs& a) -> GameComponent* {
    return NorthpoleWorkshop::create(a.parent, a.world, a.stage, a.layer, a.section, a.start, a.end);
  };
  m.signField = [](const SpecialSectionArgs& a) -> GameComponent* {
    return NorthpoleField::create(a.parent, a.world, a.stage, a.layer, a.section, a.start, a.end);
  };
  // Of the section makers, the one that forwards firstSection. Its slot returns NorthpoleRooftops,
  // so the lambda keeps that type rather than widening it to GameComponent.
  m.rooftops = [](const SpecialSectionArgs& a) {
    return NorthpoleRooftops::create(a.parent, a.world, a.stage, a.layer, a.section, a.firstSection, a.start, a.end);
  };
  m.dragon = [](cocos2d::CCNode* parent, PhysicsWorld* world) { return NeonDragon::create(parent, world); };
  return m;
}

SpecialSectionMakers& table() {
  static SpecialSectionMakers makers = defaults();
  return makers;
}
}  // namespace

SpecialSectionMakers& specialSectionMakers() { return table(); }

// Assigns into the existing table, so references taken earlier stay valid and see the defaults
// again.
void resetSpecialSectionMakers() { table() = defaults(); }
