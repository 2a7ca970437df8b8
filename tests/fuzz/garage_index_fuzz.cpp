// The garage's slot index as the game reads it: any bytes as the index file,
// beside two car files, read, repaired (or moved aside and rebuilt). Nothing
// may throw or crash, the slots that come out always have unique car keys
// and short names, and no car is hidden or written over: both cars are in
// filled slots, unchanged, also after a new car and a new slot are added.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "FuzzSupport.h"
#include "garage/GarageCar.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"

namespace {

const char* const kCars[][2] = {{"GARAGE_CAR_1", "{\"chassis\":{\"CARID\":1,\"lib\":1,\"type\":0}}\n"},
                                {"GARAGE_CAR_3", "{\"chassis\":{\"CARID\":3,\"lib\":1,\"type\":0}}\n"}};

std::string wholeFile(const std::string& name) {
  std::ifstream in(makeWritablePath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void clearGarageFiles() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(makeWritablePath(""), error))
    if (isGarageFileName(entry.path().filename().string())) std::filesystem::remove(entry.path(), error);
}

// Both cars are in filled slots and their files are as written.
bool carsKept(const std::vector<GarageCarEntry>& slots) {
  for (const auto& [key, text] : kCars) {
    bool listed = false;
    for (const GarageCarEntry& slot : slots) listed = listed || (slot.key == key && !slot.isEmpty());
    if (!listed || wholeFile(key) != text) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clearGarageFiles();
  for (const auto& [key, text] : kCars) std::ofstream(makeWritablePath(key), std::ios::binary) << text;
  std::ofstream(makeWritablePath(kGarageIndexFile), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  GarageCarStore store;
  const std::vector<GarageCarEntry> slots = store.loadCarList();
  if (slots.empty()) std::abort();
  std::set<std::string> keys;
  for (const GarageCarEntry& slot : slots) {
    if (!isCarKey(slot.key) || !keys.insert(slot.key).second || slot.name.size() > 50) std::abort();
  }
  if (!carsKept(slots)) std::abort();
  // A new car and a new slot take keys of their own.
  GarageCar car(kNewCarKey);
  if (!car.save()) std::abort();
  saveGarageCarToSlot(&store, &car);
  store.addEmptySlot();
  if (!carsKept(store.entries)) std::abort();
  GarageCarStore restarted;
  if (!carsKept(restarted.loadCarList())) std::abort();
  // The text alone, as the store reads it.
  GarageCarStore reader;
  if (reader.indexFromJson(fuzz::text(data, size))) reader.fixDuplicateKeys();
  return 0;
}
