#pragma once
// Switching the game's language: the cached tab scenes are dropped, the
// translations loaded, every table with translated texts rebuilt (stages,
// vehicles, achievements, packs) and the language saved with the rest of the
// game data, in that order. Runs in full also for the language already active.
#include <functional>

struct LanguageRebuildSteps {
  std::function<void()> releaseScenes;
  std::function<void(int languageId)> loadLanguage;
  std::function<void()> buildStages;
  std::function<void()> buildVehicles;
  std::function<void()> save;
  std::function<void()> buildAchievements;
  std::function<void()> registerPacks;
};

// The game's own steps.
LanguageRebuildSteps defaultLanguageRebuildSteps();
// The steps switchLanguage runs; tests put recorders here.
extern LanguageRebuildSteps languageRebuildSteps;

void switchLanguage(int languageId);
