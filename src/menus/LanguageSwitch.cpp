/*
 * Holds the replaceable list of steps behind a language change and the one function that runs them
 * in a fixed order; the default steps only forward to the modules that own the scenes, texts,
 * tables and save data.
 */
#include "menus/LanguageSwitch.h"

#include "foundation/Localization.h"
#include "foundation/SaveData.h"
#include "gameplay/AchievementChecks.h"
#include "menus/IapPackInfo.h"
#include "menus/MainMenuLayer.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

LanguageRebuildSteps defaultLanguageRebuildSteps() {
  LanguageRebuildSteps steps;
  steps.releaseScenes = [] { releaseMenuScenes(); };
  steps.loadLanguage = [](int id) { Localization::loadLanguage(Localization::languageById(id)); };
  steps.buildStages = [] { buildStageInfoList(); };
  // The catalogue writes its records before rebuilding them: nothing unsaved is lost.
  steps.buildVehicles = [] { CarCatalog::build(); };
  // "language" is saved with every other key, so the next start loads it.
  steps.save = [] { SaveData::save(true); };
  steps.buildAchievements = [] { buildAchievements(); };
  steps.registerPacks = [] { registerIapCatalog(); };
  return steps;
}

// Filled during static initialisation, which only stores the lambdas; none of them runs before
// switchLanguage does.
LanguageRebuildSteps languageRebuildSteps = defaultLanguageRebuildSteps();

void switchLanguage(int languageId) {
  const LanguageRebuildSteps& steps = languageRebuildSteps;
  // Calling an empty std::function throws, so an unset step is skipped and a replaced list may
  // fill in just some of them.
  if (steps.releaseScenes) steps.releaseScenes();
  // Comes before the builders below because they put translated texts into their tables.
  if (steps.loadLanguage) steps.loadLanguage(languageId);
  if (steps.buildStages) steps.buildStages();
  if (steps.buildVehicles) steps.buildVehicles();
  if (steps.save) steps.save();
  if (steps.buildAchievements) steps.buildAchievements();
  if (steps.registerPacks) steps.registerPacks();
}
