// What the haunted objects read of the run through the world's host: the
// road's height only once the run has a stage, asked without accumulating
// the components' offsets, and the run's car.
#include <gtest/gtest.h>

#include <vector>

#include "objects/haunted/HauntedWorldAccess.h"
#include "vehicles/core/PlayerCar.h"
#include "world/fake_world_host.h"
#include "world/plain_stage.h"

namespace {

struct TerrainQuery {
  float x;
  bool raw;
  bool accumulate;
};

// A run that answers a sloped road and records each ground query.
class RoadHost : public world_test::FakeWorldHost {
 public:
  Stage* runStage() const override { return stage; }
  PlayerCar* runVehicle() const override { return car; }
  float getTerrainHeight(float x, bool raw, bool accumulate) override {
    queries.push_back({x, raw, accumulate});
    return 2.0f * x + 1.0f;
  }
  Stage* stage = nullptr;
  PlayerCar* car = nullptr;
  std::vector<TerrainQuery> queries;
};

TEST(HauntedWorldAccessTest, TheGroundComesFromTheHostOnlyOnceTheRunHasAStage) {
  struct Case {
    const char* name;
    bool host;
    bool stage;
    float expected;
  };
  const Case cases[] = {
      {"no run", false, false, 0.0f},
      {"a run before its stage", true, false, 0.0f},
      {"a run with its stage", true, true, 7.0f},
  };
  PlainStage stage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadHost road;
    if (c.stage) road.stage = &stage;
    EXPECT_FLOAT_EQ(haunted::groundAt(c.host ? &road : nullptr, 3.0f), c.expected);
    ASSERT_EQ(road.queries.size(), c.stage ? 1u : 0u);
    if (!c.stage) continue;
    // The objects' question never moves the later road (no accumulation).
    EXPECT_FLOAT_EQ(road.queries[0].x, 3.0f);
    EXPECT_FALSE(road.queries[0].raw);
    EXPECT_FALSE(road.queries[0].accumulate);
  }
}

TEST(HauntedWorldAccessTest, TheVehicleIsTheRunsCarAndNoneWithoutARun) {
  PlayerCar car;
  RoadHost road;
  EXPECT_EQ(haunted::vehicleOf(&road), nullptr);
  road.car = &car;
  EXPECT_EQ(haunted::vehicleOf(&road), &car);
  EXPECT_EQ(haunted::vehicleOf(nullptr), nullptr);
}

}  // namespace
