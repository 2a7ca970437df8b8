/*
 * Keeps the stage records in memory: prices, goals, and the player's level and best distances,
 * stored in SaveStore under keys made from the record's id. buildStageInfoList turns two tables
 * into translated records and then loads saved progress over them. The daily challenge is one
 * record holding seven variants, and it passes questions such as goals and icons to the variant
 * that the slot source names at that moment. The vehicle id source has to be set before the list
 * is built, since load gives zeros for vehicles it cannot name.
 */
#include "world/StageInfo.h"

#include <cstring>

#include "cocos2d.h"
#include "foundation/Localization.h"
#include "foundation/SaveStore.h"
#include "foundation/SavedRecords.h"
#include "world/StageSavedRecords.h"

// Owns the records. Once built, the index equals the stage number, because the challenge record 0
// is pushed first and the table follows from 1.
std::vector<std::unique_ptr<StageInfo>> stageInfoList;

namespace {
VehicleIdSource vehicleIdSource = nullptr;

// Constructed during static initialisation for the registration it makes; nothing in this file
// reads it. stageSavedRecords therefore cannot count on the globals of other files being ready.
const SavedRecords::Registration stageRecordsRegistration(SavedRecords::Kind::stages, stageSavedRecords());

bool isVehicleSlot(int vehicle) { return vehicle >= 0 && vehicle < kStageVehicleSlots; }

// Stage desert with a vehicle id of jeep and the suffix _highscore gives desert_jeep_highscore.
// The stage's own best distance sits at desert_highscore, without a vehicle part.
std::string vehicleKey(const std::string& stageId, const std::string& vehicle, const char* suffix) {
  return stageId + "_" + vehicle + suffix;
}
}  // namespace

const std::string* stageVehicleId(int slot) { return vehicleIdSource ? vehicleIdSource(slot) : nullptr; }

// Call this before buildStageInfoList. Records loaded without a source hold zeros per vehicle, and
// a later save with the source set would write those zeros over the stored bests.
void setVehicleIdSource(VehicleIdSource source) { vehicleIdSource = source; }

// A price of 0 unlocks the stage at once, before any load. chestConsumed starts true and gets its
// stored value in load; the two per-vehicle vectors take their full size here, which the slot
// checks below rely on.
StageInfo::StageInfo(int number_, const std::string& id_, const std::string& titleKey_,
                     const std::string& title_, const std::string& description_, int price_,
                     const std::string& iconFile_, int firstGoal_, int goalStep_, int bonusFactor_)
    : id(id_),
      title(title_),
      iconFile(iconFile_),
      titleKey(titleKey_),
      number(number_),
      description(description_),
      price(price_),
      firstGoal(firstGoal_),
      goalStep(goalStep_),
      bonusFactor(bonusFactor_),
      unlocked(price_ == 0),
      vehicleBest(kStageVehicleSlots, 0),
      vehicleJumpRecord(kStageVehicleSlots, 0),
      chestConsumed(true) {}

// With flush true, SaveStore::flush runs after the last value is set. Passing false lets a caller
// save several records and flush once. A slot without a vehicle id has no key, so it is skipped.
void StageInfo::save(bool flush) {
  SaveStore::setInt((id + "_highscore").c_str(), bestDistance);
  SaveStore::setBool((id + "_unlocked").c_str(), unlocked);
  SaveStore::setInt((id + "_level").c_str(), level);
  for (int slot = 0; slot < kStageVehicleSlots; ++slot) {
    if (const std::string* vehicle = stageVehicleId(slot))
      SaveStore::setInt(vehicleKey(id, *vehicle, "_highscore").c_str(),
                        vehicleBest[static_cast<std::size_t>(slot)]);
  }
  SaveStore::setBool((id + "_chestconsumed").c_str(), chestConsumed);
  for (int slot = 0; slot < kStageVehicleSlots; ++slot) {
    if (const std::string* vehicle = stageVehicleId(slot))
      SaveStore::setInt(vehicleKey(id, *vehicle, "_jumprec").c_str(),
                        vehicleJumpRecord[static_cast<std::size_t>(slot)]);
  }
  if (flush) SaveStore::flush();
}

