// Opening the workshop: the car on the workbench loaded from its file with
// its parts in their slots, and the part catalogue built with a card for
// every tyre and engine of the shipped library; and the whole workshop
// scene, which the garage and the end of every custom-car run fade to.
#include <vector>

#include "../support/GarageBenchCar.h"
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "foundation/SaveStore.h"
#include "garage/GarageCar.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"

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

// Every part of the library held, as a player late in the game has them:
// each card of the catalogue and each panel shows an owned part.
int holdEveryPart() {
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  std::vector<LibPart*> parts;
  for (LibPart* part : library->getTireList()) parts.push_back(part);
  for (LibPart* part : library->getEngineList()) parts.push_back(part);
  for (LibPart* part : library->getChassisList()) parts.push_back(part);
  for (LibPart* part : parts)
    if (!part->isOwned()) part->cards = 1;
  return static_cast<int>(parts.size());
}

void BM_BuildWorkshopScene(benchmark::State& state) {
  if (!prepare(state)) return;
  AppDelegate app;
  prepareMenuTables();
  const int parts = holdEveryPart();
  setGarageCarSelection(kBenchCar);
  // Past the tutorial: the screen a returning player opens.
  SaveStore::setInt(kTutorialStepKey, kTutorialStart);
  buildEachIteration(state, [] { return MenuGarageWorkshop::scene(); });
  state.counters["parts"] = parts;
}
BENCHMARK(BM_BuildWorkshopScene)->Unit(benchmark::kMillisecond);

}  // namespace
