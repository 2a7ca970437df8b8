#pragma once
// The garage slots: each slot names a car file by its key, and the index
// file "garage_car_key_file" lists the slots in order with their display
// names. The selected slot's key is the saved string "garage_car_selection".
// Every change is written through at once; a damaged index or car file is
// moved aside and never overwritten, so no car is lost to it.
#include <string>
#include <vector>

class GarageCar;

inline constexpr const char* kEmptySlotFlag = "EMPTYSLOT";

struct GarageCarEntry {
  GarageCarEntry();
  GarageCarEntry(std::string key, std::string name, std::string flag);

  std::string key;   // the car file's name; also the stored selection
  std::string name;  // shown on the slot
  std::string flag;  // "EMPTYSLOT" while the slot holds no car

  bool isEmpty() const { return flag == kEmptySlotFlag; }
};

class GarageCarStore {
 public:
  // Rebuilds the slots from the index file and answers a copy.
  std::vector<GarageCarEntry> loadCarList();
  // Appends an empty slot with the next key, writes the index.
  GarageCarEntry addEmptySlot();
  // Registers the workbench car in its slot (a "NEWCAR" gets a new one).
  void saveGarageCarToSlot(GarageCar* car);
  // Empties the slot of `key`; null when no slot has it.
  GarageCarEntry* resetSlot(const std::string& key);
  // False when no slot has `key`.
  bool renameCar(const std::string& key, const std::string& name);

  // The largest number after the last "_" of any key (0 when none).
  int highestCarNumber() const;
  // The next numbered key that is neither a slot's nor a file's name.
  std::string nextCarKey() const;
  // Gives every key that is not a car key, and every repeated key but the
  // one of the slot holding its car, a fresh key and an empty slot.
  void fixDuplicateKeys();
  std::string indexToJson() const;
  // Appends the index's slots; false when it is no index.
  bool indexFromJson(const std::string& text);

  std::vector<GarageCarEntry> entries;
  bool nameWasCut = false;

 private:
  // The operations that change the list read it first, so a list never
  // loaded cannot be written over the index.
  void ensureLoaded();
  void writeIndex();
  // After a damaged index: a slot for every car file present.
  void rebuildFromCarFiles();
  // Gives every car file on disk that no filled slot names a slot (an empty
  // slot of its key is filled); the workbench's scratch car gets a new key.
  // True when the list changed.
  bool listUnlistedCars(bool logEach);
  void useDefaultSlot();
  std::string slotNameForChassis(int chassisId) const;
  bool loaded = false;
};

// The one store of the process.
GarageCarStore* garageCarStore();
// The store's saveGarageCarToSlot; a null store or car does nothing.
void saveGarageCarToSlot(GarageCarStore* store, GarageCar* car);

// The selected slot's key; empty when none, or when the stored one is no
// car key.
std::string getGarageCarSelection();
// Stores the key and flushes the saved keys at once.
void setGarageCarSelection(const std::string& key);

// `name` cut to at most `maxBytes` bytes without splitting a UTF-8 character.
std::string cutOnCharacterBoundary(const std::string& name, std::size_t maxBytes);