// Replaces the in-memory progress, so changes not yet saved are lost. Missing numbers read as 0
// and missing flags as false. A slot without a vehicle id is set to 0, so a reload leaves no old
// value behind.
void StageInfo::load() {
  bestDistance = SaveStore::getInt((id + "_highscore").c_str(), 0);
  unlocked = SaveStore::getBool((id + "_unlocked").c_str(), false);
  level = SaveStore::getInt((id + "_level").c_str(), 0);
  for (int slot = 0; slot < kStageVehicleSlots; ++slot) {
    const std::string* vehicle = stageVehicleId(slot);
    vehicleBest[static_cast<std::size_t>(slot)] =
        vehicle ? SaveStore::getInt(vehicleKey(id, *vehicle, "_highscore").c_str(), 0) : 0;
  }
  chestConsumed = SaveStore::getBool((id + "_chestconsumed").c_str(), false);
  for (int slot = 0; slot < kStageVehicleSlots; ++slot) {
    const std::string* vehicle = stageVehicleId(slot);
    vehicleJumpRecord[static_cast<std::size_t>(slot)] =
        vehicle ? SaveStore::getInt(vehicleKey(id, *vehicle, "_jumprec").c_str(), 0) : 0;
  }
  // With a fresh save the flag has just been read as false; without this line the free stages
  // would be locked.
  if (price == 0) unlocked = true;
  // Overrides the stored flag, so this stage's chest counts as consumed even with a new save.
  if (id == "countryside") chestConsumed = true;
}

// Goals rise evenly with level: countryside (first 200, step 200) asks for 200 at level 0 and 800
// at level 3.
int StageInfo::getNextLevelDistance() { return goalStep * level + firstGoal; }

// Follows the goal of the current level, so the value changes as soon as setLevel is called.
// Countryside at level 3 gives 800 * 15 + 2500 = 14500.
int StageInfo::getLevelBonus() { return getNextLevelDistance() * bonusFactor + 2500; }

// A slot out of range is logged and answered with 0, which looks the same as a best of 0.
int StageInfo::getVehicleBest(int vehicle) {
  if (!isVehicleSlot(vehicle)) {
    cocos2d::CCLog("StageInfo %s: no vehicle %d", id.c_str(), vehicle);
    return 0;
  }
  return vehicleBest[static_cast<std::size_t>(vehicle)];
}

// Stores metres as given, even if lower than the present best, so the comparison is the caller's.
// The value stays in memory until save.
void StageInfo::setVehicleBest(int vehicle, int metres) {
  if (!isVehicleSlot(vehicle)) {
    cocos2d::CCLog("StageInfo %s: no vehicle %d", id.c_str(), vehicle);
    return;
  }
  vehicleBest[static_cast<std::size_t>(vehicle)] = metres;
}

int StageInfo::getVehicleJumpRecord(int vehicle) const {
  if (!isVehicleSlot(vehicle)) {
    cocos2d::CCLog("StageInfo %s: no vehicle %d", id.c_str(), vehicle);
    return 0;
  }
  return vehicleJumpRecord[static_cast<std::size_t>(vehicle)];
}

void StageInfo::setVehicleJumpRecord(int vehicle, int metres) {
  if (!isVehicleSlot(vehicle)) {
    cocos2d::CCLog("StageInfo %s: no vehicle %d", id.c_str(), vehicle);
    return;
  }
  vehicleJumpRecord[static_cast<std::size_t>(vehicle)] = metres;
}

// The pointer looks into title, so it ends with the record: buildStageInfoList and
// clearStageInfoList both invalidate it.
const char* StageInfo::getTitleText() { return title.c_str(); }
int StageInfo::getLevel() { return level; }
void StageInfo::setLevel(int value) { level = value; }
int StageInfo::getBestDistance() { return bestDistance; }
void StageInfo::setBestDistance(int metres) { bestDistance = metres; }

// Works in memory, so the stored values remain until save is called. The unlock, the chest flag
// and the per-vehicle records are kept.
void StageInfo::resetProgress() {
  bestDistance = 0;
  level = 0;
}

std::string StageInfo::getIconFile() { return iconFile; }
std::string StageInfo::getTitle() { return title; }

// Cuts at the last dot: stage-icon-desert.png becomes stage-icon-desert, and a name without a dot
// comes back whole.
std::string StageInfo::getIconName() {
  const std::size_t dot = iconFile.rfind('.');
  return dot == std::string::npos ? iconFile : iconFile.substr(0, dot);
}

bool StageInfo::isUnlocked() { return unlocked; }

// The variants save first under their own ids, then the group writes its own distance and level.
// Those come after the variants' flushes, so the final flush is needed for them.
void ChallengeStageInfo::save(bool flush) {
  for (auto& variant : variants) variant->save(flush);
  SaveStore::setInt((id + "_highscore").c_str(), bestDistance);
  SaveStore::setInt((id + "_level").c_str(), level);
  if (flush) SaveStore::flush();
}

