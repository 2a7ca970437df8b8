// A save of a player who has everything: every vehicle unlocked with five
// upgrades, every stage unlocked with a record for every vehicle. The export
// runs on the game thread at every save; the compress step on the worker.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/SaveFile.h"
#include "platform/SaveCodec.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

void fillEverything() {
  // Both benchmarks call this and the tables are global, so the second call must add nothing;
  // otherwise the save would double in size.
  if (!carCatalog.empty()) return;
  const char* upgradeNames[] = {"engine", "suspension", "tires", "awd", "fuel"};
  for (int i = 0; i < CarCatalog::kVehicleCount; ++i) {
    CarInfo car;
    car.id = "vehicle" + std::to_string(i);
    car.unlocked = true;
    for (const char* name : upgradeNames) {
      CarUpgradeInfo upgrade;
      upgrade.key = car.id + "_" + name;
      upgrade.highestKey = upgrade.key + "H";
      upgrade.maxLevel = 20;
      // Levels cycle through 1 to 20 and so stay within maxLevel: vehicle 0 gets 1, vehicle 19
      // gets 20, vehicle 20 gets 1 again.
      upgrade.level = upgrade.highestLevel = 1 + i % 20;
      car.upgrades.push_back(upgrade);
    }
    carCatalog.push_back(car);
  }
  for (int number = 0; number < 32; ++number) {
    const std::string id = "stage" + std::to_string(number);
    auto stage = std::make_unique<StageInfo>(number, id, id, id, "", 0, id + ".png", 100, 100, 10);
    stage->level = 12;
    stage->bestDistance = 9000 + number;
    // Fills every vehicle slot with a different non-zero record, for example 100 + 3 * 37 = 211
    // for vehicle 3.
    for (int vehicle = 0; vehicle < kStageVehicleSlots; ++vehicle) stage->vehicleBest[vehicle] = 100 + vehicle * 37;
    stageInfoList.push_back(std::move(stage));
  }
}

void BM_ExportEverything(benchmark::State& state) {
  fillEverything();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string json = SaveFile::exportJson();
    // Overwritten on each pass; the tables do not change in the loop, so the last size stands for
    // all of them.
    bytes = json.size();
    benchmark::DoNotOptimize(json);
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportEverything);

void BM_CompressEverything(benchmark::State& state) {
  fillEverything();
  // Exported once, ahead of the loop, so that only the encoding is timed.
  const std::string json = SaveFile::exportJson();
  const platform::SaveCodec& codec = platform::defaultSaveCodec();
  std::size_t packed = 0;
  for (auto _ : state) {
    auto result = codec.encode(json);
    // A failed encode does not stop the benchmark; it shows up as a packed size of 0 if it happens
    // on the last pass.
    packed = result.ok() ? result.value().size() : 0;
    benchmark::DoNotOptimize(result);
  }
  state.counters["packed_bytes"] = static_cast<double>(packed);
  // Throughput is counted in JSON bytes going in, not in packed bytes coming out.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_CompressEverything);

}  // namespace
