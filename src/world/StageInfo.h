#pragma once
// The catalogue entry and saved progress of one stage: id, translated title
// and description, icon, unlock price, level goals and bonus, unlock state
// and the records per vehicle, kept under "<id>_..." keys of the store.
#include <array>
#include <memory>
#include <string>
#include <vector>

// Both per-vehicle lists always hold one entry per catalogue vehicle.
inline constexpr int kStageVehicleSlots = 34;

class StageInfo {
 public:
  StageInfo(int number, const std::string& id, const std::string& titleKey,
            const std::string& title, const std::string& description, int price,
            const std::string& iconFile, int firstGoal, int goalStep, int bonusFactor);
  virtual ~StageInfo() = default;

  // Writes every key; flushes the store only when asked.
  virtual void save(bool flush = false);
  // Reads every key back; a free stage is always unlocked and the country
  // side's chest always counts as taken.
  virtual void load();
  // Distance of the next level goal, in metres.
  virtual int getNextLevelDistance();
  // Coins paid when that goal is reached.
  virtual int getLevelBonus();
  // Per-vehicle records: outside 0..33 a read answers 0 and a write does
  // nothing (logged), whatever index the caller brings.
  virtual int getVehicleBest(int vehicle);
  virtual void setVehicleBest(int vehicle, int metres);
  virtual const char* getTitleText();
  virtual int getLevel();
  virtual void setLevel(int level);
  virtual int getBestDistance();
  virtual void setBestDistance(int metres);
  virtual void resetProgress();
  virtual std::string getIconFile();
  virtual std::string getTitle();
  // The icon file without its extension (everything before the last ".").
  virtual std::string getIconName();
  virtual bool isUnlocked();

  std::string getId() const { return id; }
  int getVehicleJumpRecord(int vehicle) const;
  void setVehicleJumpRecord(int vehicle, int metres);

  std::string id;
  std::string title;
  std::string iconFile;
  std::string titleKey;
  int bestDistance = 0;
  int level = 0;
  int number = 0;
  std::string description;
  int price = 0;
  int firstGoal = 0;
  int goalStep = 0;
  int bonusFactor = 0;
  bool unlocked = false;
  std::vector<int> vehicleBest;
  std::vector<int> vehicleJumpRecord;
  bool chestConsumed = true;
};

// The daily challenge's record (number 0): its seven variant records, one
// per challenge slot, saved and loaded first, then its own best distance and
// level. Most questions are answered by today's variant (the current one);
// without one they get a neutral answer. Title, unlock state and setLevel
// stay the outer record's.
class ChallengeStageInfo : public StageInfo {
 public:
  using StageInfo::StageInfo;

  void save(bool flush = false) override;
  void load() override;
  int getNextLevelDistance() override;
  int getLevelBonus() override;
  int getVehicleBest(int vehicle) override;
  void setVehicleBest(int vehicle, int metres) override;
  const char* getTitleText() override;
  int getLevel() override;
  int getBestDistance() override;
  void setBestDistance(int metres) override;
  // Clears every variant; the outer record's own best and level stay.
  void resetProgress() override;
  std::string getIconFile() override;
  std::string getIconName() override;

  // Today's variant title ("JUNKYARD"), or "" without a current variant.
  std::string currentTitle();
  // The variant of today's slot, or null when the slot is outside the list.
  StageInfo* currentRecord();

  std::vector<std::unique_ptr<StageInfo>> variants;
};

// Where the challenge record learns today's slot; the daily challenge
// registers it. Without a source there is no current variant.
using ChallengeSlotSource = int (*)();
void setChallengeSlotSource(ChallengeSlotSource source);

// The catalogue id of a vehicle slot: the stem of the slot's saved keys;
// null where the catalogue has no vehicle, so a slot without an id is
// neither saved nor loaded. The vehicle catalogue installs its answer;
// without one there are no per-vehicle keys.
const std::string* stageVehicleId(int slot);
using VehicleIdSource = const std::string* (*)(int slot);
void setVehicleIdSource(VehicleIdSource source);

// Index = stage number: 0 the challenge record, 1..31 the stages.
extern std::vector<std::unique_ptr<StageInfo>> stageInfoList;

// Builds the list anew with the current language's texts, then loads every
// record from the store. Start-up and a language change call it.
void buildStageInfoList();
void clearStageInfoList();
// The first record with exactly this id, or null.
StageInfo* findStageInfo(const char* id);
