// The save file's document: what export writes and how import merges it.
#include <json/json.h>

#include <algorithm>
#include <limits>
#include <string>
#include <optional>

#include "foundation/DeviceFamily.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "platform/JsonText.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

// The compact writer gives exactly the file's form: members in byte order,
// no spaces, one final line feed. It is deprecated upstream.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

constexpr const char* kBoosterKey = "vtx1-nitro";

// A member as an int only when it converts cleanly (numbers and booleans do,
// within range); absent, null and other types give nothing. asInt would throw.
std::optional<int> readInt(const Json::Value& object, const char* name) {
  const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
  if (!member || member->isNull() || !member->isConvertibleTo(Json::intValue)) return std::nullopt;
  return member->asInt();
}

std::optional<bool> readBool(const Json::Value& object, const char* name) {
  const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
  if (!member || member->isNull() || !member->isConvertibleTo(Json::booleanValue)) return std::nullopt;
  return member->asBool();
}

// A member object, or null when absent or of another type.
const Json::Value* readObject(const Json::Value& object, const std::string& name) {
  const Json::Value* member = object.find(name.data(), name.data() + name.size());
  return member && member->isObject() ? member : nullptr;
}

void raise(int& value, std::optional<int> candidate, int ceiling = std::numeric_limits<int>::max()) {
  if (candidate && *candidate > value) value = std::max(value, std::min(*candidate, ceiling));
}

Json::Value exportStage(StageInfo& stage) {
  Json::Value object(Json::objectValue);
  object["level"] = stage.getLevel();
  object["unlocked"] = true;
  object["highscore_best"] = stage.getBestDistance();
  Json::Value records(Json::objectValue);
  for (std::size_t i = 0; i < carCatalog.size(); ++i) {
    const int best = stage.getVehicleBest(static_cast<int>(i));
    if (best > 0) records[carCatalog[i].id] = best;
  }
  if (!records.empty()) object["highscore"] = records;
  return object;
}

Json::Value exportCar(const CarInfo& car) {
  Json::Value object(Json::objectValue);
  object["unlocked"] = true;
  for (const CarUpgradeInfo& upgrade : car.upgrades) {
    object[upgrade.key] = upgrade.level;
    object[upgrade.key + "H"] = upgrade.highestLevel;
  }
  return object;
}

void mergeStage(StageInfo& stage, const Json::Value& object) {
  // Without a readable "unlocked" the entry is not ours to trust at all.
  const std::optional<bool> unlocked = readBool(object, "unlocked");
  if (!unlocked) return;
  if (*unlocked && !stage.unlocked) stage.unlocked = true;

  int level = stage.getLevel();
  raise(level, readInt(object, "level"));
  if (level != stage.getLevel()) stage.setLevel(level);
  int best = stage.getBestDistance();
  raise(best, readInt(object, "highscore_best"));
  if (best != stage.getBestDistance()) stage.setBestDistance(best);

  const Json::Value* records = readObject(object, "highscore");
  if (!records) return;
  // The stage keeps one record slot per vehicle of the built-in catalogue.
  const std::size_t slots = std::min(carCatalog.size(), static_cast<std::size_t>(kStageVehicleSlots));
  for (std::size_t i = 0; i < slots; ++i) {
    const int vehicle = static_cast<int>(i);
    int record = stage.getVehicleBest(vehicle);
    raise(record, readInt(*records, carCatalog[i].id.c_str()));
    if (record != stage.getVehicleBest(vehicle)) stage.setVehicleBest(vehicle, record);
  }
}

void mergeCar(CarInfo& car, const Json::Value& object) {
  const std::optional<bool> unlocked = readBool(object, "unlocked");
  if (!unlocked) return;
  if (*unlocked && !car.unlocked) car.unlocked = true;
  // Vehicle code indexes its tables by level: never above the top level.
  for (CarUpgradeInfo& upgrade : car.upgrades) {
    raise(upgrade.level, readInt(object, upgrade.key.c_str()), upgrade.maxLevel);
    raise(upgrade.highestLevel, readInt(object, upgrade.highestKey.c_str()), upgrade.maxLevel);
  }
}

// Parses a whole document; false for anything but a JSON object (very deep
// nesting included: the file is outside data).
bool parseDocument(const char* begin, const char* end, Json::Value& root) {
  std::optional<Json::Value> parsed = platform::parseJson(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  if (!parsed || !parsed->isObject()) return false;
  root = std::move(*parsed);
  return true;
}

}  // namespace

std::string SaveFile::exportJson() {
  Json::Value root(Json::objectValue);
  // A console sets the ad-free flag for everyone; only a purchase is progress.
  root["adfree"] = getDeviceFamily() == kDeviceFamilyConsole ? adFreePurchased : adFreeFlag;
  root["purchaseadfree"] = adFreePurchased;
  root["nitro"] = SaveStore::getInt(kBoosterKey, 0);

  Json::Value stages(Json::objectValue);
  for (const auto& stage : stageInfoList)
    if (stage && stage->unlocked) stages[stage->id] = exportStage(*stage);
  root["stages"] = stages;

  Json::Value cars(Json::objectValue);
  for (const CarInfo& car : carCatalog)
    if (car.unlocked) cars[car.id] = exportCar(car);
  root["cars"] = cars;

  Json::FastWriter writer;
  return writer.write(root);
}


bool SaveFile::isSaveDocument(const std::string& text) {
  Json::Value root;
  return parseDocument(text.data(), text.data() + text.size(), root);
}

void SaveFile::importJson(const char* text) {
  if (!text) return;
  Json::Value root;
  if (!parseDocument(text, text + std::char_traits<char>::length(text), root)) return;

  const std::optional<int> boosters = readInt(root, "nitro");
  if (boosters && *boosters > SaveStore::getInt(kBoosterKey, 0)) {
    SaveStore::setInt(kBoosterKey, *boosters);
    SaveStore::flush();
  }
  if (!adFreeFlag && readBool(root, "adfree").value_or(false)) {
    hideBanners();
    adFreeFlag = true;
  }
  if (!adFreePurchased && readBool(root, "purchaseadfree").value_or(false)) adFreePurchased = true;

  if (const Json::Value* stages = readObject(root, "stages")) {
    for (const auto& stage : stageInfoList)
      if (stage)
        if (const Json::Value* object = readObject(*stages, stage->id)) mergeStage(*stage, *object);
  }
  if (const Json::Value* cars = readObject(root, "cars")) {
    for (CarInfo& car : carCatalog)
      if (const Json::Value* object = readObject(*cars, car.id)) mergeCar(car, *object);
  }

  for (const CarInfo& car : carCatalog) car.save();
  for (const auto& stage : stageInfoList)
    if (stage) stage->save(false);
  SaveStore::flush();
}

#pragma GCC diagnostic pop
