#include "garage/GarageCarStore.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "cocos2d.h"
#include "foundation/Localization.h"
#include "foundation/SaveStore.h"
#include "garage/GarageCar.h"
#include "garage/GarageCarDef.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "platform/DebugOutput.h"
#include "platform/JsonText.h"

namespace {

const char* const kSelectionKey = "garage_car_selection";
// Names longer than this are cut to kKeptNameBytes when the index is read.
constexpr std::size_t kLongestName = 50;
constexpr std::size_t kKeptNameBytes = 49;
constexpr int kLargestKeyNumber = 999999999;  // nine digits: the longest key

std::string stringMember(const Json::Value& object, const char* name) {
  const Json::Value* found = object.find(name, name + std::char_traits<char>::length(name));
  return found && found->isString() ? found->asString() : std::string();
}

// The number after the key's last "_", read like atoi; 0 when there is none.
int keyNumber(const std::string& key) {
  const std::size_t underscore = key.rfind('_');
  const std::string tail = underscore == std::string::npos ? key : key.substr(underscore + 1);
  if (tail.empty()) return 0;
  const long long value = std::strtoll(tail.c_str(), nullptr, 10);
  if (value >= INT_MAX || value <= INT_MIN) return 0;
  return static_cast<int>(value);
}

std::string keyOfNumber(int number) { return kCarKeyPrefix + std::to_string(number); }

}  // namespace

GarageCarEntry::GarageCarEntry() : key(kNewCarKey), name(Localization::translate("NEW CAR")) {}

GarageCarEntry::GarageCarEntry(std::string key, std::string name, std::string flag)
    : key(std::move(key)), name(std::move(name)), flag(std::move(flag)) {}

std::string cutOnCharacterBoundary(const std::string& name, std::size_t maxBytes) {
  if (name.size() <= maxBytes) return name;
  std::size_t cut = maxBytes;
  // Step back over at most three continuation bytes to the character's start.
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++back) --cut;
  if ((static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) cut = maxBytes;  // not UTF-8 anyway
  return name.substr(0, cut);
}

// --- list ----------------------------------------------------------------------

std::vector<GarageCarEntry> GarageCarStore::loadCarList() {
  entries.clear();
  loaded = true;
  if (!garageFileExists(kGarageIndexFile)) {
    useDefaultSlot();
  } else if (!indexFromJson(readFile(kGarageIndexFile)) || entries.empty()) {
    // Never an empty list over the cars on disk: keep the file, list the cars.
    entries.clear();
    moveDamagedFileAside(kGarageIndexFile);
    rebuildFromCarFiles();
  }
  fixDuplicateKeys();
  // A save killed between a car file and the index leaves a car the index
  // does not show; it is listed again before any new key is handed out.
  if (listUnlistedCars(true)) writeIndex();
  return entries;
}

void GarageCarStore::ensureLoaded() {
  if (!loaded) loadCarList();
}

void GarageCarStore::useDefaultSlot() {
  GarageCarEntry entry(kDefaultCarKey, Localization::translate("NEW CAR"), "");
  for (LibChassis* chassis : GaragePartLibrary::getInstance()->getChassisList()) {
    if (chassis->isDefault) {
      entry.name = chassis->getTitleText();
      break;
    }
  }
  entries.push_back(std::move(entry));
}

namespace {

// The car files in the writable path: DEFAULTCAR first, then by number.
std::vector<std::string> carFilesOnDisk() {
  std::vector<std::pair<int, std::string>> keys;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(makeWritablePath(""), error)) {
    const std::string name = file.path().filename().string();
    if (name == kDefaultCarKey) {
      keys.emplace_back(-1, name);
    } else if (name != kNewCarKey && isCarKey(name)) {
      keys.emplace_back(keyNumber(name), name);
    }
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> names;
  for (auto& [number, key] : keys) names.push_back(std::move(key));
  return names;
}

}  // namespace

void GarageCarStore::rebuildFromCarFiles() {
  for (const std::string& key : carFilesOnDisk()) {
    GarageCarDef car;
    if (car.loadFromFile(key)) {
      entries.emplace_back(key, slotNameForChassis(car.chassisDef.getId()), "");
    } else {
      moveDamagedFileAside(key);
    }
  }
  if (entries.empty()) {
    useDefaultSlot();
    return;
  }
  writeIndex();
}