void ChallengeStageInfo::load() {
  for (auto& variant : variants) variant->load();
  bestDistance = SaveStore::getInt((id + "_highscore").c_str(), 0);
  level = SaveStore::getInt((id + "_level").c_str(), 0);
  // Set and not read, because save stores no such flag for the group.
  unlocked = true;
}

namespace {
ChallengeSlotSource challengeSlotSource = nullptr;
}  // namespace

void setChallengeSlotSource(ChallengeSlotSource source) { challengeSlotSource = source; }

// Asks the source afresh at each call, so the answer can change between two calls. Null when no
// source is set or the slot is negative or past the last variant; slot 0 is challenge_1 and slot 6
// is challenge_7.
StageInfo* ChallengeStageInfo::currentRecord() {
  const int slot = challengeSlotSource ? challengeSlotSource() : -1;
  if (slot < 0 || slot >= static_cast<int>(variants.size())) return nullptr;
  return variants[static_cast<std::size_t>(slot)].get();
}

// Without a current variant the number is -1, as it is for the bonus, the level and the best
// distance; the vehicle best falls back to 0 and the texts to an empty string.
int ChallengeStageInfo::getNextLevelDistance() {
  StageInfo* record = currentRecord();
  return record ? record->getNextLevelDistance() : -1;
}

int ChallengeStageInfo::getLevelBonus() {
  StageInfo* record = currentRecord();
  return record ? record->getLevelBonus() : -1;
}

int ChallengeStageInfo::getVehicleBest(int vehicle) {
  StageInfo* record = currentRecord();
  return record ? record->getVehicleBest(vehicle) : 0;
}

void ChallengeStageInfo::setVehicleBest(int vehicle, int metres) {
  if (StageInfo* record = currentRecord()) record->setVehicleBest(vehicle, metres);
}

const char* ChallengeStageInfo::getTitleText() {
  StageInfo* record = currentRecord();
  return record ? record->getTitleText() : "";
}

int ChallengeStageInfo::getLevel() {
  StageInfo* record = currentRecord();
  return record ? record->getLevel() : -1;
}

int ChallengeStageInfo::getBestDistance() {
  StageInfo* record = currentRecord();
  return record ? record->getBestDistance() : -1;
}

void ChallengeStageInfo::setBestDistance(int metres) {
  if (StageInfo* record = currentRecord()) record->setBestDistance(metres);
}

// Resets the seven variants, whichever is current; the group's own distance and level are left as
// they are.
void ChallengeStageInfo::resetProgress() {
  for (auto& variant : variants) variant->resetProgress();
}

std::string ChallengeStageInfo::getIconFile() {
  StageInfo* record = currentRecord();
  return record ? record->getIconFile() : "";
}

std::string ChallengeStageInfo::getIconName() {
  StageInfo* record = currentRecord();
  return record ? record->getIconName() : "";
}

std::string ChallengeStageInfo::currentTitle() {
  StageInfo* record = currentRecord();
  return record ? record->getTitle() : "";
}

