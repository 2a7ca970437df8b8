/*
 * Carries stage progress between the records in stageInfoList and a JSON object that holds one
 * entry per stage id. Export writes the unlocked records, and merging folds a file's entries into
 * the live list, so with an empty list both do nothing. Vehicle records travel under catalogue ids
 * rather than slot numbers.
 */
#include "world/StageSavedRecords.h"

#include <optional>
#include <string>

#include "foundation/SaveFileMembers.h"
#include "world/StageInfo.h"

namespace {

Json::Value exportStage(StageInfo& stage) {
  Json::Value object(Json::objectValue);
  object["level"] = stage.getLevel();
  object["unlocked"] = true;
  object["highscore_best"] = stage.getBestDistance();
  Json::Value records(Json::objectValue);
  // The first slot without an id ends the walk, so a gap in the catalogue would hide every later
  // slot. Records of 0 are left out.
  for (int slot = 0; const std::string* vehicle = stageVehicleId(slot); ++slot) {
    const int best = stage.getVehicleBest(slot);
    if (best > 0) records[*vehicle] = best;
  }
  if (!records.empty()) object["highscore"] = records;
  return object;
}

// An "unlocked" of false never locks a stage again, and the setters run only when the merged value
// differs from the current one.
void mergeStage(StageInfo& stage, const Json::Value& object) {
  // Without a readable "unlocked" the entry is not ours to trust at all.
  const std::optional<bool> unlocked = SaveFileMembers::readBool(object, "unlocked");
  if (!unlocked) return;
  if (*unlocked && !stage.unlocked) stage.unlocked = true;

  int level = stage.getLevel();
  SaveFileMembers::raise(level, SaveFileMembers::readInt(object, "level"));
  if (level != stage.getLevel()) stage.setLevel(level);
  int best = stage.getBestDistance();
  SaveFileMembers::raise(best, SaveFileMembers::readInt(object, "highscore_best"));
  if (best != stage.getBestDistance()) stage.setBestDistance(best);

  const Json::Value* records = SaveFileMembers::readObject(object, "highscore");
  if (!records) return;
  // The stage keeps one record slot per vehicle of the built-in catalogue.
  for (int slot = 0; slot < kStageVehicleSlots; ++slot) {
    const std::string* vehicle = stageVehicleId(slot);
    if (!vehicle) break;
    int record = stage.getVehicleBest(slot);
    SaveFileMembers::raise(record, SaveFileMembers::readInt(*records, vehicle->c_str()));
    if (record != stage.getVehicleBest(slot)) stage.setVehicleBest(slot, record);
  }
}

}  // namespace

SavedRecords::Handlers stageSavedRecords() {
  SavedRecords::Handlers handlers;
  handlers.write = [] {
    for (const auto& stage : stageInfoList)
      if (stage) stage->save(false);
  };
  handlers.fileMember = "stages";
  handlers.exportMember = [] {
    Json::Value stages(Json::objectValue);
    for (const auto& stage : stageInfoList)
      if (stage && stage->unlocked) stages[stage->id] = exportStage(*stage);
    return stages;
  };
  handlers.mergeMember = [](const Json::Value& stages) {
    // The walk goes over the live list, so file entries with an unknown id are ignored and stages
    // without an entry keep their progress.
    for (const auto& stage : stageInfoList)
      if (stage)
        if (const Json::Value* object = SaveFileMembers::readObject(stages, stage->id)) mergeStage(*stage, *object);
  };
  return handlers;
}
