// LiveTileNotifier::update with a whole catalogue (34 vehicles, all locked
// and within reach) and 32 stages (half locked, half with a goal ahead):
// every vehicle and stage gives a text, and the store rewrites the container
// under the tile lock, as it does at the end of every save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "foundation/GameState.h"
#include "platform/DataFolders.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/LiveTileNotifier.h"
#include "world/StageInfo.h"

namespace {

void fillCatalogue() {
  if (!carCatalog.empty()) return;
  totalCoins = 20000;
  for (int i = 0; i < CarCatalog::kVehicleCount; ++i) {
    CarInfo car;
    car.id = "vehicle" + std::to_string(i);
    car.displayName = "Vehicle number " + std::to_string(i);
    car.price = 15000 + i * 400;
    carCatalog.push_back(car);
  }
  for (int number = 0; number < 32; ++number) {
    const std::string id = "stage" + std::to_string(number);
    auto stage = std::make_unique<StageInfo>(number, id, id, "Stage " + id, "", 12000 + number * 500, id + ".png", 1000,
                                             250, 10);
    stage->unlocked = number % 2 == 0;
    stage->level = 3;
    stage->bestDistance = 900;
    stageInfoList.push_back(std::move(stage));
  }
}

void BM_LiveTileUpdate(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("veltrax-tile-bench-" + std::to_string(::getpid()));
  platform::ScopedDataRoot scoped(root);
  fillCatalogue();
  LiveTileNotifier* notifier = LiveTileNotifier::getInstance();
  // Every save changes a text here (the coins go up), so every update stores.
  for (auto _ : state) {
    ++totalCoins;
    notifier->update();
  }
  std::size_t texts = 0;
  for (const auto& [kind, list] : notifier->texts()) texts += list.size();
  state.counters["texts"] = static_cast<double>(texts);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LiveTileUpdate)->Unit(benchmark::kMicrosecond);

// The common save: nothing the tile shows has changed.
void BM_LiveTileUpdateUnchanged(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("veltrax-tile-bench-" + std::to_string(::getpid()));
  platform::ScopedDataRoot scoped(root);
  fillCatalogue();
  LiveTileNotifier* notifier = LiveTileNotifier::getInstance();
  notifier->update();
  for (auto _ : state) notifier->update();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LiveTileUpdateUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LiveTileCompose(benchmark::State& state) {
  fillCatalogue();
  for (auto _ : state) benchmark::DoNotOptimize(LiveTileNotifier::compose());
}
BENCHMARK(BM_LiveTileCompose)->Unit(benchmark::kMicrosecond);

}  // namespace