namespace {
// One stage as written in the table. id is the prefix of its save keys, so changing it cuts the
// stage off from stored progress. titleText and description are translated, while titleKey goes
// into the record as it is.
struct StageRow {
  const char* id;
  const char* titleKey;
  const char* titleText;
  int price;
  int firstGoal;
  int goalStep;
  int bonusFactor;
  const char* icon;
  const char* description;
};

// Stages 1..31 in number order.
const StageRow kStages[] = {
    {"countryside", "COUNTRYSIDE", "COUNTRYSIDE", 0, 200, 200, 15, "stage-icon-countryside.png",
     "Unlocked by default"},
    {"seasons", "SEASONS", "SEASONS", 50000, 200, 250, 20, "stage-icon-seasons.png",
     "What a wonderful world, Rusko thinks, and throttles through steep hills of the seasons"},
    {"desert", "DESERT", "DESERT", 35000, 200, 200, 25, "stage-icon-desert.png",
     "Climbing hills in the desert is a must have experience for any hillbilly. In order to "
     "travel to desert you need a trailer and a towing car that can carry your vehicle."},
    {"arctic", "ARCTIC", "ARCTIC", 75000, 200, 200, 30, "stage-icon-arctic.png",
     "Experience the slippery snow conditions! In order to get to the northern parts of Finland "
     "you need a cargo plane that carries the car."},
    {"highway", "HIGHWAY", "HIGHWAY", 125000, 600, 300, 25, "stage-icon-highway.png",
     "Driving a vehicle built for offroad is quite an experience on tarmac surface. In this "
     "level you may get far and fast, but gasoline is a limited resource."},
    {"cave", "CAVE", "CAVE", 150000, 300, 300, 30, "stage-icon-cave.png",
     "Take an adventure into the treasure cave. It's hard to approach the bumps without hitting "
     "the ceiling. Gasoline is a limited resource in a cave."},
    {"moon", "MOON", "MOON", 175000, 200, 300, 40, "stage-icon-moon.png",
     "Go to the place no hillbilly has been ever before. Different gravity allows a whole new "
     "set of tricks to experience!"},
    {"bootcamp", "BOOT CAMP", "BOOT CAMP", 200000, 300, 300, 25, "stage-icon-bootcamp.png",
     "Heads up soldiers! You are now in the Rusko's Boot Camp! Move it, Move it!"},
    {"mars", "MARS", "MARS", 250000, 200, 300, 40, "stage-icon-mars.png",
     "Go even further in our galaxy and explore the Mars. Go through tunnels and experience the "
     "different gravity."},
    {"xmas", "XMAS", "XMAS", 300000, 200, 250, 30, "stage-icon-xmas.png", "Ho ho ho!"},
    {"alienplanet", "ALIEN PLANET", "ALIEN PLANET", 750000, 200, 300, 40,
     "stage-icon-alienplanet.png",
     "It's time to go beyond the galaxy to an alien planet. This slimy sloped planet gives you a "
     "challenge of its own."},
    {"arcticcave", "ARCTIC CAVE", "ARCTIC CAVE", 800000, 200, 300, 40,
     "stage-icon-arctic-cave.png", "Slippery arctic cave is something different to try."},
    {"forest", "FOREST", "FOREST", 850000, 200, 250, 40, "stage-icon-forest.png",
     "The trees arent just for decoration, you'll have to drive through them. Highly upgraded "
     "vehicle recommended!"},
    {"mountain", "MOUNTAIN", "MOUNTAIN", 850000, 200, 250, 40, "stage-icon-cliffs.png",
     "Edgy mountain that is very hard to overcome. Highly upgraded vehicle recommended!"},
    {"ragnarok", "RAGNAROK", "RAGNAROK", 1000000, 200, 250, 30, "stage-icon-ragnarok.png",
     "Mysterious place with tons of challenging surprises."},
    {"mudpool", "MUDPOOL", "MUDPOOL", 1000000, 200, 250, 40, "stage-icon-mud.png",
     "It's time to get dirty!"},
    {"volcano", "VOLCANO", "VOLCANO", 1000000, 200, 250, 40, "stage-icon-volcano.png",
     "DANGER! Lava pits ahead!"},
    {"beach", "BEACH", "BEACH", 1000000, 200, 250, 40, "stage-icon-beach.png",
     "Enjoy the view and feel the ocean breeze at the hilltop in this relaxing map."},
    {"factory", "FACTORY", "FACTORY", 1000000, 200, 250, 40, "stage-icon-factory.png",
     "Packages and conveyor belts all over the place. Eat carrots to get more vitamins!"},
    {"rollercoaster", "ROLLERCOASTER", "ROLLER COASTER", 1200000, 200, 200, 40,
     "stage-icon-rollercoaster.png", "Extremely fast ride only for the bravest drivers."},
    {"night", "NIGHT", "NIGHT", 1200000, 200, 250, 40, "stage-icon-night.png",
     "Driving in pitch black is a real challenge."},
    {"rooftops", "ROOFTOPS", "ROOFTOPS", 1200000, 200, 250, 40, "stage-icon-rooftops.png",
     "Watch out for the gaps between buildings or you may fall off!"},
    {"junkyard", "JUNKYARD", "JUNKYARD", 1400000, 200, 250, 40, "stage-icon-junkyard.png",
     "The local junkyard is full of Rusko's old vehicles"},
    {"construction", "CONSTRUCTION", "CONSTRUCTION", 1400000, 200, 250, 40,
     "stage-icon-construction.png", "Challenging stage even for the most skilled drivers."},
    {"rainbow", "RAINBOW", "RAINBOW", 1500000, 200, 250, 40, "stage-icon-rainbow.png",
     "Extreme stage with many tricky jumps."},
    {"haunted", "HAUNTED", "HAUNTED", 1500000, 200, 250, 40, "stage-icon-haunted.png",
     "Rusko decided to put on his old Halloween costume and go for a ride in the nearby haunted "
     "hills."},
    {"northpole", "NORTHPOLE", "NORTHPOLE", 1500000, 300, 400, 15, "stage-icon-northpole.png",
     "Ho ho hou! Santa is having a big hurry and he asked some help from Rusko to deliver "
     "presents."},
    {"nuclear", "NUCLEAR PLANT", "NUCLEAR PLANT", 1500000, 200, 250, 40, "stage-icon-nuclear.png",
     "Warning! Radioactive materials inside, no trespassing!"},
    {"tricktrack", "ARENA", "ARENA", 1500000, 200, 250, 20, "stage-icon-arena.png",
     "Brooom! It's time to make some awesome jumps and stunts!"},
    {"jungle", "JUNGLE", "JUNGLE", 1500000, 200, 250, 20, "stage-icon-jungle.png",
     "Welcome to the mystic jungle, Rusko!"},
    {"neon", "NEON", "NEON", 1500000, 200, 250, 20, "stage-icon-neon.png",
     "Get back to the 80's!"},
};

struct ChallengeRow {
  const char* id;
  const char* titleKey;
  const char* name;
  const char* description;
  const char* icon;
};

// The order is the slot order that currentRecord uses, so moving a row changes which variant a
// slot means.
const ChallengeRow kChallengeVariants[] = {
    {"challenge_1", "FACTORY\n CHALLENGE", "FACTORY", "This is challenge one",
     "stage-icon-factory.png"},
    {"challenge_2", "BOOT CAMP\n CHALLENGE", "BOOT CAMP", "This is challenge two",
     "stage-icon-bootcamp.png"},
    {"challenge_3", "NUCLEAR PLANT\n CHALLENGE", "NUCLEAR PLANT", "This is challenge three",
     "stage-icon-nuclear.png"},
    {"challenge_4", "COUNTRYSIDE\n CHALLENGE", "COUNTRYSIDE", "This is challenge four",
     "stage-icon-countryside.png"},
    {"challenge_5", "ARENA\n CHALLENGE", "ARENA", "This is challenge five",
     "stage-icon-arena.png"},
    {"challenge_6", "RAGNAROK\n CHALLENGE", "RAGNAROK", "This is challenge six",
     "stage-icon-ragnarok.png"},
    {"challenge_7", "JUNKYARD\n CHALLENGE", "JUNKYARD", "This is challenge seven",
     "stage-icon-junkyard.png"},
};

// Called while the records are built; after a language change their texts stay as they are until
// buildStageInfoList runs again.
std::string tr(const char* key) { return Localization::translate(key); }

std::unique_ptr<ChallengeStageInfo> makeChallengeRecord() {
  auto record = std::make_unique<ChallengeStageInfo>(
      0, "challenge", "CHALLENGE", tr("DAILY CHALLENGE"),
      tr("Brooom! It's time to explore some challenges!"), 200000, "stage-icon-arena.png", 0, 0, 0);
  // The constructor left the record locked because of the 200000 price.
  record->unlocked = true;
  record->chestConsumed = true;
  for (const ChallengeRow& row : kChallengeVariants) {
    // Price 0 makes a variant unlocked. Goals start at 300 and rise by 300, so at level 2 the goal
    // is 900 and the bonus 900 * 30 + 2500 = 29500.
    record->variants.push_back(std::make_unique<StageInfo>(0, row.id, row.titleKey, tr(row.name),
                                                           tr(row.description), 0, row.icon,
                                                           300, 300, 30));
  }
  return record;
}
}  // namespace

// Destroys the previous records first, so pointers from findStageInfo and progress not yet saved
// are gone after a rebuild.
void buildStageInfoList() {
  stageInfoList.clear();
  stageInfoList.push_back(makeChallengeRecord());
  // The table has no number column: a row's position decides it, so a row inserted in the middle
  // renumbers those after it.
  int number = 1;
  for (const StageRow& row : kStages) {
    stageInfoList.push_back(std::make_unique<StageInfo>(
        number++, row.id, row.titleKey, tr(row.titleText), tr(row.description), row.price,
        row.icon, row.firstGoal, row.goalStep, row.bonusFactor));
  }
  for (auto& record : stageInfoList) record->load();
}

void clearStageInfoList() { stageInfoList.clear(); }

// Compares text and searches the top-level records, so challenge gives the group but challenge_1
// gives null. The list keeps ownership of the returned record.
StageInfo* findStageInfo(const char* id) {
  if (id == nullptr) return nullptr;
  for (auto& record : stageInfoList)
    if (record->id == id) return record.get();
  return nullptr;
}
