// Every kind the world and the run ask the object factory for has a creator
// once a run's set-up has registered the level objects: the spawners' track
// components, the run's pick-ups and scenery, the words of terrain blocks
// and scene files, the section extras, the season backdrops and the special
// stages' sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/ComponentSpawner.h"
#include "gameplay/sensors/SensorCreators.h"
#include "objects/ObjectKinds.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

namespace {

namespace names = object_names;

TEST(ObjectKinds, EveryKindAskedForHasACreatorAfterTheRunsRegistration) {
  registerObjectKinds();
  registerSensorCreators();
  std::vector<std::string> asked = {
      names::kCoin,         names::kTrackGem,      names::kTrackFuelCanister, names::kQuestGoal,
      names::kTree,         names::kIceShard,      names::kParcel,            names::kSectionPit,
      names::kDoorBarrelStack, names::kWeather,    names::kSeasonSwapper,     names::kPumpkinField,
      names::kGraveyard,    names::kHauntedBridge, names::kWorkshop,          names::kSignField,
      names::kRooftops,     names::kNeonDragon};
  for (int kind = ComponentSpawner::kBridge; kind <= ComponentSpawner::kNeonSection; ++kind)
    if (*ComponentSpawner::factoryName(kind)) asked.push_back(ComponentSpawner::factoryName(kind));
  asked.insert(asked.end(), sectionObjectNames().begin(), sectionObjectNames().end());
  asked.insert(asked.end(), sceneObjectFragments().begin(), sceneObjectFragments().end());
  for (const std::string& name : asked) EXPECT_TRUE(ObjectFactory::shared().has(name)) << name;
}

TEST(ObjectKinds, SpawnerKindsNameTheirComponentsAndStageMadeSectionsNone) {
  const struct {
    int kind;
    const char* name;
  } cases[] = {
      {ComponentSpawner::kBridge, names::kBridge},
      {ComponentSpawner::kPit, names::kTrackPit},
      {ComponentSpawner::kLoop, names::kLoop},
      {ComponentSpawner::kBuilding, names::kBuilding},
      {ComponentSpawner::kJunkyard, names::kJunkyardPiece},
      {ComponentSpawner::kConstruction, names::kConstructionSite},
      {ComponentSpawner::kBlockSection, names::kBlockSection},
      {ComponentSpawner::kHauntedSection, ""},
      {ComponentSpawner::kNorthpoleSection, ""},
      {ComponentSpawner::kUnused, ""},
      {ComponentSpawner::kNeonSection, ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(ComponentSpawner::factoryName(c.kind), c.name) << c.kind;
}

}  // namespace
