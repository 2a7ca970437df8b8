/*
 * Makes the stage that selectedStageIndex asks for. createStage sends the challenge number to the
 * registered maker and checks other numbers against the range; makeStage then builds the class,
 * and stageBackgroundFile names the scenery to load into it, if there is one. A stage from the
 * challenge maker is returned as it is, with no background loaded here. The switch, the file table
 * and kLastStageNumber share one numbering and must change together.
 */
#include "world/CreateStage.h"

#include "cocos2d.h"
#include "foundation/GameState.h"
#include "foundation/StageIds.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/stages/SpecialStages.h"
#include "world/stages/ThemedStages.h"

namespace {
// A function-local static is built on first use, so a maker can be registered even during static
// initialization elsewhere.
ChallengeStageMaker& challengeMaker() {
  static ChallengeStageMaker maker;
  return maker;
}

// The formula stages have no constructor of their own: the factory gives
// them their gravity.
template <typename T>
Stage* withGravity(float gravity) {
  Stage* stage = new T();
  stage->gravity = gravity;
  return stage;
}

// Cases without withGravity leave the gravity as the stage's construction set it. A number with no
// case gives null.
Stage* makeStage(int number) {
  switch (number) {
    case 1: return withGravity<StageCountrySide>(-10.0f);
    case 2: return new StageSeasons();
    case 3: return withGravity<StageDesert>(-10.0f);
    case 4: return withGravity<StageArctic>(-10.0f);
    case 5: return withGravity<StageHighway>(-10.0f);
    case 6: return withGravity<StageCave>(-10.0f);
    // The moon and Mars are the exceptions among the gravities given here: -3.5 and -5 against -10
    // for the others.
    case 7: return withGravity<StageMoon>(-3.5f);
    case 8: return new StageBootCamp();
    case 9: return withGravity<StageMars>(-5.0f);
    case 10: return withGravity<StageChristmas>(-10.0f);
    case 11: return withGravity<StageAlienPlanet>(-10.0f);
    case 12: return withGravity<StageArcticCave>(-10.0f);
    case 13: return withGravity<StageForest>(-10.0f);
    case 14: return withGravity<StageMountain>(-10.0f);
    case 15: return new StageRagnarok();
    case 16: return withGravity<StageMudPool>(-10.0f);
    case 17: return withGravity<StageVolcano>(-10.0f);
    case 18: return withGravity<StageBeach>(-10.0f);
    case 19: return new StageFactory();
    case 20: return withGravity<StageRollercoaster>(-10.0f);
    case 21: return withGravity<StageNight>(-10.0f);
    case 22: return new StageRoofTops();
    case 23: return new StageJunkyard();
    case 24: return new StageConstruction();
    case 25: return new StageRainbow();
    case 26: return new StageHaunted();
    case 27: return new StageNorthpole();
    case 28: return new StageNuclear();
    case 29: return new StageTrickTrack();
    case 30: return new StageJungle();
    case 31: return new StageNeon();
    default: return nullptr;
  }
}
}  // namespace

const char* stageBackgroundFile(int number) {
  // Indexed by stage number, so the nulls hold places: slot 2 is null and slot 3 is the desert
  // file. Dropping one would shift the files after it to the wrong stages.
  static const char* const kFiles[kLastStageNumber + 1] = {
      nullptr, "stage_data/countryside_background.json", nullptr, "stage_data/desert_background.json",
      "stage_data/arctic_background.json", "stage_data/highway_background.json", "stage_data/cave_background.json",
      "stage_data/moon_background.json", nullptr, "stage_data/mars_background.json",
      "stage_data/christmas_background.json", "stage_data/alienplanet_background.json",
      "stage_data/arcticcave_background.json", "stage_data/forest_background.json",
      "stage_data/mountain_background.json", nullptr, "stage_data/mudpool_background.json",
      "stage_data/volcano_background.json", "stage_data/beach_background.json", nullptr,
      "stage_data/rollercoaster_background.json", "stage_data/night_background.json",
      "stage_data/rooftops_background.json", "stage_data/junkyard_background.json",
      "stage_data/construction_background.json", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  // Null means either a number outside the table or a stage for which the factory loads no file.
  return number >= 0 && number <= kLastStageNumber ? kFiles[number] : nullptr;
}

void registerChallengeStageMaker(ChallengeStageMaker maker) { challengeMaker() = std::move(maker); }

Stage* createStage() {
  const int number = selectedStageIndex;
  // Tested before the range check and makeStage, because the switch has no case for the challenge.
  if (number == stage_id::kChallenge) {
    if (challengeMaker()) return challengeMaker()();
    cocos2d::CCLog("createStage: no challenge stage is registered");
    return nullptr;
  }
  if (number < 0 || number > kLastStageNumber) {
    cocos2d::CCLog("createStage: no stage number %d", number);
    return nullptr;
  }
  // Not null for 1..31, as each has a case. A new stage needs its case before it gets a table
  // entry, since the line below calls through this pointer.
  Stage* stage = makeStage(number);
  // Scenery behind the road; a stage whose file is missing keeps none.
  if (const char* background = stageBackgroundFile(number)) stage->loadBackgroundFile(background);
  return stage;
}
