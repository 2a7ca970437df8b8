// Entering the garage: its main screen built over ten stored cars, each
// shown as a workbench snapshot (the VEHICLE tab's garage item leads here).
#include <string>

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

bool storeTenCars(benchmark::State& state) {
  if (GaragePartLibrary::getInstance()->getTireList().empty()) {
    state.SkipWithError("the garage data is not in the resources");
    return false;
  }
  const std::string car = R"({"chassis":{"lib":3,"type":0},"parts":[)"
                          R"({"lib":13,"type":1,"px":-0.85,"py":-0.3,"slot":0,"TRACTION":2},)"
                          R"({"lib":13,"type":1,"px":0.9,"py":-0.3,"slot":1,"TRACTION":2},)"
                          R"({"lib":25,"type":2,"px":0.8,"py":0.08,"slot":0,"TORQUE":3}]})"
                          "\n";
  GarageCarStore* store = garageCarStore();
  while (static_cast<int>(store->loadCarList().size()) < kStoredCars) {
    const GarageCarEntry slot = store->addEmptySlot();
    if (!writeFile(slot.key, car)) {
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
  state.counters["slots"] = static_cast<double>(garageCarStore()->loadCarList().size());
}
BENCHMARK(BM_BuildGarageScene)->Unit(benchmark::kMillisecond);

}  // namespace
