// Entering the garage: its main screen built over ten stored cars, each
// shown as a workbench snapshot (the VEHICLE tab's garage item leads here).
#include <string>

#include "../support/GarageBenchCar.h"
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/MenuGarageMain.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

constexpr int kStoredCars = 10;

// Tops the store up to kStoredCars, so one that already holds that many is left as it is. When
// this returns false the skip is already reported to state, and the caller only has to return.
bool storeTenCars(benchmark::State& state) {
  if (GaragePartLibrary::getInstance()->getTireList().empty()) {
    state.SkipWithError("the garage data is not in the resources");
    return false;
  }
  GarageCarStore* store = garageCarStore();
  // The list is loaded again on each pass, so the loop ends on what the store reports, not on a
  // tally of files written.
  while (static_cast<int>(store->loadCarList().size()) < kStoredCars) {
    const GarageCarEntry slot = store->addEmptySlot();
    if (!writeFile(slot.key, kBenchCarJson)) {
      state.SkipWithError("cannot write a car file");
      return false;
    }
  }
  return true;
}

void BM_BuildGarageScene(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  prepareMenuTables();
  if (!storeTenCars(state)) return;
  buildEachIteration(state, [] { return MenuGarageMain::scene(); });
  // Read back from the store, since one that began with more than ten cars keeps them all.
  state.counters["slots"] = static_cast<double>(garageCarStore()->loadCarList().size());
}
BENCHMARK(BM_BuildGarageScene)->Unit(benchmark::kMillisecond);

}  // namespace
