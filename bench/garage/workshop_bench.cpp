// Opening the workshop: the car on the workbench loaded from its file with
// its parts in their slots, and the part catalogue built with a card for
// every tyre and engine of the shipped library.
#include "../support/GarageBenchCar.h"
#include "../support/MenuBench.h"
#include "garage/GarageCar.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GaragePartMenu.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

constexpr const char* kBenchCar = "GARAGE_CAR_1";

bool prepare(benchmark::State& state) {
  if (!menuHarnessReady(state)) return false;
  if (languageTable.empty()) Localization::registerLanguages();
  if (GaragePartLibrary::getInstance()->getTireList().empty()) {
    state.SkipWithError("the garage data is not in the resources");
    return false;
  }
  if (!writeFile(kBenchCar, kBenchCarJson)) {
    state.SkipWithError("cannot write the car file");
    return false;
  }
  return true;
}

void BM_LoadWorkbenchCar(benchmark::State& state) {
  if (!prepare(state)) return;
  buildEachIteration(state, [] { return GarageCar::create(kBenchCar, nullptr, false); });
}
BENCHMARK(BM_LoadWorkbenchCar)->Unit(benchmark::kMicrosecond);

void BM_BuildPartCatalogue(benchmark::State& state) {
  if (!prepare(state)) return;
  buildEachIteration(state, [] { return GaragePartMenu::create(nullptr); });
}
BENCHMARK(BM_BuildPartCatalogue)->Unit(benchmark::kMillisecond);

void BM_OpenWorkshop(benchmark::State& state) {
  if (!prepare(state)) return;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    GarageCar* car = GarageCar::create(kBenchCar, nullptr, false);
    GaragePartMenu* catalogue = GaragePartMenu::create(nullptr);
    benchmark::DoNotOptimize(car);
    benchmark::DoNotOptimize(catalogue);
    CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_OpenWorkshop)->Unit(benchmark::kMillisecond);

}  // namespace