bool GarageCarStore::listUnlistedCars(bool logEach) {
  bool changed = false;
  const auto filledSlotOf = [this](const std::string& key) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key && !e.isEmpty(); });
  };
  for (const std::string& key : carFilesOnDisk()) {
    if (filledSlotOf(key)) continue;
    GarageCarDef car;
    if (!car.loadFromFile(key)) continue;  // not a car: nothing to show, and no new key takes its name
    const std::string name = slotNameForChassis(car.chassisDef.getId());
    const auto emptySlot = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
    if (emptySlot != entries.end()) {
      emptySlot->flag.clear();
      emptySlot->name = name;
    } else {
      entries.emplace_back(key, name, "");
    }
    if (logEach) platform::logWarning("garage: " + key + " holds a car the index did not show; listed again");
    changed = true;
  }
  // The workbench's scratch car of a session that ended before the car had
  // its slot: it gets one now.
  if (holdsCar(kNewCarKey)) {
    GarageCarDef car;
    car.loadFromFile(kNewCarKey);
    const std::string key = nextCarKey();
    renameNewCarFile(key);
    if (holdsCar(key) && !garageFileExists(kNewCarKey)) {
      entries.emplace_back(key, slotNameForChassis(car.chassisDef.getId()), "");
      if (logEach) platform::logWarning("garage: the unsaved workbench car is kept as " + key);
      changed = true;
    }
  }
  return changed;
}

std::string GarageCarStore::slotNameForChassis(int chassisId) const {
  if (LibChassis* chassis = GaragePartLibrary::getInstance()->findChassis(chassisId)) return chassis->getTitleText();
  return Localization::translate("MY CAR");
}

GarageCarEntry GarageCarStore::addEmptySlot() {
  ensureLoaded();
  entries.emplace_back(nextCarKey(), Localization::translate("MY CAR"), kEmptySlotFlag);
  writeIndex();
  return entries.back();
}

void GarageCarStore::saveGarageCarToSlot(GarageCar* car) {
  if (!car) return;
  ensureLoaded();
  std::string key = car->getName();
  if (!isCarKey(key)) {
    platform::logWarning("garage: a car named \"" + key + "\" has no slot");
    return;
  }
  const std::string name = slotNameForChassis(car->getChassisId());
  bool changed = false;
  if (key == kNewCarKey) {
    key = nextCarKey();
    renameNewCarFile(key);
    car->setName(key);
    car->save();
    entries.emplace_back(key, name, "");
    changed = true;
  }
  for (GarageCarEntry& entry : entries) {
    if (entry.key == key && entry.isEmpty()) {
      entry.flag.clear();
      entry.name = name;
      changed = true;
    }
  }
  if (changed) writeIndex();
}

GarageCarEntry* GarageCarStore::resetSlot(const std::string& key) {
  ensureLoaded();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.key == key; });
  if (found == entries.end()) return nullptr;
  // A file that holds no car is kept aside; a car is deleted with its slot.
  if (keepDamagedCarFile(key)) removeFile(key);
  removeFile(key + ".png");
  found->flag = kEmptySlotFlag;
  found->name = Localization::translate("EMPTY SLOT");
  if (key == kDefaultCarKey) found->key = nextCarKey();
  writeIndex();
  return &*found;
}

bool GarageCarStore::renameCar(const std::string& key, const std::string& name) {
  ensureLoaded();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.key == key; });
  if (found == entries.end()) return false;
  found->name = name;
  writeIndex();
  return true;
}

// --- keys ----------------------------------------------------------------------

int GarageCarStore::highestCarNumber() const {
  int highest = 0;
  for (const GarageCarEntry& entry : entries) {
    if (!entry.key.empty() && entry.key.back() == '_') continue;
    highest = std::max(highest, keyNumber(entry.key));
  }
  return highest;
}

namespace {

// A name no new slot may take: a file of that name, its picture, or the
// damaged file kept aside under it is there.
bool nameTakenOnDisk(const std::string& key) {
  return garageFileExists(key) || garageFileExists(key + ".png") || garageFileExists(key + ".bad");
}

}  // namespace

