// The shop opens on a tap: building its records and list (rebuilt after a
// garage unlock too), and one shop frame with the price push to every
// button and the focus pass.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "gameplay/GameController.h"
#include "menus/IapCatalog.h"
#include "menus/InAppPurchaseMenu.h"
#include "winrt/WindowsTools.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

// Fills the car, purchase and product catalogues in that order. A false return means the harness
// is not ready and none of them was built, so a caller must leave before creating a shop.
bool prepare(benchmark::State& state) {
  if (!menuHarnessReady(state)) return false;
  CarCatalog::build();
  registerIapCatalog();
  WindowsTools::buildProductCatalog();
  return true;
}

void BM_BuildShop(benchmark::State& state) {
  AppDelegate app;
  if (!prepare(state)) return;
  buildEachIteration(state, [] { return InAppPurchaseMenu::create(kShopSectionNone); });
}
BENCHMARK(BM_BuildShop)->Unit(benchmark::kMillisecond);

void BM_ShopLayout(benchmark::State& state) {
  AppDelegate app;
  if (!prepare(state)) return;
  CCPoolManager::sharedPoolManager()->push();
  InAppPurchaseMenu* shop = InAppPurchaseMenu::create(kShopSectionNone);
  // create() hands back an autoreleased object, so this reference has to be taken before the pop,
  // which would otherwise destroy the shop.
  shop->retain();
  CCPoolManager::sharedPoolManager()->pop();
  for (auto _ : state) {
    // A pool for each pass frees that pass's autoreleased objects at once instead of letting them
    // pile up over the iterations. The cost of freeing them is part of the measured time.
    CCPoolManager::sharedPoolManager()->push();
    shop->buildLayout();
    CCPoolManager::sharedPoolManager()->pop();
  }
  shop->release();
}
BENCHMARK(BM_ShopLayout)->Unit(benchmark::kMillisecond);

void BM_ShopFrame(benchmark::State& state) {
  AppDelegate app;
  if (!prepare(state)) return;
  keyboardPresent = true;
  CCPoolManager::sharedPoolManager()->push();
  InAppPurchaseMenu* shop = InAppPurchaseMenu::create(kShopSectionNone);
  // The scene's reference keeps the shop alive past the pop, so no retain is needed here. Removing
  // it from the scene after the loop gives that reference up.
  menuHarness().scene()->addChild(shop);
  CCPoolManager::sharedPoolManager()->pop();
  shop->mFocus = kFocusContent;
  for (auto _ : state) {
    shop->preFrameUpdate(1.0 / 60.0);
    shop->updateShop(1.0f / 60.0f);
  }
  shop->removeFromParentAndCleanup(true);
  // The flag is a global that outlives this benchmark, so it is cleared again for those that run
  // later.
  keyboardPresent = false;
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
