// Which spawners a stage gets at set-up, and where block sections start.
#include <string>
#include <vector>

#include "runworld_support.h"

using namespace runworld_test;

namespace {

// Two tables of stages run against a bare world layer with a stub stage. Each row of the first
// copies an id and six feature flags into that stage, lets createSpawners fill layer->spawners,
// and compares the kinds found there with the row's list. The second makes one block section
// spawner per stage id and reads its startX. In both, the stage's fields are set before any
// spawner is made, since set-up reads them at that moment.
struct KindsCase {
  const char* name;
  int id;
  bool bridges, pits, loops, buildings, blocks, junkyard;
  std::vector<int> kinds;
};

class SpawnerKindsTest : public BareWorld, public ::testing::WithParamInterface<KindsCase> {};

TEST_P(SpawnerKindsTest, StageDecidesTheSpawnersInOrder) {
  const KindsCase& c = GetParam();
  stage->id = c.id;
  stage->bridges = c.bridges;
  stage->pits = c.pits;
  stage->loops = c.loops;
  stage->buildings = c.buildings;
  stage->blocks = c.blocks;
  stage->junkyard = c.junkyard;
  // Only the kinds are compared, so createSpawners runs with no content node at all.
  layer->contentNode = nullptr;
  layer->createSpawners();
  std::vector<int> kinds;
  for (ComponentSpawner* s : layer->spawners) kinds.push_back(s->kind);
  // The whole lists are compared, so a surplus spawner fails as well as a swapped pair: {6, 0} is
  // not {0, 6}.
  EXPECT_EQ(kinds, c.kinds);
}

// Flags do not simply add up: id 24 has pits and buildings but expects the single kind 5, not 1
// and 3. Ids 26, 27 and 31 set no flag, so their kind comes from the id alone.
INSTANTIATE_TEST_SUITE_P(
    Stages, SpawnerKindsTest,
    ::testing::Values(KindsCase{"countryside", 1, true, false, false, false, false, false, {0}},
                      KindsCase{"construction", 24, false, true, false, true, false, false, {5}},
                      KindsCase{"rooftops", 22, false, false, false, true, false, false, {3}},
                      KindsCase{"volcano", 17, false, true, false, false, false, false, {1}},
                      KindsCase{"coaster", 20, false, false, true, false, false, false, {2}},
                      KindsCase{"junkyard", 23, false, false, false, false, false, true, {4}},
                      KindsCase{"haunted", 26, false, false, false, false, false, false, {7}},
                      KindsCase{"northpole", 27, false, false, false, false, false, false, {8}},
                      KindsCase{"neon", 31, false, false, false, false, false, false, {10}},
                      KindsCase{"seasons", 2, false, false, false, false, true, false, {6}},
                      KindsCase{"bridgesAndBlocks", 3, true, false, false, false, true, false, {0, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlockStartCase {
  int id;
  float startX;
};

class BlockStartTest : public BareWorld, public ::testing::WithParamInterface<BlockStartCase> {};

TEST_P(BlockStartTest, BlockSectionsStartByStage) {
  stage->id = GetParam().id;
  stage->blocks = true;
  // The start is fixed at creation: it is read below with no update in between.
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBlockSection);
  EXPECT_FLOAT_EQ(s->startX, GetParam().startX);
}

INSTANTIATE_TEST_SUITE_P(Stages, BlockStartTest,
                         ::testing::Values(BlockStartCase{28, -60.0f}, BlockStartCase{8, -60.0f},
                                           BlockStartCase{19, -60.0f}, BlockStartCase{2, -60.0f},
                                           BlockStartCase{29, -60.0f}, BlockStartCase{0, -60.0f},
                                           BlockStartCase{15, -90.0f}, BlockStartCase{25, -30.0f}));

}  // namespace
