// The language dialog appears while the player waits: building it loads the
// 18 names files for the buttons, then the language in use in full again.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "menus/NewLanguageDialog.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

void BM_BuildLanguageDialog(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  prepareMenuTables();
  // From a language other than English every button loads a names file.
  Localization::loadLanguage(Localization::languageById(static_cast<int>(state.range(0))));
  buildEachIteration(state, [] { return NewLanguageDialog::create(); });
}
BENCHMARK(BM_BuildLanguageDialog)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