std::string GarageCarStore::nextCarKey() const {
  for (int number = highestCarNumber() + 1; number > 0 && number <= kLargestKeyNumber; ++number)
    if (!nameTakenOnDisk(keyOfNumber(number))) return keyOfNumber(number);
  // The numbers ran out of digits (an edited index): take the lowest free one.
  std::set<std::string> used;
  for (const GarageCarEntry& entry : entries) used.insert(entry.key);
  for (int number = 1; number < kLargestKeyNumber; ++number) {
    const std::string key = keyOfNumber(number);
    if (!used.count(key) && !nameTakenOnDisk(key)) return key;
  }
  return keyOfNumber(kLargestKeyNumber);
}

void GarageCarStore::fixDuplicateKeys() {
  bool changed = false;
  for (std::size_t a = 0; a < entries.size(); ++a) {
    if (!isCarKey(entries[a].key)) {
      platform::logWarning("garage: the slot key \"" + entries[a].key + "\" is no car key; the slot is emptied");
      entries[a].key = nextCarKey();
      entries[a].flag = kEmptySlotFlag;
      changed = true;
    }
  }
  // Of slots sharing a key, the last one that holds a car keeps it (the last
  // one when none does); the others become empty slots with fresh keys.
  std::map<std::string, std::size_t> keeper;
  for (std::size_t a = 0; a < entries.size(); ++a) {
    const auto found = keeper.find(entries[a].key);
    if (found == keeper.end() || !entries[a].isEmpty() || entries[found->second].isEmpty())
      keeper[entries[a].key] = a;
  }
  const std::vector<GarageCarEntry> before = entries;
  for (std::size_t a = 0; a < entries.size(); ++a) {
    if (keeper.at(before[a].key) == a) continue;
    entries[a].key = nextCarKey();
    entries[a].flag = kEmptySlotFlag;
    changed = true;
  }
  if (changed) writeIndex();
}

// --- index file ----------------------------------------------------------------

std::string GarageCarStore::indexToJson() const {
  Json::Value list(Json::arrayValue);
  for (const GarageCarEntry& entry : entries) {
    Json::Value slot(Json::objectValue);
    slot["key"] = entry.key;
    slot["name"] = entry.name;
    slot["flag"] = entry.flag;
    list.append(slot);
  }
  Json::Value root(Json::objectValue);
  root["garage_car"] = list;
  Json::FastWriter writer;
  return writer.write(root);
}

bool GarageCarStore::indexFromJson(const std::string& text) {
  const std::optional<Json::Value> root = platform::parseJson(text);
  if (!root || !root->isObject()) return false;
  const Json::Value* list = root->find("garage_car", "garage_car" + std::char_traits<char>::length("garage_car"));
  if (!list || !list->isArray()) return false;
  for (const Json::Value& element : *list) {
    if (!element.isObject()) continue;
    GarageCarEntry entry(stringMember(element, "key"), stringMember(element, "name"), stringMember(element, "flag"));
    if (entry.name.size() > kLongestName) {
      entry.name = cutOnCharacterBoundary(entry.name, kKeptNameBytes);
      nameWasCut = true;
    }
    entries.push_back(std::move(entry));
  }
  if (nameWasCut) {
    writeIndex();
    nameWasCut = false;
  }
  return true;
}

void GarageCarStore::writeIndex() { writeFile(kGarageIndexFile, indexToJson()); }

// --- process-wide --------------------------------------------------------------

GarageCarStore* garageCarStore() {
  static GarageCarStore* store = new GarageCarStore();  // lives to the end of the process
  return store;
}

void saveGarageCarToSlot(GarageCarStore* store, GarageCar* car) {
  if (store) store->saveGarageCarToSlot(car);
}

std::string getGarageCarSelection() {
  const std::string key = SaveStore::getString(kSelectionKey, "");
  return key.empty() || isCarKey(key) ? key : std::string();
}

void setGarageCarSelection(const std::string& key) {
  SaveStore::setString(kSelectionKey, key);
  if (!SaveStore::flush()) platform::logWarning("garage: the selected slot could not be stored");
}
