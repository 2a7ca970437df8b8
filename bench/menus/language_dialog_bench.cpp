// The language dialog appears while the player waits: building it loads the
// 18 names files for the buttons, then the language in use in full again.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/Localization.h"
#include "menus/NewLanguageDialog.h"

using namespace cocos2d;

namespace {

void BM_BuildLanguageDialog(benchmark::State& state) {
  static PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  AppDelegate app;
  if (languageTable.empty()) Localization::registerLanguages();
  // From a language other than English every button loads a names file.
  Localization::loadLanguage(Localization::languageById(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    NewLanguageDialog* dialog = NewLanguageDialog::create();
    benchmark::DoNotOptimize(dialog);
    CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_BuildLanguageDialog)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
