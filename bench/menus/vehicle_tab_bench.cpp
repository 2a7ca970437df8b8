// The VEHICLE tab headless over the shipped resources: building the tab with
// the whole catalogue (the loader fades to it), and one carousel frame.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "menus/MainMenuSelectCarLayer.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

void BM_BuildVehicleTab(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  CarCatalog::build();
  buildEachIteration(state, [] { return MainMenuSelectCarLayer::create(); });
}
BENCHMARK(BM_BuildVehicleTab)->Unit(benchmark::kMillisecond);

void BM_VehicleTabFrame(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  CarCatalog::build();
  CCPoolManager::sharedPoolManager()->push();
  MainMenuSelectCarLayer* layer = MainMenuSelectCarLayer::create();
  layer->retain();
  CCPoolManager::sharedPoolManager()->pop();
  float direction = 1.0f;
  for (auto _ : state) {
    // Keep the carousel moving so every frame lays out moving items.
    if (layer->scrollPosition > layer->itemCount - 2) direction = -1.0f;
    if (layer->scrollPosition < 1) direction = 1.0f;
    layer->velocity = 30.0f * direction;
    layer->updateTab(1.0f / 60.0f);
  }
  layer->release();
}
BENCHMARK(BM_VehicleTabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
